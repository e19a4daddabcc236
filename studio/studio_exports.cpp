// What the authoring page calls: scrpack's own inspection, listing and packing, and the
// display window of the core on the canvas back end. Results that are more than a number
// come back as JSON text that stays valid until the next call of the same kind.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "common/product_info.h"
#include "common/saver_settings.h"
#include "common/show_choices.h"
#include "payload/jpeg_frame_header.h"
#include "payload/payload_format.h"
#include "platform/events.h"
#include "platform/wasm/content_key.h"
#include "platform/wasm/wasm_backend.h"
#include "tools/scrpack/commands.h"
#include "tools/scrpack/embedded_players.h"
#include "tools/scrpack/jpeg_facts.h"
#include "tools/scrpack/saver_layout.h"

namespace {

// What the last call of each kind returned, kept until the next call of that kind.
struct Replies {
    std::string json;
    std::uint32_t key[2];
    std::uint8_t header[payload::kHeaderSize];
    std::uint8_t durations[payload::kMaxDurationsRecordSize];
    std::int32_t placement[7];
    std::int32_t box[4];
    std::uint8_t show[payload::kShowRecordSize];
};
Replies Reply;

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

scrpack::PlayerKind Kind(int bits) {
    return bits == 32 ? scrpack::PlayerKind::Win32 : scrpack::PlayerKind::Win64;
}

// Each frame's ticks as the player's loader reads them from the durations record after the
// last frame record; empty when the saver has no such record, or one the player would ignore.
std::vector<std::uint16_t> DurationsOf(const scrpack::SaverLayout& layout,
                                       std::span<const std::uint8_t> file) {
    if (!layout.header || !payload::FrameCountAccepted(layout.header->FrameCount) ||
        layout.records.size() != static_cast<std::size_t>(layout.header->FrameCount))
        return {};
    const std::uint64_t end = layout.endOfRecords;
    std::vector<std::uint16_t> ticks(layout.records.size(), 1);
    const auto fault = payload::ReadDurations(file.data() + end, file.size() - end,
                                              layout.header->FrameCount, ticks.data());
    return fault == payload::DurationsFault::None ? ticks : std::vector<std::uint16_t>{};
}

// The author's show as the player's loader reads it: from the show record after a durations
// record (sound or damaged); false when the saver leaves the show to the viewer.
bool ShowOf(const scrpack::SaverLayout& layout, std::span<const std::uint8_t> file,
            ShowChoices& choices) {
    if (!layout.header || !payload::FrameCountAccepted(layout.header->FrameCount) ||
        layout.records.size() != static_cast<std::size_t>(layout.header->FrameCount))
        return false;
    const std::uint64_t end = layout.endOfRecords;
    std::vector<std::uint16_t> ticks(layout.records.size(), 1);
    const auto fault = payload::ReadDurations(file.data() + end, file.size() - end,
                                              layout.header->FrameCount, ticks.data());
    if (fault == payload::DurationsFault::Absent || fault == payload::DurationsFault::NotARecord)
        return false;
    const std::uint64_t at = end + payload::DurationsRecordSize(layout.header->FrameCount);
    if (at > file.size()) return false;
    return payload::ReadShowChoices(file.data() + at, file.size() - at, choices) ==
               payload::ShowFault::None &&
           !choices.AllViewer();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int studio_max_frames() { return payload::kMaxFrameCount; }

// The key under which the page offers the picture decoded from these bytes.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* studio_content_key(const std::uint8_t* data,
                                                             std::size_t size) {
    const std::uint64_t key = platform::wasm::ContentKey(data, size);
    Reply.key[0] = static_cast<std::uint32_t>(key);
    Reply.key[1] = static_cast<std::uint32_t>(key >> 32);
    return Reply.key;
}

// scrpack's verdict on one JPEG file: {"problem", "width", "height", "components", "coding"}.
EMSCRIPTEN_KEEPALIVE const char* studio_inspect_jpeg(const std::uint8_t* data, std::size_t size) {
    scrpack::JpegFacts facts = scrpack::InspectJpeg({data, size});
    Reply.json = "{\"problem\":" + Quoted(facts.problem) +
                 ",\"width\":" + std::to_string(facts.width) +
                 ",\"height\":" + std::to_string(facts.height) +
                 ",\"components\":" + std::to_string(facts.components) +
                 ",\"coding\":" + Quoted(facts.coding) + "}";
    return Reply.json.c_str();
}

// scrpack info's listing of a saver and its verdict, with the header and where each record's
// JPEG lies.
EMSCRIPTEN_KEEPALIVE const char* studio_describe_saver(const std::uint8_t* data, std::size_t size,
                                                       const char* name) {
    std::span<const std::uint8_t> file(data, size);
    std::ostringstream listing;
    const scrpack::SaverJudgement judgement = scrpack::DescribeSaver(name, file, listing);
    scrpack::SaverLayout layout = scrpack::ReadLayout(file);
    Reply.json =
        "{\"status\":" + std::to_string(judgement.verdict == scrpack::SaverVerdict::Plays ? 0 : 1) +
        ",\"verdict\":" + Quoted(scrpack::VerdictName(judgement.verdict)) +
        ",\"verdictText\":" + Quoted(judgement.text) + ",\"listing\":" + Quoted(listing.str());
    if (layout.header)
        Reply.json += ",\"header\":{\"frameCount\":" + std::to_string(layout.header->FrameCount) +
                      ",\"holdTicks\":" + std::to_string(layout.header->HoldTicks) +
                      ",\"hideCredit\":" + std::to_string(layout.header->HideCredit) + "}";
    Reply.json += ",\"records\":[";
    for (std::size_t i = 0; i < layout.records.size(); ++i)
        Reply.json += (i ? ",[" : "[") + std::to_string(layout.records[i].dataOffset) + "," +
                      std::to_string(layout.records[i].size) + "]";
    Reply.json += "]";
    const std::vector<std::uint16_t> ticks = DurationsOf(layout, file);
    if (!ticks.empty()) {
        Reply.json += ",\"durations\":[";
        for (std::size_t i = 0; i < ticks.size(); ++i)
            Reply.json += (i ? "," : "") + std::to_string(ticks[i]);
        Reply.json += "]";
    }
    ShowChoices show;
    if (ShowOf(layout, file, show))
        Reply.json += ",\"show\":{\"placement\":" + std::to_string(int(show.placement)) +
                      ",\"motion\":" + std::to_string(int(show.motion)) +
                      ",\"order\":" + std::to_string(int(show.order)) +
                      ",\"fadeTicks\":" + std::to_string(show.fadeTicks) + "}";
    Reply.json += "}";
    return Reply.json.c_str();
}

// The player of that kind, payload::kTemplateSize bytes; null when the build carries none.
// With the header below it starts the saver that the page holds, for a show or a download.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* studio_player_bytes(int bits) {
    std::span<const std::uint8_t> player = scrpack::EmbeddedPlayer(Kind(bits));
    return player.size() == payload::kTemplateSize ? player.data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE std::size_t studio_template_size() { return payload::kTemplateSize; }
EMSCRIPTEN_KEEPALIVE std::size_t studio_payload_header_size() { return payload::kHeaderSize; }

// The payload header scrpack pack writes for this many frames.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* studio_payload_header(std::int32_t frameCount,
                                                               std::int32_t holdTicks,
                                                               int hideCredit) {
    payload::PayloadHeader header;
    header.FrameCount = frameCount;
    header.HoldTicks = holdTicks;
    header.HideCredit = hideCredit ? 1 : 0;
    payload::WriteHeader(header, Reply.header);
    return Reply.header;
}

