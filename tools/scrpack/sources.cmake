# The packer's sources, for its own targets and for the host build that packs the demo saver
# and the fixtures of the Windows builds.
set(SCRPACK_LIBRARY_SOURCES
    ${CMAKE_SOURCE_DIR}/tools/scrpack/commands.cpp
    ${CMAKE_SOURCE_DIR}/tools/scrpack/embedded_players.cpp
    ${CMAKE_SOURCE_DIR}/tools/scrpack/exif_orientation.cpp
    ${CMAKE_SOURCE_DIR}/tools/scrpack/frame_durations.cpp
    ${CMAKE_SOURCE_DIR}/tools/scrpack/jpeg_facts.cpp
    ${CMAKE_SOURCE_DIR}/tools/scrpack/clip_frames.cpp
    ${CMAKE_SOURCE_DIR}/tools/scrpack/converters_vips.cpp
    ${CMAKE_SOURCE_DIR}/tools/scrpack/converters_wic.cpp
    ${CMAKE_SOURCE_DIR}/tools/scrpack/frame_making.cpp
    ${CMAKE_SOURCE_DIR}/tools/scrpack/input_kinds.cpp
    ${CMAKE_SOURCE_DIR}/tools/scrpack/player_memory.cpp
    ${CMAKE_SOURCE_DIR}/tools/scrpack/saver_layout.cpp
    ${CMAKE_SOURCE_DIR}/tools/scrpack/show_record.cpp
    ${CMAKE_SOURCE_DIR}/tools/scrpack/tool_files.cpp
    ${CMAKE_SOURCE_DIR}/payload/payload_format.cpp
    ${CMAKE_SOURCE_DIR}/payload/jpeg_frame_header.cpp)
set(SCRPACK_MAIN_SOURCE ${CMAKE_SOURCE_DIR}/tools/scrpack/main.cpp)
