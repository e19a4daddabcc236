// Per-user settings: HKEY_CURRENT_USER\Software\<application>\<section>, one REG_SZ value
// per key. Numbers stored there by other means read as their decimal texts; any other type
// reads as the text its bytes begin with, and a text longer than a SmallText holds is
// unreadable.
#include <windows.h>

#include <memory>
#include <new>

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

// A value that is no number is taken as text up to its first zero byte or its end, so a
// value stored without a terminator, or with another type, still reads (a multi-string as
// its first string, an expandable one as stored). A longer text than a SmallText holds is a
// read failure: its beginning alone could convert to another valid value than the whole.
bool AssignRawText(const BYTE* data, DWORD size, SmallText& value) {
    DWORD length = 0;
    while (length < size && data[length] != 0) ++length;
    if (length > SmallText::kCapacity) return false;
    value.Assign({reinterpret_cast<const char*>(data), length});
    return true;
}

// A number, as a .reg file or a policy stores an option, reads as its decimal text, the
// way the option would have been written as a text.
bool AssignNumberText(DWORD type, const BYTE* data, DWORD size, SmallText& value) {
    bool bigEndian = type == REG_DWORD_BIG_ENDIAN;
    if (!((type == REG_DWORD || bigEndian) && size == 4) && !(type == REG_QWORD && size == 8))
        return false;
    DWORD high = 0, low = 0;  // read most significant byte first
    for (DWORD i = 0; i < size; ++i) {
        high = high << 8 | low >> 24;
        low = low << 8 | data[bigEndian ? i : size - 1 - i];
    }
    // Divided by ten in 32-bit steps: a 64-bit division would link the compiler's helper
    // routines into the 32-bit player.
    char digits[20];
    std::size_t count = 0;
    do {
        DWORD upper = (high % 10) << 16 | low >> 16;
        DWORD lower = (upper % 10) << 16 | (low & 0xFFFF);
        high /= 10;
        low = (upper / 10) << 16 | lower / 10;
        digits[sizeof digits - ++count] = static_cast<char>('0' + lower % 10);
    } while (high != 0 || low != 0);
    value.Assign({digits + sizeof digits - count, count});
    return true;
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

    // Room for the longest text a SmallText holds and its terminator.
    BYTE buffer[SmallText::kCapacity + 1];
    DWORD size = sizeof buffer;
    DWORD type = REG_NONE;
    bool read = false;
    status = RegQueryValueExA(settingsKey, key, nullptr, &type, buffer, &size);
    if (status == ERROR_SUCCESS) {
        read = AssignNumberText(type, buffer, size, value) || AssignRawText(buffer, size, value);
    } else if (status == ERROR_FILE_NOT_FOUND) {
        value.Assign(defaultText);
        read = true;
    } else if (status == ERROR_MORE_DATA) {
        // Read whole, since its text may end at a zero byte early on (a multi-string's first
        // string). Without the memory for it, the value is unreadable.
        std::unique_ptr<BYTE[]> whole(new (std::nothrow_t{}) BYTE[size]);
        read = whole &&
               RegQueryValueExA(settingsKey, key, nullptr, nullptr, whole.get(), &size) ==
                   ERROR_SUCCESS &&
               AssignRawText(whole.get(), size, value);
    }
    RegCloseKey(settingsKey);
    return read;
}

bool SaveSetting(const char* application, const char* section, const char* key, const char* text) {
    char path[512];
    if (!SettingsKeyPath(application, section, path)) return false;

    HKEY settingsKey;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &settingsKey, nullptr) != ERROR_SUCCESS)
        return false;
    DWORD size = static_cast<DWORD>(lstrlenA(text)) + 1;  // with its terminating zero
    LONG status =
        RegSetValueExA(settingsKey, key, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size);
    RegCloseKey(settingsKey);
    return status == ERROR_SUCCESS;
}

}  // namespace platform