EMSCRIPTEN_KEEPALIVE std::size_t studio_durations_record_size(std::int32_t frameCount) {
    return payload::DurationsRecordSize(frameCount);
}

// The frame durations record for `frameCount` frames of these ticks (each 1..the longest), as
// scrpack pack writes it after the last frame record.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* studio_durations_record(const std::uint16_t* ticks,
                                                                 std::int32_t frameCount) {
    if (!payload::FrameCountAccepted(frameCount)) return nullptr;
    payload::WriteDurations(ticks, frameCount, Reply.durations);
    return Reply.durations;
}

EMSCRIPTEN_KEEPALIVE std::size_t studio_show_record_size() { return payload::kShowRecordSize; }

// The author's show record (placement, motion and order as common/show_choices.h numbers them,
// the fade in ticks, 0 for a cut), as it follows the durations record; null for a value the
// record cannot hold.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* studio_show_record(int placement, int motion, int order,
                                                            int fadeTicks) {
    if (placement < 0 || placement > 2 || motion < 0 || motion > 2 || order < 0 || order > 2 ||
        fadeTicks < 0 || fadeTicks > INT16_MAX)
        return nullptr;
    ShowChoices choices;
    choices.placement = static_cast<PlacementChoice>(placement);
    choices.motion = static_cast<MotionChoice>(motion);
    choices.order = static_cast<OrderChoice>(order);
    choices.fadeTicks = static_cast<std::uint16_t>(fadeTicks);
    payload::WriteShowChoices(choices, Reply.show);
    return Reply.show;
}

