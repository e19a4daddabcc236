#include "display/show_plan.h"

namespace show {

namespace {

// Half away from zero; the library's lround would bring its error reporting into the player.
std::int32_t Round(double value) {
    return static_cast<std::int32_t>(value < 0 ? value - 0.5 : value + 0.5);
}

}  // namespace

Box Fitted(int pictureW, int pictureH, std::int32_t clientW, std::int32_t clientH, bool fill) {
    if (pictureW <= 0 || pictureH <= 0 || clientW <= 0 || clientH <= 0) return {};
    const double byWidth = double(clientW) / pictureW, byHeight = double(clientH) / pictureH;
    const double scale = fill ? (byWidth > byHeight ? byWidth : byHeight)
                              : (byWidth < byHeight ? byWidth : byHeight);
    Box box;
    box.w = Round(pictureW * scale);
    box.h = Round(pictureH * scale);
    // The side that fits is the client's own, not a pixel short of it by rounding.
    if (fill ? box.w < clientW : box.w > clientW) box.w = clientW;
    if (fill ? box.h < clientH : box.h > clientH) box.h = clientH;
    box.x = Round((double(clientW) - box.w) / 2);
    box.y = Round((double(clientH) - box.h) / 2);
    return box;
}

Box Panned(int pictureW, int pictureH, std::int32_t clientW, std::int32_t clientH, const Pan& pan,
           float progress) {
    Box box = Fitted(pictureW, pictureH, clientW, clientH, true);
    if (box.w == 0) return box;
    const double p = progress < 0 ? 0 : progress > 1 ? 1 : progress;
    const double zoom = pan.fromZoom + (pan.toZoom - pan.fromZoom) * p;
    const double w = box.w * zoom, h = box.h * zoom;
    const double atX = pan.fromX + (pan.toX - pan.fromX) * p;
    const double atY = pan.fromY + (pan.toY - pan.fromY) * p;
    box.w = Round(w);
    box.h = Round(h);
    box.x = -Round((w - clientW) * atX);
    box.y = -Round((h - clientH) * atY);
    return box;
}

Box PannedLargest(int pictureW, int pictureH, std::int32_t clientW, std::int32_t clientH) {
    Pan pan;
    pan.fromZoom = pan.toZoom = kPanZoom;
    return Panned(pictureW, pictureH, clientW, clientH, pan, 0);
}

std::int32_t FadeTicks(std::int32_t chosen, std::int32_t fromStay, std::int32_t toStay) {
    std::int32_t ticks = chosen;
    if (fromStay / 2 < ticks) ticks = fromStay / 2;
    if (toStay / 2 < ticks) ticks = toStay / 2;
    return ticks > 0 ? ticks : 0;
}

std::uint8_t FadeAlpha(std::uint32_t elapsed, std::uint32_t length) {
    if (length == 0 || elapsed >= length) return 255;
    // In floating point: 64-bit division would bring a library routine into the 32-bit player.
    return static_cast<std::uint8_t>(float(elapsed) / float(length) * 255);
}

}  // namespace show
