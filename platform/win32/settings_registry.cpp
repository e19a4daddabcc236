// Per-user settings: HKEY_CURRENT_USER\Software\<application>\<section>, one REG_SZ value
// per key.
#include <windows.h>

#include <memory>

#include "platform/platform.h"

namespace platform {
namespace {

// "Software\<application>\<section>"; false when it does not fit.
bool SettingsKeyPath(const char* application, const char* section, char (&path)[512]) {
    const char* parts[] = {"Software\\", application, "\\", section};
    std::size_t at = 0;
    for (const char* part : parts) {
        for (; *part; ++part) {
            if (at + 1 >= sizeof path) return false;
            path[at++] = *part;
        }
    }
    path[at] = 0;
    return true;
}

// A value of any type is taken as text up to its first zero byte or its end, so a value
// stored without a terminator, or with another type, still reads.
void AssignRawText(const BYTE* data, DWORD size, SmallText& value) {
    DWORD length = 0;
    while (length < size && data[length] != 0) ++length;
    value.Assign({reinterpret_cast<const char*>(data), length});
}

}  // namespace

bool GetSetting(const char* application, const char* section, const char* key,
                const char* defaultText, SmallText& value) {
    char path[512];
    if (!SettingsKeyPath(application, section, path)) return false;

    HKEY settingsKey;
    LONG status = RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, &settingsKey);
    if (status == ERROR_FILE_NOT_FOUND) {
        value.Assign(defaultText);
        return true;
    }
    if (status != ERROR_SUCCESS) return false;

    BYTE buffer[SmallText::kCapacity];
    DWORD size = sizeof buffer;
    status = RegQueryValueExA(settingsKey, key, nullptr, nullptr, buffer, &size);
    if (status == ERROR_SUCCESS) {
        AssignRawText(buffer, size, value);
    } else if (status == ERROR_FILE_NOT_FOUND) {
        value.Assign(defaultText);
        status = ERROR_SUCCESS;
    } else if (status == ERROR_MORE_DATA) {
        // Longer than a SmallText holds: read it whole, keep its beginning.
        std::unique_ptr<BYTE[]> whole(new BYTE[size]);
        status = RegQueryValueExA(settingsKey, key, nullptr, nullptr, whole.get(), &size);
        if (status == ERROR_SUCCESS) AssignRawText(whole.get(), size, value);
    }
    RegCloseKey(settingsKey);
    return status == ERROR_SUCCESS;
}

bool SaveSetting(const char* application, const char* section, const char* key,
                 const char* text) {
    char path[512];
    if (!SettingsKeyPath(application, section, path)) return false;

    HKEY settingsKey;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &settingsKey, nullptr) != ERROR_SUCCESS)
        return false;
    DWORD size = static_cast<DWORD>(lstrlenA(text)) + 1;  // with its terminating zero
    LONG status = RegSetValueExA(settingsKey, key, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(text), size);
    RegCloseKey(settingsKey);
    return status == ERROR_SUCCESS;
}

}  // namespace platform
