// Letter case for texts the program compares itself (switches, Boolean words): ASCII only,
// so the result never depends on the system's locale.
#pragma once

[[nodiscard]] constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
