// The settings dialog frmConfig's working copy of the options. Its event handlers are
// declared with every other handler in platform/events.h.
#pragma once

#include "common/saver_settings.h"

extern SaverSettings& EditedSettings;
