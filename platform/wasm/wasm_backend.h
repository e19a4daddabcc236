// The page's side of the canvas back end: what the page sets before it starts a show, since a
// page has no running file, no command line and no per-user store.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/saver_settings.h"

namespace platform::wasm {

// The saver that LoadFrames reads as the player's own file (`fileSize` bytes that stay in
// the page's script, read through lw_read_file); the screen the show runs on and the display
// window's client area (equal for a full-screen show, the host's client area for the Display
// Properties preview); the four options as the per-user store would hold them.
struct PageShow {
    std::uint64_t fileSize = 0;
    int screenWidth = 1024;
    int screenHeight = 768;
    int clientWidth = 1024;
    int clientHeight = 768;
    SaverSettings settings;
};

// Replaces everything the page set before by this show's.
void SetPageShow(const PageShow& show);

// The display window's first Resize, as the player's window gets it when first shown; the
// window itself is loaded by the core's StartShow.
void ShowDisplayWindow();

}  // namespace platform::wasm
