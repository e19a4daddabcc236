// The settings dialog frmConfig's working copy of the options. Its event handlers are
// declared with every other handler in platform/events.h.
#pragma once

#include "common/saver_settings.h"

// Owned by the dialog; zeroed each time it loads.
extern SaverSettings EditedSettings;
