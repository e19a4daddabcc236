# The demo saver and the fixtures of the Windows tests, packed by a scrpack built for this
# machine: the Windows scrpack of this build cannot run here. Needs ImageMagick.
find_program(LUMENWEAVE_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
find_program(LUMENWEAVE_CONVERT NAMES convert REQUIRED)

set(HOST_SCRPACK ${CMAKE_BINARY_DIR}/host/scrpack)
include(${CMAKE_SOURCE_DIR}/tools/scrpack/sources.cmake)
set(HOST_SCRPACK_SOURCES ${SCRPACK_LIBRARY_SOURCES} ${SCRPACK_MAIN_SOURCE})
file(GLOB HOST_SCRPACK_HEADERS CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tools/scrpack/*.h ${CMAKE_SOURCE_DIR}/payload/*.h)
add_custom_command(OUTPUT ${HOST_SCRPACK}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
    COMMAND ${LUMENWEAVE_HOST_CXX} -std=c++20 -O2 -I${CMAKE_SOURCE_DIR}
        ${HOST_SCRPACK_SOURCES} -o ${HOST_SCRPACK}
    DEPENDS ${HOST_SCRPACK_SOURCES} ${HOST_SCRPACK_HEADERS}
    COMMENT "Building scrpack for this machine"
    VERBATIM)
# Built once, ahead of every step that runs it, so parallel steps never build it twice.
add_custom_target(lumenweave_host_scrpack DEPENDS ${HOST_SCRPACK})

set(PLAYER_TEMPLATE ${CMAKE_BINARY_DIR}/lumenweave.scr)

# lumenweave-demo.scr: the player with the demo animation.
set(DEMO_FRAMES ${CMAKE_BINARY_DIR}/demo-frames)
set(DEMO_SAVER ${CMAKE_BINARY_DIR}/lumenweave-demo.scr)
add_custom_command(OUTPUT ${DEMO_FRAMES}/frame-0024.jpg
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/make-demo-frames.sh ${DEMO_FRAMES} 24
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-demo-frames.sh
    COMMENT "Drawing the demo frames"
    VERBATIM)
add_custom_command(OUTPUT ${DEMO_SAVER}
    COMMAND sh -c "exec \"$0\" pack -o \"$1\" --template \"$2\" --hold 6 \"$3\"/frame-*.jpg"
        ${HOST_SCRPACK} ${DEMO_SAVER} ${PLAYER_TEMPLATE} ${DEMO_FRAMES}
    DEPENDS ${HOST_SCRPACK} ${DEMO_FRAMES}/frame-0024.jpg lumenweave_player
    COMMENT "Packing lumenweave-demo.scr"
    VERBATIM)
add_custom_target(lumenweave_demo ALL DEPENDS ${DEMO_SAVER})
add_dependencies(lumenweave_demo lumenweave_host_scrpack)

# The Windows tests read their savers and JPEGs from a folder beside win_tests.exe.
if(TARGET win_tests)
    set(FIXTURES $<TARGET_FILE_DIR:win_tests>/fixtures)
    set(FIXTURE_STAMP ${CMAKE_CURRENT_BINARY_DIR}/fixtures.stamp)
    add_custom_command(OUTPUT ${FIXTURE_STAMP}
        COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/make-reference-fixture.sh
            --scrpack ${HOST_SCRPACK} --template ${PLAYER_TEMPLATE} ${FIXTURES}
        COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/make-jpeg-samples.sh ${FIXTURES}
        COMMAND ${CMAKE_COMMAND} -E touch ${FIXTURE_STAMP}
        DEPENDS ${HOST_SCRPACK} lumenweave_player
            ${CMAKE_SOURCE_DIR}/scripts/make-reference-fixture.sh
            ${CMAKE_SOURCE_DIR}/scripts/make-jpeg-samples.sh
        COMMENT "Making the fixtures of the Windows tests"
        VERBATIM)
    add_custom_target(lumenweave_win_fixtures ALL DEPENDS ${FIXTURE_STAMP})
    add_dependencies(lumenweave_win_fixtures lumenweave_host_scrpack)
    add_dependencies(win_tests lumenweave_win_fixtures)
endif()
