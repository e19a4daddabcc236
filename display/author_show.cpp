// The author's show. Every drawing composes the whole client area in P and copies it in one
// block: frames of different shapes, fades and pans leave nothing behind that needs clearing.
// The ticks of tmrDisplay decide when a frame's stay ends; between them tmrSmooth draws a fade
// or a pan at the display's pace. A still frame with nothing running is drawn once.
#include "display/author_show.h"

#include "display/display_state.h"
#include "display/frame_motion.h"
#include "display/show_plan.h"
#include "platform/platform.h"
#include "common/number_rules.h"

namespace {

// tmrSmooth never runs slower than this: a fade or a pan drawn fewer than 30 times a second
// stutters.
constexpr std::uint32_t kSlowestSmoothMs = 33;
constexpr std::uint32_t kFastestSmoothMs = 10;
constexpr int kAssumedRefreshRate = 60;

float Random() { return platform::NextRandom(); }

bool Moving() {
    return frmDisplay.Show.Choices.motion == MotionChoice::Viewer && frmDisplay.Settings.Moving;
}

// A frame's stay in ticks: its duration, and the rest on the first and the last frame.
std::int32_t Stay(std::int32_t frame) {
    const FrameTable& table = frmDisplay.Table;
    std::int32_t ticks = table.TicksAt(frame);
    if (table.HoldTicks > 0 && (frame == 1 || frame == table.FrameCount))
        ticks += table.HoldTicks < INT16_MAX ? table.HoldTicks : INT16_MAX;
    return ticks;
}

std::uint32_t TicksToMs(std::int32_t ticks) {
    return static_cast<std::uint32_t>(ticks) * frmDisplay.Surface.TimerInterval;
}

// The box a frame sits in before any motion: frame 1's box as the viewer's Stretch made it, or
// its own shape whole or filling the screen; at (PosX, PosY) when it bounces, else centred.
show::Box RestingBox(std::int32_t frame) {
    const DisplayGeometry& g = frmDisplay.Geometry;
    const platform::Picture* picture = frmDisplay.Table.At(frame);
    show::Box box;
    switch (frmDisplay.Show.Choices.placement) {
        case PlacementChoice::Viewer: box = {g.PosX, g.PosY, g.FrameW, g.FrameH}; return box;
        case PlacementChoice::Whole:
        case PlacementChoice::Fill:
            box = show::Fitted(platform::PictureWidth(picture), platform::PictureHeight(picture),
                               g.ClientW, g.ClientH,
                               frmDisplay.Show.Choices.placement == PlacementChoice::Fill);
            break;
    }
    if (Moving()) {
        box.x = g.PosX;
        box.y = g.PosY;
    }
    return box;
}

// Where a frame is drawn `now`, for a frame that started at `start` and moves over `span` ms.
show::Box BoxAt(std::int32_t frame, std::uint32_t start, std::uint32_t span, const show::Pan& pan,
                std::uint32_t now) {
    if (frmDisplay.Show.Choices.motion != MotionChoice::PanZoom) return RestingBox(frame);
    const platform::Picture* picture = frmDisplay.Table.At(frame);
    const float progress = span == 0 ? 1.0f : static_cast<float>(now - start) / float(span);
    return show::Panned(platform::PictureWidth(picture), platform::PictureHeight(picture),
                        frmDisplay.Geometry.ClientW, frmDisplay.Geometry.ClientH, pan, progress);
}

// The length a frame's pan runs over: its stay and the longest fade that can follow it.
std::uint32_t MotionSpan(std::int32_t frame) {
    const std::int32_t stay = Stay(frame);
    return TicksToMs(stay + show::FadeTicks(frmDisplay.Show.Choices.fadeTicks, stay, stay));
}

bool Fading(std::uint32_t now) {
    const ShowTimeline& t = frmDisplay.Show;
    return t.PrevFrame != 0 && now - t.FrameStart < t.FadeMs;
}

void SetSmooth(bool on) {
    ShowTimeline& t = frmDisplay.Show;
    if (on == t.SmoothRunning) return;
    t.SmoothRunning = on;
    if (on)
        platform::StartSmoothTimer(t.SmoothMs);
    else
        platform::StopSmoothTimer();
}

// The drawn frame changed: it starts its stay now, fading in over the frame before when the
// author asked for fades and both stays leave room for one.
void BeginFrame(std::int32_t previous, std::uint32_t now) {
    ShowTimeline& t = frmDisplay.Show;
    const std::int32_t frame = frmDisplay.Geometry.DrawnFrame;
    const std::int32_t fade =
        previous == 0 ? 0 : show::FadeTicks(t.Choices.fadeTicks, Stay(previous), Stay(frame));
    t.PrevFrame = fade > 0 && previous != frame ? previous : 0;
    t.PrevStart = t.FrameStart;
    t.PrevSpan = t.FrameSpan;
    t.PrevPan = t.Pan;
    t.FadeMs = TicksToMs(fade);
    t.FrameStart = now;
    t.FrameSpan = MotionSpan(frame);
    if (t.Choices.motion == MotionChoice::PanZoom) t.Pan = show::NextPan(t.Pan, Random);
    SetSmooth(t.PrevFrame != 0 || t.Choices.motion == MotionChoice::PanZoom);
}

void Paint(std::int32_t frame, const show::Box& box, std::uint8_t alpha) {
    const platform::Picture* picture = frmDisplay.Table.At(frame);
    if (!picture) return;
    if (alpha == 255)
        platform::PaintPictureOnBuffer(picture, box.x, box.y, box.w, box.h);
    else
        platform::BlendPictureOnBuffer(picture, box.x, box.y, box.w, box.h, alpha);
}

// Darkens everything outside `box`, where the frame fading in has only black to show.
void DarkenAround(const show::Box& box, std::int32_t clientW, std::int32_t clientH,
                  std::uint8_t alpha) {
    const std::int32_t right = box.x + box.w, bottom = box.y + box.h;
    if (box.y > 0) platform::DarkenBuffer(0, 0, clientW, box.y, alpha);
    if (bottom < clientH) platform::DarkenBuffer(0, bottom, clientW, clientH - bottom, alpha);
    const std::int32_t top = box.y > 0 ? box.y : 0, low = bottom < clientH ? bottom : clientH;
    if (low <= top) return;
    if (box.x > 0) platform::DarkenBuffer(0, top, box.x, low - top, alpha);
    if (right < clientW) platform::DarkenBuffer(right, top, clientW - right, low - top, alpha);
}

void Draw(std::uint32_t now) {
    DisplayGeometry& g = frmDisplay.Geometry;
    ShowTimeline& t = frmDisplay.Show;
    if (g.DrawnFrame == 0 || !frmDisplay.Surface.SetBufferSize(g.ClientW, g.ClientH)) return;
    frmDisplay.Surface.ClearBuffer();
    const show::Box box = BoxAt(g.DrawnFrame, t.FrameStart, t.FrameSpan, t.Pan, now);
    if (Fading(now)) {
        const std::uint8_t alpha = show::FadeAlpha(now - t.FrameStart, t.FadeMs);
        Paint(t.PrevFrame, BoxAt(t.PrevFrame, t.PrevStart, t.PrevSpan, t.PrevPan, now), 255);
        DarkenAround(box, g.ClientW, g.ClientH, alpha);
        Paint(g.DrawnFrame, box, alpha);
    } else {
        t.PrevFrame = 0;
        Paint(g.DrawnFrame, box, 255);
    }
    frmDisplay.Surface.CopyBufferToWindow(0, 0);
    frmDisplay.Surface.RepaintLabelWithin(0, 0, g.ClientW, g.ClientH);
}

// The frame after the current one, in the order in force.
void Advance() {
    DisplayGeometry& g = frmDisplay.Geometry;
    ShowTimeline& t = frmDisplay.Show;
    const std::int32_t count = frmDisplay.Table.FrameCount;
    if (t.Choices.order == OrderChoice::Shuffle) {
        if (++t.OrderPos >= count) {
            show::Shuffle(t.Order, count, g.CurrentFrame, Random);
            t.OrderPos = 0;
        }
        g.CurrentFrame = t.Order[t.OrderPos];
    } else {
        StepSequence(g, count,
                     t.Choices.order == OrderChoice::Viewer && frmDisplay.Settings.Reverse);
    }
}

}  // namespace

