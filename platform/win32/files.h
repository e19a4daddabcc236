// Read-only access to a file by its path, through the wide-character functions so that
// folders and names with any characters work. The player opens its own file only
// (platform::OpenPlayerFile).
#pragma once

#include "platform/platform.h"

platform::File* OpenFileForReading(const char16_t* path);  // nullptr when missing or unreadable
