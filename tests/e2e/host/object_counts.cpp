// Prints the kernel handle count and the GDI and USER object counts of a running process,
// found by the file name of its program, for the soak run to sample at its start and end.
// Usage: object_counts NAME.scr
// Output: one line of NAME=VALUE fields:
//   pid           the process
//   handles       GetProcessHandleCount, or "unavailable-<how>" when the system does not say
//   handles_list  the entries of the system's handle list owned by the process
//   gdi, user     GetGuiResources, or "unavailable-error-<N>" when the system does not say
//   gdi_table     used entries of the process's GDI handle table (read from its PEB)
//   windows       windows of the process, top-level and children
// Exit status 1 when no such process runs.
#include <windows.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cstdio>
#include <memory>

namespace {

DWORD FindProcess(const wchar_t* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry)) {
        if (lstrcmpiW(entry.szExeFile, name) == 0) found = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return found;
}

// GetProcessHandleCount can succeed with 0, which no running process has: not an answer.
void PrintHandleCount(HANDLE process) {
    DWORD handles = 0;
    if (!GetProcessHandleCount(process, &handles))
        std::printf(" handles=unavailable-error-%lu", GetLastError());
    else if (handles == 0)
        std::printf(" handles=unavailable-zero");
    else
        std::printf(" handles=%lu", handles);
}

// The system's list of every open handle (SystemHandleInformation, class 16).
struct HandleEntry {
    ULONG ProcessId;
    UCHAR ObjectType;
    UCHAR Flags;
    USHORT Handle;
    PVOID Object;
    ACCESS_MASK Access;
};
struct HandleList {
    ULONG Count;
    HandleEntry Handles[1];
};

template <typename Function>
Function FromNtdll(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

void PrintHandleListCount(DWORD pid) {
    using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    auto query = FromNtdll<Query>("NtQuerySystemInformation");
    if (!query) {
        std::printf(" handles_list=unavailable-no-function");
        return;
    }
    for (ULONG size = 1 << 16; size <= (1u << 26); size *= 2) {
        std::unique_ptr<unsigned char[]> buffer(new unsigned char[size]);
        ULONG needed = 0;
        LONG status = query(16, buffer.get(), size, &needed);
        if (status == static_cast<LONG>(0xC0000004)) continue;  // STATUS_INFO_LENGTH_MISMATCH
        if (status != 0) {
            std::printf(" handles_list=unavailable-status-%08lx",
                        static_cast<unsigned long>(status));
            return;
        }
        auto* list = reinterpret_cast<HandleList*>(buffer.get());
        unsigned long count = 0;
        for (ULONG i = 0; i < list->Count; ++i) count += list->Handles[i].ProcessId == pid;
        std::printf(" handles_list=%lu", count);
        return;
    }
    std::printf(" handles_list=unavailable-too-large");
}

// GetGuiResources answers 0 both for "none" and for failure; the last error tells them apart.
void PrintGuiCount(HANDLE process, DWORD which, const char* label) {
    SetLastError(0);
    DWORD count = GetGuiResources(process, which);
    DWORD error = GetLastError();
    if (count == 0 && error != 0)
        std::printf(" %s=unavailable-error-%lu", label, error);
    else
        std::printf(" %s=%lu", label, count);
}

// The GDI handle table that the PEB points to: 65,536 entries of 24 bytes, an entry in use
// having a non-zero type byte (offset 14).
void PrintGdiTableCount(HANDLE process) {
#ifndef _WIN64
    // The offsets below are those of a 64-bit process; only the x86_64 player runs here.
    (void)process;
    std::printf(" gdi_table=unavailable-32-bit");
#else
    using Query = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto query = FromNtdll<Query>("NtQueryInformationProcess");
    PROCESS_BASIC_INFORMATION basic = {};
    ULONG got = 0;
    if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, &got) != 0) {
        std::printf(" gdi_table=unavailable-no-peb");
        return;
    }
    constexpr SIZE_T kTableOffsetInPeb = 0xF8;  // GdiSharedHandleTable, 64-bit PEB
    ULONG_PTR table = 0;
    SIZE_T read = 0;
    auto* peb = reinterpret_cast<const unsigned char*>(basic.PebBaseAddress);
    if (!ReadProcessMemory(process, peb + kTableOffsetInPeb, &table, sizeof table, &read) ||
        !table) {
        std::printf(" gdi_table=unavailable-no-table");
        return;
    }
    constexpr SIZE_T kEntries = 0x10000, kEntrySize = 24, kTypeOffset = 14;
    std::unique_ptr<unsigned char[]> entries(new unsigned char[kEntries * kEntrySize]);
    if (!ReadProcessMemory(process, reinterpret_cast<void*>(table), entries.get(),
                           kEntries * kEntrySize, &read)) {
        std::printf(" gdi_table=unavailable-unreadable");
        return;
    }
    unsigned long used = 0;
    for (SIZE_T i = 0; i < kEntries; ++i) used += entries[i * kEntrySize + kTypeOffset] != 0;
    std::printf(" gdi_table=%lu", used);
#endif
}

struct WindowCount {
    DWORD pid;
    unsigned long count;
};

BOOL CALLBACK CountChild(HWND window, LPARAM param) {
    auto* counted = reinterpret_cast<WindowCount*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == counted->pid) ++counted->count;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM param) {
    CountChild(window, param);
    EnumChildWindows(window, CountChild, param);  // all descendants
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: object_counts NAME.scr\n");
        return 2;
    }
    DWORD pid = FindProcess(argv[1]);
    if (!pid) {
        std::fprintf(stderr, "object_counts: no process named %ls\n", argv[1]);
        return 1;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) {
        std::printf("pid=%lu unavailable-OpenProcess-error-%lu\n", pid, GetLastError());
        return 1;
    }
    std::printf("pid=%lu", pid);
    PrintHandleCount(process);
    PrintHandleListCount(pid);
    PrintGuiCount(process, GR_GDIOBJECTS, "gdi");
    PrintGuiCount(process, GR_USEROBJECTS, "user");
    PrintGdiTableCount(process);
    WindowCount windows = {pid, 0};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&windows));
    std::printf(" windows=%lu\n", windows.count);
    CloseHandle(process);
    return 0;
}
