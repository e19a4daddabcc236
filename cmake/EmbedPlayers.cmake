# cmake -DWIN32_PLAYER=... -DWIN64_PLAYER=... -DOUT=header.h [-DREQUIRED=ON] -P EmbedPlayers.cmake
# Writes the two player templates as byte arrays. A missing player gives an empty one (the
# packer then asks for --template), unless REQUIRED. The header is rewritten only when its
# text changes, so what includes it is rebuilt only when a player changed.
function(player_array name path)
    if(EXISTS "${path}")
        file(READ "${path}" hex HEX)
        string(LENGTH "${hex}" digits)
        math(EXPR size "${digits} / 2")
        string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
        string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
    elseif(REQUIRED)
        message(FATAL_ERROR "no player at ${path}: build the win32 and win64 presets first")
    else()
        set(size 0)
        set(bytes "0")
    endif()
    set(text "${text}inline constexpr std::uint8_t k${name}Player[] = {\n${bytes}};\n"
             "inline constexpr std::size_t k${name}PlayerSize = ${size};\n" PARENT_SCOPE)
endfunction()

set(text "// Generated from the built players by cmake/EmbedPlayers.cmake.\n#pragma once\n\n#include <cstddef>\n#include <cstdint>\n\n")
player_array(Win32 "${WIN32_PLAYER}")
player_array(Win64 "${WIN64_PLAYER}")
file(WRITE "${OUT}.new" "${text}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
