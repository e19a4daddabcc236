# The player for Windows: the core with the Win32 back end, linked small, then checked and
# padded to the fixed template size that savers append their payload to.
# The size is defined once, beside the payload format that the loader reads past it; the
# player's build checks that what is read here is what the code says.
file(STRINGS ${CMAKE_SOURCE_DIR}/payload/payload_format.h TEMPLATE_SIZE_LINE
    REGEX "kTemplateSize = [0-9]+")
string(REGEX REPLACE ".*kTemplateSize = ([0-9]+).*" "\\1" LUMENWEAVE_TEMPLATE_SIZE
    "${TEMPLATE_SIZE_LINE}")
if(NOT LUMENWEAVE_TEMPLATE_SIZE MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no kTemplateSize in payload/payload_format.h")
endif()

set(PLAYER_COMPILE_OPTIONS
    -Os -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables
    -fno-threadsafe-statics -ffunction-sections -fno-ident
    -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX
    -DLUMENWEAVE_TEMPLATE_SIZE=${LUMENWEAVE_TEMPLATE_SIZE})
set(PLAYER_LINK_OPTIONS
    -Wl,--gc-sections -static-libgcc -mwindows -nostartfiles -Wl,-e,${LUMENWEAVE_ENTRY_SYMBOL}
    -Wl,--no-insert-timestamp)
# The player holds every decoded frame in memory, so the 32-bit one asks for the whole 4 GB
# of address space that 64-bit Windows gives a large-address-aware program (2 GB without).
# Nothing in it takes an address for a signed number: sizes and offsets are unsigned or
# 64-bit, and no pointer goes through a signed integer.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    list(APPEND PLAYER_LINK_OPTIONS -Wl,--large-address-aware)
endif()

file(GLOB WIN32_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/win32/*.cpp)
file(GLOB RESOURCE_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.rc)
enable_language(RC)
# The resource compiler's own dependency scan misses the files that the script pulls in.
file(GLOB RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.jpg
    ${CMAKE_SOURCE_DIR}/resources/*.cur ${CMAKE_SOURCE_DIR}/resources/*.ico
    ${CMAKE_SOURCE_DIR}/resources/*.manifest ${CMAKE_SOURCE_DIR}/resources/*.h)
set_source_files_properties(${RESOURCE_SCRIPTS} PROPERTIES OBJECT_DEPENDS "${RESOURCE_FILES}")

add_executable(lumenweave_player ${CORE_SOURCES} ${WIN32_SOURCES} ${RESOURCE_SCRIPTS})
set_target_properties(lumenweave_player PROPERTIES OUTPUT_NAME lumenweave-unpadded SUFFIX .exe)
target_include_directories(lumenweave_player PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(lumenweave_player PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${PLAYER_COMPILE_OPTIONS}>)
target_link_options(lumenweave_player PRIVATE ${PLAYER_LINK_OPTIONS})
target_link_libraries(lumenweave_player PRIVATE user32 gdi32 advapi32 shell32 ole32)
set_property(TARGET lumenweave_player APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/cmake/finish-player.sh)

# Strip, check and pad: lumenweave.scr is the template that savers are made from.
add_custom_command(TARGET lumenweave_player POST_BUILD
    COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/finish-player.sh
        $<TARGET_FILE:lumenweave_player> ${CMAKE_BINARY_DIR}/lumenweave.scr
        ${LUMENWEAVE_TEMPLATE_SIZE} ${LUMENWEAVE_BINUTILS_PREFIX} ${LUMENWEAVE_MACHINE}
    VERBATIM)

# The constructor check above must be able to fail: an image built the same way with one
# global object has to be refused by it.
add_executable(constructor_probe ${CMAKE_SOURCE_DIR}/cmake/constructor-probe.cpp)
target_compile_options(constructor_probe PRIVATE ${PLAYER_COMPILE_OPTIONS})
target_link_options(constructor_probe PRIVATE ${PLAYER_LINK_OPTIONS})
set_property(TARGET constructor_probe APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/cmake/finish-player.sh ${CMAKE_SOURCE_DIR}/cmake/check-constructor-probe.sh)
add_custom_command(TARGET constructor_probe POST_BUILD
    COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/check-constructor-probe.sh
        $<TARGET_FILE:constructor_probe> ${LUMENWEAVE_TEMPLATE_SIZE}
        ${LUMENWEAVE_BINUTILS_PREFIX} ${LUMENWEAVE_MACHINE}
    VERBATIM)

# The core and the back end without the process entry, for programs that drive them directly.
set(BACKEND_SOURCES ${WIN32_SOURCES})
list(FILTER BACKEND_SOURCES EXCLUDE REGEX "/entry\\.cpp$")

# The Windows back end's tests build GoogleTest from Debian's sources, which a machine set up
# only for playing does not have.
if(EXISTS /usr/src/googletest/googletest/src/gtest-all.cc)
    add_subdirectory(tests/win)
endif()
include(cmake/DemoSaver.cmake)

# LoadFrames timed in-process by bench/load_frames.sh.
add_executable(load_frames_bench ${CMAKE_SOURCE_DIR}/bench/load_frames_main.cpp
    ${CORE_SOURCES} ${BACKEND_SOURCES})
target_include_directories(load_frames_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(load_frames_bench PRIVATE -O2)
target_compile_definitions(load_frames_bench PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_options(load_frames_bench PRIVATE -static)
target_link_libraries(load_frames_bench PRIVATE user32 gdi32 advapi32 shell32 ole32 psapi)

# Test programs that drive the player from the Windows side.
add_executable(preview_host ${CMAKE_SOURCE_DIR}/tests/e2e/host/preview_host.cpp)
target_compile_definitions(preview_host PRIVATE UNICODE _UNICODE)
target_link_options(preview_host PRIVATE -static -municode)

# The monitors as Windows reports them, for the monitor tests.
add_executable(monitor_list ${CMAKE_SOURCE_DIR}/tests/e2e/host/monitor_list.cpp)
target_compile_definitions(monitor_list PRIVATE UNICODE _UNICODE)
target_link_options(monitor_list PRIVATE -static -municode)

# Handle, GDI and USER object counts of a running player, sampled by bench/soak.sh.
add_executable(object_counts ${CMAKE_SOURCE_DIR}/tests/e2e/host/object_counts.cpp)
target_compile_definitions(object_counts PRIVATE UNICODE _UNICODE)
target_link_options(object_counts PRIVATE -static -municode)

# Planted beside savers as password.cpl and mpr.dll: marks every process that loads it.
add_library(marker_library SHARED ${CMAKE_SOURCE_DIR}/tests/e2e/host/marker_library.cpp)
set_target_properties(marker_library PROPERTIES PREFIX "")
target_link_options(marker_library PRIVATE -static)
