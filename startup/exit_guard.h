// The exit guard of the full-screen show and the system services that go with it: the
// password setting and the system's screen-saver-running flag.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Not 0 when the show may end. Asks for the system's screen-saver password where the user
// has one; returns 0 at once while another verification is running.
std::int16_t VerifyExit(platform::WindowHandle window);

// True when "ScreenSaveUsePassword" under HKEY_CURRENT_USER\Control Panel\desktop is set.
bool PasswordEnabled();

// Tells the system whether a screen saver is running.
void SetSaverStopped(bool stopped);