// Plays the saver the page holds (`fileSize` bytes, read through the canvas back end) in the
// display window: the full-screen show on a screen of the client's size, or the Display
// Properties preview of that client size on the screen. The four options come as the page's
// settings record (Booleans as -1 or 0, as the store's rules read them).
EMSCRIPTEN_KEEPALIVE void studio_show(double fileSize, int screenW, int screenH, int clientW,
                                      int clientH, int preview, int moving, int stretch,
                                      int reverse, int speed) {
    EndShow();
    platform::wasm::PageShow show;
    show.fileSize = static_cast<std::uint64_t>(fileSize);
    show.screenWidth = screenW;
    show.screenHeight = screenH;
    show.clientWidth = clientW;
    show.clientHeight = clientH;
    show.settings = {moving ? kTrue : kFalse, stretch ? kTrue : kFalse, reverse ? kTrue : kFalse,
                     static_cast<std::int16_t>(speed)};
    platform::wasm::SetPageShow(show);
    StartShow(preview != 0);
    platform::wasm::ShowDisplayWindow();
}

// Where the layout put the frames of the show just started, so the page decodes each picture
// at the size it is drawn: client width and height, frame width and height, the first
// position, and whether the frame moves.
EMSCRIPTEN_KEEPALIVE const std::int32_t* studio_show_geometry() {
    const ShowPlacement p = frmDisplay_Placement();
    const std::int32_t values[] = {p.clientW, p.clientH, p.frameW,        p.frameH,
                                   p.posX,    p.posY,    p.moving ? 1 : 0};
    for (std::size_t i = 0; i < std::size(values); ++i) Reply.placement[i] = values[i];
    return Reply.placement;
}

// The largest box the show just started draws frame `frame` (1 on) in: x, y, width, height in
// the client area's pixels, so the page prepares each picture at that size; zero size when the
// frame is not there.
EMSCRIPTEN_KEEPALIVE const std::int32_t* studio_largest_box(std::int32_t frame) {
    const FrameBox box = frmDisplay_LargestBox(frame);
    Reply.box[0] = box.x;
    Reply.box[1] = box.y;
    Reply.box[2] = box.width;
    Reply.box[3] = box.height;
    return Reply.box;
}

EMSCRIPTEN_KEEPALIVE void studio_stop() { EndShow(); }

// The limits the page gives its inputs and checks: Speed's range, as the settings dialog
// offers it, and the longest rest.
EMSCRIPTEN_KEEPALIVE int studio_slowest_speed() { return kSlowestSpeed; }
EMSCRIPTEN_KEEPALIVE int studio_fastest_speed() { return kFastestSpeed; }
EMSCRIPTEN_KEEPALIVE int studio_default_speed() { return kDefaultSpeed; }
EMSCRIPTEN_KEEPALIVE std::int32_t studio_speed_times_tick_ms() { return kSpeedTimesTickMs; }
// The tick the player times a show of that Speed with, in whole ms as its timer takes it.
EMSCRIPTEN_KEEPALIVE std::int32_t studio_tick_ms(int speed) {
    return speed > 0 ? TickMilliseconds(speed) : 0;
}
EMSCRIPTEN_KEEPALIVE std::int32_t studio_max_hold_ticks() { return payload::kMaxHoldTicks; }
EMSCRIPTEN_KEEPALIVE std::int32_t studio_max_frame_ticks() { return payload::kMaxFrameTicks; }
// The longest side of a frame the player takes to its decoder: a picture larger than this is
// fitted or refused before the page encodes it.
EMSCRIPTEN_KEEPALIVE std::int32_t studio_max_frame_side() { return payload::kMaxFrameSide; }

EMSCRIPTEN_KEEPALIVE const char* studio_version() { return LUMENWEAVE_VERSION_TEXT; }

}  // extern "C"
