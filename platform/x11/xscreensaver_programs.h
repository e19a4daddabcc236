// The "programs:" resource of xscreensaver's ~/.xscreensaver, edited as text: one entry for
// each saver this player was given, the newest first, every other line of the file kept as it
// was.
#pragma once

#include <string>

#include "platform/x11/command_options.h"

namespace platform::x11 {

// The entry for a saver: its label ("Lumenweave: holiday" for holiday.scr), then the command
// xscreensaver runs through /bin/sh, with the options given that differ from the defaults, spelt as
// the settings description spells them, so that the settings program shows them and can change
// them.
std::string ProgramsEntry(const std::string& saverPath, const CommandOptions& options = {});

// The file with `entry` first in its programs and this player's earlier entry for the same
// saver (the saver `entry` plays) taken out; a file without programs gains them at its end.
std::string WithEntryInPrograms(const std::string& file, const std::string& entry);

// The file without this player's entries that play `saverPath`; `removed` tells how many went.
std::string WithoutSaverInPrograms(const std::string& file, const std::string& saverPath,
                                   int& removed);

}  // namespace platform::x11
