# lumenweave-x11: the core's display window (loader, layout, tick) on the X11 back end, for
# X11 screen-saver daemons and for trying a saver from a terminal; frames decoded by
# libjpeg (libjpeg-turbo). Installed with its settings description where xscreensaver looks, and
# packed as a Debian package by CPack.
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)
find_package(JPEG REQUIRED)
if(NOT X11_Xext_FOUND OR NOT X11_Xrandr_FOUND)
    message(FATAL_ERROR "lumenweave-x11 needs libxext-dev and libxrandr-dev")
endif()

# The show's part of the core: no command line of Windows, no settings dialog.
file(GLOB X11_COMMON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/common/*.cpp)
file(GLOB X11_DISPLAY_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/display/*.cpp ${CMAKE_SOURCE_DIR}/payload/*.cpp)
file(GLOB X11_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/x11/*.cpp)
set(X11_TEXT_SOURCES ${CMAKE_SOURCE_DIR}/platform/x11/command_options.cpp
    ${CMAKE_SOURCE_DIR}/platform/x11/xscreensaver_programs.cpp)
list(REMOVE_ITEM X11_BACKEND_SOURCES ${CMAKE_SOURCE_DIR}/platform/x11/main.cpp ${X11_TEXT_SOURCES})

# The command line and the ~/.xscreensaver edit alone, for the unit tests.
add_library(lumenweave_x11_options OBJECT ${X11_TEXT_SOURCES})
target_include_directories(lumenweave_x11_options PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(unit_tests PRIVATE lumenweave_x11_options)

add_executable(lumenweave-x11 ${CMAKE_SOURCE_DIR}/platform/x11/main.cpp ${X11_BACKEND_SOURCES}
    $<TARGET_OBJECTS:lumenweave_x11_options>
    ${X11_COMMON_SOURCES} ${CMAKE_SOURCE_DIR}/startup/exit_guard.cpp
    ${CMAKE_SOURCE_DIR}/startup/show_entry.cpp ${CMAKE_SOURCE_DIR}/settings/settings_store.cpp
    ${X11_DISPLAY_SOURCES}
    # The packer's reading of a saver's records and frames, for the reasons a saver fails.
    ${CMAKE_SOURCE_DIR}/tools/scrpack/saver_layout.cpp ${CMAKE_SOURCE_DIR}/tools/scrpack/jpeg_facts.cpp)
target_include_directories(lumenweave-x11 PRIVATE ${CMAKE_SOURCE_DIR} )
target_link_libraries(lumenweave-x11 PRIVATE X11::X11 X11::Xext X11::Xrandr JPEG::JPEG
    Threads::Threads)

include(GNUInstallDirs)
install(TARGETS lumenweave-x11 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# xscreensaver runs its display programs from its own folder and reads their settings
# descriptions from its config folder.
set(XSCREENSAVER_HACK_LINK ${CMAKE_BINARY_DIR}/xscreensaver/lumenweave-x11)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/xscreensaver)
file(CREATE_LINK ../../bin/lumenweave-x11 ${XSCREENSAVER_HACK_LINK} SYMBOLIC)
install(FILES ${XSCREENSAVER_HACK_LINK} DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
install(FILES ${CMAKE_SOURCE_DIR}/platform/x11/lumenweave-x11.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/xscreensaver/config)
# xsecurelock runs saver modules named saver_* from its own folder.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/platform/x11/saver_lumenweave
    DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xsecurelock)

set(CPACK_PACKAGE_NAME lumenweave-x11)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Lumenweave <lumenweave@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Plays Lumenweave savers on X11 (xscreensaver, xsecurelock)")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build folder's program keeps its debug information; the package's goes without it.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# One package for each library the program loads (tests/x11/deb_package.sh checks them).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libgcc-s1, libstdc++6, libx11-6, libxext6, libxrandr2, libjpeg62-turbo")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | xsecurelock")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
include(CPack)
