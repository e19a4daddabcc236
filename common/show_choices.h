// The author's show: how a saver asks its frames to be placed, moved, ordered and changed.
// Each choice either leaves it to the viewer's settings (Stretch, Moving, Reverse; the default)
// or fixes it. Stored in the saver's show record (payload/payload_format.h).
#pragma once

#include <cstdint>

enum class PlacementChoice : std::uint8_t {
    Viewer = 0,  // every frame in frame 1's box, as Stretch says
    Whole = 1,   // each frame whole at its own shape, centred, scaled to fit the screen
    Fill = 2,    // each frame filling the screen, centred, what overhangs cut
};
enum class MotionChoice : std::uint8_t {
    Viewer = 0,   // bouncing as Moving says
    Still = 1,    // in place
    PanZoom = 2,  // filling the screen, drifting and zooming slowly over its whole stay
};
enum class OrderChoice : std::uint8_t {
    Viewer = 0,   // back and forth as Reverse says
    Forward = 1,  // 1, 2, ..., N, 1, ...
    Shuffle = 2,  // every frame once a pass, in a new order each pass
};

struct ShowChoices {
    PlacementChoice placement = PlacementChoice::Viewer;
    MotionChoice motion = MotionChoice::Viewer;
    OrderChoice order = OrderChoice::Viewer;
    // The fade from one frame into the next, in ticks of the show's timer (so Speed scales it
    // as it scales the stays); 0 is a cut.
    std::uint16_t fadeTicks = 0;

    bool AllViewer() const {
        return placement == PlacementChoice::Viewer && motion == MotionChoice::Viewer &&
               order == OrderChoice::Viewer && fadeTicks == 0;
    }
};
