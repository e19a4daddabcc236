// The packer's commands. Each returns the process status or throws ToolError.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "tools/scrpack/embedded_players.h"
#include "tools/scrpack/frame_durations.h"
#include "tools/scrpack/frame_making.h"
#include "tools/scrpack/show_record.h"

namespace scrpack {

struct PackOptions {
    std::filesystem::path out;
    std::optional<std::filesystem::path> playerTemplate;
    PlayerKind player = PlayerKind::Win64;  // the carried player, when no template is given
    std::int32_t holdTicks = 0;
    bool hideCredit = false;
    std::vector<std::filesystem::path> frames;  // the inputs: pictures, animations, clips
    DurationChoices durations;
    ShowRequest show;  // none given: no show record, the saver as before the record existed
    MakeOptions make;
};

int Pack(const PackOptions& options);
// The payload that Pack appends to the player, for frames already read and checked, with the
// frame durations record after the frames when `ticks` is not empty or there is a `show`, and
// the show record after the durations then (one tick a frame when `ticks` is empty).
std::vector<std::uint8_t> PackPayload(const std::vector<std::vector<std::uint8_t>>& frames,
                                      std::int32_t holdTicks, bool hideCredit,
                                      const std::vector<std::uint16_t>& ticks = {},
                                      const std::optional<ShowChoices>& show = std::nullopt);
// What a file does when it is started as a saver.
enum class SaverVerdict { Plays, Corrupt, ShowsNothing, NotASaver };

// The verdict's name as the page's listing gives it ("plays", "corrupt", "shows-nothing",
// "not-a-saver"), or null for a value outside the four.
const char* VerdictName(SaverVerdict verdict);

struct SaverJudgement {
    SaverVerdict verdict = SaverVerdict::Plays;
    std::string text;  // "no problems", or why the file does not play
};

// Prints the header, every frame and every problem, then the verdict; status 1 for every
// file that does not play: corrupt, showing nothing, or no saver at all.
int Info(const std::filesystem::path& saver, std::ostream& out);
// Info's listing of a saver already in memory, named `shownName` in the listing; "no problems"
// closes the listing of a saver that plays, and the verdict of any other file is returned for
// the caller to show.
SaverJudgement DescribeSaver(const std::string& shownName, std::span<const std::uint8_t> file,
                             std::ostream& out);
// Writes frame-0001.jpg ... into `folder`, and, for a saver with frame durations,
// durations.txt, which pack --durations reads back, and for a saver with the author's show,
// show.txt, which pack --show reads back.
int Extract(const std::filesystem::path& saver, const std::filesystem::path& folder);
int Retemplate(const std::filesystem::path& old, const std::filesystem::path& out,
               const std::optional<std::filesystem::path>& playerTemplate,
               PlayerKind player = PlayerKind::Win64);

}  // namespace scrpack
