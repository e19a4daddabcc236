# Native build: the core against the fake platform, its unit tests, benchmarks, fuzzing.
enable_testing()
find_package(GTest REQUIRED)

option(LUMENWEAVE_SANITIZE "Build the core and its tests with ASan and UBSan" OFF)
if(LUMENWEAVE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

add_library(lumenweave_core OBJECT ${CORE_SOURCES})
target_include_directories(lumenweave_core PUBLIC ${CMAKE_SOURCE_DIR})

file(GLOB FAKE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fake/*.cpp)
add_library(lumenweave_fake OBJECT ${FAKE_SOURCES})
target_link_libraries(lumenweave_fake PUBLIC lumenweave_core)

file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
add_executable(unit_tests ${UNIT_TEST_SOURCES})
target_link_libraries(unit_tests PRIVATE lumenweave_core lumenweave_fake GTest::gtest_main)
include(GoogleTest)
gtest_discover_tests(unit_tests DISCOVERY_TIMEOUT 60)

add_subdirectory(tests/fuzz)
include(${CMAKE_SOURCE_DIR}/cmake/X11Player.cmake)
