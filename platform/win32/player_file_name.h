// The name of the player's own file on Windows, from the path the system gives for the running
// module: its folder, one "\", its name and ".scr", whatever extension it was started under
// (a saver is run as its .scr, but may have been copied or started under another name).
#pragma once

#include <cstddef>
#include <string_view>

// A path in UTF-16, so folders and names with any characters survive the round trip.
struct PathText {
    static constexpr std::size_t kCapacity = 2048;
    char16_t text[kCapacity + 1] = {};
    std::size_t length = 0;

    bool Append(std::u16string_view more) {
        if (more.size() > kCapacity - length) return false;
        for (char16_t c : more) text[length++] = c;
        text[length] = 0;
        return true;
    }
    std::u16string_view View() const { return {text, length}; }
};

// False when the path does not fit.
inline bool PlayerFileName(std::u16string_view modulePath, PathText& path) {
    std::size_t nameStart = modulePath.size();
    while (nameStart > 0 && modulePath[nameStart - 1] != u'\\' && modulePath[nameStart - 1] != u'/')
        --nameStart;
    std::size_t nameEnd = modulePath.size();
    for (std::size_t i = modulePath.size(); i > nameStart; --i) {
        if (modulePath[i - 1] == u'.') {
            nameEnd = i - 1;
            break;
        }
    }
    // Built from the pointer: substr's range check would drag in exception handling.
    const char16_t* text = modulePath.data();
    // The folder keeps its final "\", so a drive's root is "C:\" and never "C:".
    if (!path.Append({text, nameStart})) return false;
    if (path.length == 0 || path.text[path.length - 1] != u'\\') {
        if (!path.Append(u"\\")) return false;
    }
    return path.Append({text + nameStart, nameEnd - nameStart}) && path.Append(u".scr");
}
