// The page's side of the canvas back end: what the page sets before it loads the display
// window, since a page has no running file, no command line and no per-user store.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::wasm {

// The saver that LoadFrames reads as the player's own file: `size` bytes that stay in the
// page's script, read through lw_read_file.
void SetPageFile(std::uint64_t size);

// Where in that file the bytes at `data` were read from, when they are the bytes of the last
// read: the loader decodes each record straight after reading it, so the page knows the frame.
bool WhereReadFrom(const std::uint8_t* data, std::size_t size, std::uint64_t& offset);

// The screen the show runs on and the display window's client area (equal for a full-screen
// show, the host's client area for the Display Properties preview).
void SetScreen(int screenWidth, int screenHeight, int clientWidth, int clientHeight);

// One of the four options, as the per-user store would hold its text.
void SetSetting(const char* key, const char* text);

// The display window: Load, then the first Resize, as the player's window gets them when it
// is shown; and its Unload.
void ShowDisplayWindow();
void CloseDisplayWindow();

}  // namespace platform::wasm
