// Fake system services: command line, windows of other processes, the pointer's showings, the
// saver-running flag, the registry, the password services and the settings store.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "common/run_state.h"

struct FakeSystem {
    std::string commandLine;
    bool showRunning = false;                          // another full-screen show is on screen
    std::vector<std::string> findCalls;                // titles searched for
    std::set<platform::WindowHandle> windows{0x4321};  // windows that exist
    // Windows made children, with their hosts, in order.
    std::vector<std::pair<platform::WindowHandle, platform::WindowHandle>> parents;
    bool refuseChild = false;
    platform::WindowHandle foreground = 0x777;
    bool passwordChangeAvailable = true;
    std::vector<std::pair<std::string, platform::WindowHandle>> passwordChanges;

    std::vector<bool> pointerShowings;  // each show (true) or hide (false) asked, in order
    std::vector<std::int32_t> saverFlags;

    // "Control Panel\desktop" -> value name -> raw bytes; a missing key is absent here.
    std::map<std::string, std::map<std::string, std::vector<std::uint8_t>>> registry;
    bool passwordCheckAvailable = true;
    std::int32_t passwordAnswer = 1;
    std::vector<platform::WindowHandle> passwordDialogs;  // parents of dialogs shown
    std::vector<RunModeValue> runModeAtPasswordDialog;
    // Whether the last showing asked for before the dialog showed the pointer.
    std::vector<bool> pointerShownAtPasswordDialog;
    // Runs while the password dialog is open, as input that still reaches the window.
    std::function<void()> duringPasswordDialog;

    // Settings: "section\\key" -> text. An unreadable store fails every read.
    std::map<std::string, std::string> settings;
    bool settingsUnreadable = false;
    std::optional<std::string> failWriteOfKey;             // SaveSetting fails for this key
    std::vector<std::string> writes;                       // "key=text" in order
    std::vector<std::string> fatalErrors;                  // texts given to FailAndExit
    std::vector<platform::WindowHandle> fatalErrorOwners;  // and their owner windows
};
