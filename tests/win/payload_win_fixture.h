// Shared by the payload tests under Wine: where the fixtures are and how to read them.
// The fixtures are made by the build (cmake/DemoSaver.cmake) in a folder beside win_tests.exe.
#pragma once

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace payload_win {

using Bytes = std::vector<std::uint8_t>;

inline std::wstring ExeFolder() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path, length);
    return text.substr(0, text.find_last_of(L'\\') + 1);
}

inline std::wstring Fixture(const wchar_t* name) { return ExeFolder() + L"fixtures\\" + name; }

inline Bytes ReadAll(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), {}};
}

inline void WriteAll(const std::wstring& path, const Bytes& bytes) {
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace payload_win
