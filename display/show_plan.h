// The arithmetic of the author's show: where a frame goes (whole, filling, panning and
// zooming), how long a fade between two stays may last, and the shuffled order of a pass.
// Pure functions, the same in every player.
#pragma once

#include <cstdint>

namespace show {

struct Box {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
};

// A picture of pictureW x pictureH centred on a client area, scaled to fit inside it whole
// (`fill` false) or to cover it, what overhangs cut (`fill` true), proportions kept.
Box Fitted(int pictureW, int pictureH, std::int32_t clientW, std::int32_t clientH, bool fill);

// One frame's pan and zoom: the zoom goes from `fromZoom` to `toZoom` (1 is the size that just
// covers the screen) while the place, as a share of what overhangs on each axis (0: the left or
// top edge shows, 1: the right or bottom), goes from `from` to `to`.
// All zero before the first pan, so the display window's state that holds it needs no bytes of
// the player's file to start from.
struct Pan {
    float fromX = 0, fromY = 0, toX = 0, toY = 0;
    float fromZoom = 0, toZoom = 0;
    std::int8_t heading = 0;  // which of the four diagonals it follows, 1..4; 0 before the first
};
inline constexpr float kPanZoom = 1.2f;  // the closest zoom of a pan, over the covering size

// The pan after `previous`: it zooms the other way and heads along another diagonal, so no two
// frames in a row move alike. `random` gives numbers in [0, 1).
template <typename Random>
Pan NextPan(const Pan& previous, Random&& random);
// The box of a panning picture at `progress` (0 at the start of its stay, 1 at its end).
Box Panned(int pictureW, int pictureH, std::int32_t clientW, std::int32_t clientH, const Pan& pan,
           float progress);
// The box at the pan's closest zoom, the largest it is ever drawn.
Box PannedLargest(int pictureW, int pictureH, std::int32_t clientW, std::int32_t clientH);

// The ticks a fade from a stay of `fromStay` ticks into one of `toStay` lasts: what the author
// chose, but never more than half of either stay, so frames of one tick keep cutting.
std::int32_t FadeTicks(std::int32_t chosen, std::int32_t fromStay, std::int32_t toStay);

// The opacity of the frame fading in, `elapsed` ms into a fade of `length` ms.
std::uint8_t FadeAlpha(std::uint32_t elapsed, std::uint32_t length);

// Puts frames 1..count into order[0..count-1] in a random order whose first frame is not
// `avoidFirst` (the last frame of the pass before), when there are two frames or more.
template <typename Random>
void Shuffle(std::int16_t* order, std::int32_t count, std::int32_t avoidFirst, Random&& random);

// ---- Templates ------------------------------------------------------------------------------

template <typename Random>
Pan NextPan(const Pan& previous, Random&& random) {
    // The four diagonals, as the corner each starts from: the pan runs to the opposite one.
    static constexpr float kCornerX[4] = {0.1f, 0.9f, 0.9f, 0.1f};
    static constexpr float kCornerY[4] = {0.1f, 0.9f, 0.1f, 0.9f};
    Pan pan;
    int turn = static_cast<int>(random() * 3);
    if (turn > 2) turn = 2;
    // Another diagonal than the last one's: one of the three others.
    const int corner = previous.heading == 0 ? turn : (previous.heading + turn) % 4;
    pan.heading = static_cast<std::int8_t>(corner + 1);
    pan.fromX = kCornerX[corner];
    pan.fromY = kCornerY[corner];
    pan.toX = 1 - pan.fromX;
    pan.toY = 1 - pan.fromY;
    const bool zoomIn = !(previous.heading != 0 && previous.toZoom > previous.fromZoom);
    pan.fromZoom = zoomIn ? 1 : kPanZoom;
    pan.toZoom = zoomIn ? kPanZoom : 1;
    return pan;
}

template <typename Random>
void Shuffle(std::int16_t* order, std::int32_t count, std::int32_t avoidFirst, Random&& random) {
    for (std::int32_t i = 0; i < count; ++i) order[i] = static_cast<std::int16_t>(i + 1);
    for (std::int32_t i = count - 1; i > 0; --i) {
        auto j = static_cast<std::int32_t>(random() * static_cast<float>(i + 1));
        if (j > i) j = i;
        const std::int16_t kept = order[i];
        order[i] = order[j];
        order[j] = kept;
    }
    if (count >= 2 && order[0] == avoidFirst) {
        // Swapped with a later place that the random numbers choose, so the pass stays random.
        auto j = 1 + static_cast<std::int32_t>(random() * static_cast<float>(count - 1));
        if (j > count - 1) j = count - 1;
        const std::int16_t kept = order[0];
        order[0] = order[j];
        order[j] = kept;
    }
}

}  // namespace show
