# The product's version, written once in common/product_info.h, as LUMENWEAVE_VERSION
# ("1.0.0.0"). The version record of the players takes both its text and its numbers from
# there, so the two must say the same.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../common/product_info.h VERSION_TEXT_LINE
    REGEX "^#define LUMENWEAVE_VERSION_TEXT ")
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../common/product_info.h VERSION_NUMBERS_LINE
    REGEX "^#define LUMENWEAVE_VERSION_NUMBERS ")
string(REGEX REPLACE "^#define LUMENWEAVE_VERSION_TEXT \"([0-9.]+)\".*" "\\1" LUMENWEAVE_VERSION
    "${VERSION_TEXT_LINE}")
if(NOT LUMENWEAVE_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "no LUMENWEAVE_VERSION_TEXT \"N.N.N.N\" in common/product_info.h")
endif()
string(REGEX REPLACE "^#define LUMENWEAVE_VERSION_NUMBERS +" "" version_numbers
    "${VERSION_NUMBERS_LINE}")
string(REGEX REPLACE " *, *" "." version_numbers "${version_numbers}")
string(STRIP "${version_numbers}" version_numbers)
if(NOT version_numbers STREQUAL LUMENWEAVE_VERSION)
    message(FATAL_ERROR "common/product_info.h: LUMENWEAVE_VERSION_NUMBERS (${version_numbers}) "
        "and LUMENWEAVE_VERSION_TEXT (${LUMENWEAVE_VERSION}) differ")
endif()
