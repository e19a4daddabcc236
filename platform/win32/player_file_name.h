// The name of the player's own file on Windows, from the path the system gives for the running
// module: its folder, one "\", its name and ".scr", whatever extension it was started under
// (a saver is run as its .scr, but may have been copied or started under another name).
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/platform.h"

// False when the path does not fit.
inline bool PlayerFileName(std::u16string_view modulePath, platform::PathText& path) {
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
