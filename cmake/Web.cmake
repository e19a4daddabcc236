# The authoring page: the core's display window (layout, tick, loader) on the canvas back
# end, and scrpack's own checks, listing and packing, compiled to WebAssembly and written with
# both players into one HTML file that works offline.
file(GLOB WASM_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/wasm/*.cpp)
include(${CMAKE_SOURCE_DIR}/tools/scrpack/sources.cmake)
set(SCRPACK_DIR ${CMAKE_SOURCE_DIR}/tools/scrpack)
# The packer's pieces but the payload format, which the display window's sources bring.
set(WEB_SCRPACK_SOURCES ${SCRPACK_LIBRARY_SOURCES})
list(FILTER WEB_SCRPACK_SOURCES EXCLUDE REGEX "/payload/")

# Both players of this checkout's player builds, the same bytes the native scrpack carries.
set(LUMENWEAVE_PLAYERS_DIR ${CMAKE_SOURCE_DIR}/build CACHE PATH
    "Folder holding win32/lumenweave.scr and win64/lumenweave.scr")
set(PLAYERS_HEADER ${CMAKE_BINARY_DIR}/generated/embedded_players_data.h)
set(WIN32_PLAYER ${LUMENWEAVE_PLAYERS_DIR}/win32/lumenweave.scr)
set(WIN64_PLAYER ${LUMENWEAVE_PLAYERS_DIR}/win64/lumenweave.scr)
add_custom_command(OUTPUT ${PLAYERS_HEADER}
    COMMAND ${CMAKE_COMMAND} -DWIN32_PLAYER=${WIN32_PLAYER} -DWIN64_PLAYER=${WIN64_PLAYER}
        -DOUT=${PLAYERS_HEADER} -DREQUIRED=ON -P ${CMAKE_SOURCE_DIR}/cmake/EmbedPlayers.cmake
    DEPENDS ${WIN32_PLAYER} ${WIN64_PLAYER} ${CMAKE_SOURCE_DIR}/cmake/EmbedPlayers.cmake
    COMMENT "Taking the players into the page"
    VERBATIM)
set_source_files_properties(${SCRPACK_DIR}/embedded_players.cpp PROPERTIES
    COMPILE_DEFINITIONS LUMENWEAVE_PLAYERS_HEADER="${PLAYERS_HEADER}"
    OBJECT_DEPENDS ${PLAYERS_HEADER})

set(CANVAS_LIBRARY ${CMAKE_SOURCE_DIR}/platform/wasm/canvas_library.js)
add_executable(lumenweave_studio ${CORE_SHOW_SOURCES} ${WASM_BACKEND_SOURCES}
    ${WEB_SCRPACK_SOURCES} ${CMAKE_SOURCE_DIR}/studio/studio_exports.cpp)
target_include_directories(lumenweave_studio PRIVATE ${CMAKE_SOURCE_DIR})
# -Os at the link too: emcc optimises the WebAssembly there.
target_link_options(lumenweave_studio PRIVATE -Os
    -sMODULARIZE=1 -sEXPORT_ES6=1 -sUSE_ES6_IMPORT_META=0 -sEXPORT_NAME=createStudioModule
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB
    -sEXPORTED_FUNCTIONS=_malloc,_free -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8
    --js-library ${CANVAS_LIBRARY})
set_target_properties(lumenweave_studio PROPERTIES SUFFIX .js LINK_DEPENDS ${CANVAS_LIBRARY})

# The page: the HTML with its style, the scripts bundled by esbuild (as locked) and the
# WebAssembly written into it.
file(GLOB_RECURSE STUDIO_PAGE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/studio/page/*)
set(STUDIO_PAGE ${CMAKE_BINARY_DIR}/lumenweave-studio.html)
add_custom_command(OUTPUT ${STUDIO_PAGE}
    COMMAND bash ${CMAKE_SOURCE_DIR}/studio/make-page.sh ${STUDIO_PAGE}
        ${CMAKE_SOURCE_DIR}/studio/page $<TARGET_FILE:lumenweave_studio>
    DEPENDS lumenweave_studio ${STUDIO_PAGE_SOURCES} ${CMAKE_SOURCE_DIR}/studio/make-page.sh
        ${CMAKE_SOURCE_DIR}/platform/wasm/canvas_back_end.js
        ${CMAKE_SOURCE_DIR}/studio/package.json ${CMAKE_SOURCE_DIR}/studio/package-lock.json
    COMMENT "Writing lumenweave-studio.html"
    VERBATIM)
add_custom_target(lumenweave_studio_page ALL DEPENDS ${STUDIO_PAGE})