void StartAuthorShow() {
    ShowTimeline& t = frmDisplay.Show;
    DisplayGeometry& g = frmDisplay.Geometry;
    if (t.SmoothRunning) SetSmooth(false);
    const show::Pan pan = t.Pan;
    ShowChoices choices = frmDisplay.Table.Show;
    platform::ApplyShowChoiceOverrides(choices);
    t = ShowTimeline{};
    t.Pan = pan;
    t.Choices = choices;
    t.Active = !choices.AllViewer();
    if (!t.Active) return;
    const int rate = platform::DisplayRefreshRate();
    t.SmoothMs = static_cast<std::uint32_t>(1000 / (rate > 0 ? rate : kAssumedRefreshRate));
    if (t.SmoothMs > kSlowestSmoothMs) t.SmoothMs = kSlowestSmoothMs;
    if (t.SmoothMs < kFastestSmoothMs) t.SmoothMs = kFastestSmoothMs;

    const std::int32_t count = frmDisplay.Table.FrameCount;
    if (count < 1 || count > FrameTable::kMaxFrames) return;
    if (choices.order == OrderChoice::Shuffle) {
        show::Shuffle(t.Order, count, 0, Random);
        g.CurrentFrame = t.Order[0];
    }
    // A frame of its own shape that bounces starts anywhere it fits, as frame 1's box does.
    if (Moving() && choices.placement != PlacementChoice::Viewer) {
        const show::Box box = RestingBox(g.CurrentFrame);
        (void)RoundToInt16(double(g.ClientW - box.w) * Random(), g.PosX);
        (void)RoundToInt16(double(g.ClientH - box.h) * Random(), g.PosY);
        g.PrevX = g.PosX;
        g.PrevY = g.PosY;
    }
}

