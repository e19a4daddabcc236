# lumenweave-x11: the core's display window (loader, layout, tick) on the X11 back end, for
# X11 screen-saver daemons and for trying a saver from a terminal; frames decoded by
# libjpeg (libjpeg-turbo). Installed with its settings description where xscreensaver looks, and
# packed as a Debian package by CPack.
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)
find_package(JPEG REQUIRED)
if(NOT X11_Xext_FOUND OR NOT X11_Xrandr_FOUND OR NOT X11_Xrender_FOUND)
    message(FATAL_ERROR "lumenweave-x11 needs libxext-dev, libxrandr-dev and libxrender-dev")
endif()

file(GLOB X11_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/x11/*.cpp)
set(X11_TEXT_SOURCES ${CMAKE_SOURCE_DIR}/platform/x11/command_options.cpp
    ${CMAKE_SOURCE_DIR}/platform/x11/xscreensaver_programs.cpp)
list(REMOVE_ITEM X11_BACKEND_SOURCES ${CMAKE_SOURCE_DIR}/platform/x11/main.cpp ${X11_TEXT_SOURCES})

# The command line and the ~/.xscreensaver edit alone, for the unit tests.
add_library(lumenweave_x11_options OBJECT ${X11_TEXT_SOURCES})
target_include_directories(lumenweave_x11_options PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(unit_tests PRIVATE lumenweave_x11_options)

add_executable(lumenweave-x11 ${CMAKE_SOURCE_DIR}/platform/x11/main.cpp ${X11_BACKEND_SOURCES}
    $<TARGET_OBJECTS:lumenweave_x11_options> ${CORE_SHOW_SOURCES}
    # The packer's reading of a saver's records and frames, for the reasons a saver fails.
    ${CMAKE_SOURCE_DIR}/tools/scrpack/saver_layout.cpp ${CMAKE_SOURCE_DIR}/tools/scrpack/jpeg_facts.cpp)
target_include_directories(lumenweave-x11 PRIVATE ${CMAKE_SOURCE_DIR})
# Debian's hardening: checked string functions and a read-only relocation table from the start.
target_compile_definitions(lumenweave-x11 PRIVATE _FORTIFY_SOURCE=2)
target_link_options(lumenweave-x11 PRIVATE -Wl,-z,relro,-z,now)
target_link_libraries(lumenweave-x11 PRIVATE X11::X11 X11::Xext X11::Xrandr X11::Xrender JPEG::JPEG
    Threads::Threads)

include(GNUInstallDirs)
# Two packages, as Debian splits a program from its tools: the player (X11 and libjpeg-turbo
# only) for every machine that shows savers, and scrpack (libvips, FFmpeg) for those that make
# them. Each install rule names its package.
install(TARGETS lumenweave-x11 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT player)
# xscreensaver runs its display programs from its own folder and reads their settings
# descriptions from its config folder.
set(XSCREENSAVER_HACK_LINK ${CMAKE_BINARY_DIR}/xscreensaver/lumenweave-x11)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/xscreensaver)
file(CREATE_LINK ../../bin/lumenweave-x11 ${XSCREENSAVER_HACK_LINK} SYMBOLIC)
install(FILES ${XSCREENSAVER_HACK_LINK} DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver
    COMPONENT player)
install(FILES ${CMAKE_SOURCE_DIR}/platform/x11/lumenweave-x11.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/xscreensaver/config COMPONENT player)
# xsecurelock runs saver modules named saver_* from its own folder.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/platform/x11/saver_lumenweave
    DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xsecurelock COMPONENT player)

# scrpack, so that savers can be made on Linux. Its target is made after this file is read
# (tools/), so the install rule is added at the end of the configuration; a rule for the
# target, not its file, lets the package strip it.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL
    install TARGETS scrpack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
# scrpack makes savers from the Windows players it carries: without them the packaged one
# would only refuse to work, so say so now rather than when it is installed.
foreach(player win32 win64)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/build/${player}/lumenweave.scr)
        message(WARNING "build/${player}/lumenweave.scr is missing: scrpack will carry no "
            "${player} player and cannot make savers on its own. Build the Windows players first "
            "(scripts/build.sh builds them before this), then build scrpack again.")
    endif()
endforeach()

# The manual pages and the changelog go in compressed as Debian has them (gzip -9n: no name
# or time inside, so the same sources give the same package); the copyright file as it is.
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(COMPRESSED_DOCS)
foreach(pair docs/man/lumenweave-x11.6:lumenweave-x11.6.gz docs/man/scrpack.1:scrpack.1.gz
        packaging/debian/changelog:changelog.gz)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 source)
    list(GET pair 1 compressed)
    add_custom_command(OUTPUT ${PACKAGING_OUT}/${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGING_OUT}
        COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" - ${CMAKE_SOURCE_DIR}/${source}
            ${PACKAGING_OUT}/${compressed}
        DEPENDS ${CMAKE_SOURCE_DIR}/${source}
        VERBATIM)
    list(APPEND COMPRESSED_DOCS ${PACKAGING_OUT}/${compressed})
endforeach()
add_custom_target(lumenweave_x11_docs ALL DEPENDS ${COMPRESSED_DOCS})
install(FILES ${PACKAGING_OUT}/lumenweave-x11.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
    COMPONENT player)
install(FILES ${PACKAGING_OUT}/scrpack.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT tools)
install(FILES ${PACKAGING_OUT}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/debian/copyright
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lumenweave-x11 COMPONENT player)
install(FILES ${PACKAGING_OUT}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/debian/copyright
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lumenweave-tools COMPONENT tools)

set(CPACK_PACKAGE_NAME lumenweave)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(LUMENWEAVE_DEB_MAINTAINER "Lumenweave developers <dev@lumenweave.invalid>" CACHE STRING
    "The Maintainer of the Debian packages")
set(CPACK_PACKAGE_CONTACT "${LUMENWEAVE_DEB_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build folder's programs keep their debug information; the packages' go without it.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL player tools)
set(CPACK_DEBIAN_PLAYER_PACKAGE_NAME lumenweave-x11)
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME lumenweave-tools)
file(READ ${CMAKE_SOURCE_DIR}/packaging/debian/description-player.txt CPACK_DEBIAN_PLAYER_DESCRIPTION)
file(READ ${CMAKE_SOURCE_DIR}/packaging/debian/description-tools.txt CPACK_DEBIAN_TOOLS_DESCRIPTION)
set(CPACK_DEBIAN_PLAYER_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION graphics)
# Each package depends on the libraries its programs load at the versions they were built
# against, as dpkg-shlibdeps finds them (tests/x11/deb_package.sh checks them).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PLAYER_PACKAGE_SUGGESTS "xscreensaver | xsecurelock, lumenweave-tools")
set(CPACK_DEBIAN_TOOLS_PACKAGE_SUGGESTS "lumenweave-x11")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
include(CPack)
