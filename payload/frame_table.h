// The display window's decoded frames, as the last load left them.
#pragma once

#include <cstdint>

#include "common/show_choices.h"
#include "payload/payload_format.h"
#include "platform/platform.h"

struct FrameTable {
    static constexpr std::int32_t kMaxFrames = payload::kMaxFrameCount;

    // Frames[1..FrameCount]; element 0 is never used. An element is null until decoded.
    platform::Picture* Frames[kMaxFrames + 1] = {};
    std::int32_t FrameCount = 0;  // the header value as read, also outside 1..1024
    std::int32_t HoldTicks = 0;
    std::int16_t HideCredit = 0;
    // Ticks[1..FrameCount]: how many ticks each frame stays on screen; 0 reads as 1, as for a
    // saver without durations.
    std::uint16_t Ticks[kMaxFrames + 1] = {};
    // The author's show as the saver asks for it; all the viewer's without a show record.
    ShowChoices Show;

    std::int32_t TicksAt(std::int32_t index) const {
        if (index < 1 || index > kMaxFrames || Ticks[index] == 0) return 1;
        return Ticks[index];
    }

    // The picture at a 1-based index, or null when there is none.
    platform::Picture* At(std::int32_t index) const {
        if (index < 1 || index > kMaxFrames || index > FrameCount) return nullptr;
        return Frames[index];
    }
    // Releases every decoded picture; the header values stay.
    void ReleaseAll() {
        for (auto& picture : Frames) {
            if (picture) platform::ReleasePicture(picture);
            picture = nullptr;
        }
    }
};