void AuthorShowTick() {
    DisplayGeometry& g = frmDisplay.Geometry;
    const std::uint32_t now = platform::MillisecondsNow();
    const std::int32_t previous = g.DrawnFrame;
    const bool changed = previous != g.CurrentFrame;
    g.DrawnFrame = g.CurrentFrame;
    if (changed) BeginFrame(previous, now);
    if (changed || Moving()) Draw(now);
    if (Moving()) {
        const show::Box box = RestingBox(g.CurrentFrame);
        MoveAndBounce(g, box.w, box.h);
    }

    if (++g.ShownTicks < Stay(g.CurrentFrame)) return;
    g.ShownTicks = 0;
    Advance();
    // A frame of another size that bounces is kept inside the screen from its first tick.
    if (Moving() && g.CurrentFrame != g.DrawnFrame) {
        const show::Box next = RestingBox(g.CurrentFrame);
        if (g.PosX > g.ClientW - next.w) (void)Narrow16(g.ClientW - next.w, g.PosX);
        if (g.PosY > g.ClientH - next.h) (void)Narrow16(g.ClientH - next.h, g.PosY);
        if (g.PosX < 0) g.PosX = 0;
        if (g.PosY < 0) g.PosY = 0;
    }
}

void tmrSmooth_Timer() {
    if (!frmDisplay.Show.Active) return;
    const std::uint32_t now = platform::MillisecondsNow();
    Draw(now);
    if (!Fading(now) && frmDisplay.Show.Choices.motion != MotionChoice::PanZoom) SetSmooth(false);
}

void DrawAuthorShow() { Draw(platform::MillisecondsNow()); }

void StopAuthorShow() { SetSmooth(false); }

FrameBox AuthorLargestBox(std::int32_t frame) {
    const DisplayGeometry& g = frmDisplay.Geometry;
    const platform::Picture* picture = frmDisplay.Table.At(frame);
    if (!picture) return {0, 0, 0, 0};
    show::Box box =
        frmDisplay.Show.Choices.motion == MotionChoice::PanZoom
            ? show::PannedLargest(platform::PictureWidth(picture), platform::PictureHeight(picture),
                                  g.ClientW, g.ClientH)
            : RestingBox(frame);
    return {box.x, box.y, box.w, box.h};
}
