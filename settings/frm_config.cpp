// frmConfig, the settings dialog: its working copy of the options and its event handlers.
// The back end raises these from the dialog's controls; the controls themselves are reached
// only through the platform seam.
#include "settings/frm_config.h"

#include "platform/events.h"
#include "platform/platform.h"
#include "common/product_info.h"
#include "settings/settings_store.h"

namespace {

using platform::CheckBox;

int BoxValueOf(std::int16_t flag) { return flag < 0 ? -flag : flag; }

std::int16_t FlagOfBox(CheckBox box) { return platform::CheckBoxValue(box) != 0 ? kTrue : kFalse; }

// "The option "<key>" could not be saved.", built without any allocation.
void ReportFailedWrite(const char* key) {
    char text[96];
    std::size_t length = 0;
    auto append = [&](const char* part) {
        while (*part && length + 1 < sizeof text) text[length++] = *part++;
    };
    append("The option \"");
    append(key ? key : "?");
    append("\" could not be saved.");
    text[length] = 0;
    // Modal to the dialog, so that OK cannot be pressed again behind the message.
    platform::FailAndExit(platform::ConfigWindowHandle(), text, 1);
}

}  // namespace

SaverSettings EditedSettings;

// A read that fails leaves its field zero; the control then shows that.
void frmConfig_Load() {
    ReadSettings(EditedSettings);
    platform::SetCheckBoxValue(CheckBox::Moving, BoxValueOf(EditedSettings.Moving));
    platform::SetCheckBoxValue(CheckBox::Stretch, BoxValueOf(EditedSettings.Stretch));
    platform::SetCheckBoxValue(CheckBox::Reverse, BoxValueOf(EditedSettings.Reverse));
    platform::SetSpeedScrollValue(EditedSettings.Speed);
    // Without the cursor the banner still gets the custom pointer; it just shows no hand.
    platform::LoadBannerHandCursor();
    platform::SetBannerPointer(platform::Pointer::Custom);
}

void chkMoving_Click() { EditedSettings.Moving = FlagOfBox(CheckBox::Moving); }
void chkStretch_Click() { EditedSettings.Stretch = FlagOfBox(CheckBox::Stretch); }
void chkReverse_Click() { EditedSettings.Reverse = FlagOfBox(CheckBox::Reverse); }

void scrSpeed_Change() {
    EditedSettings.Speed = static_cast<std::int16_t>(platform::SpeedScrollValue());
}

// A write that fails ends the program before the dialog closes; the keys written before
// it stay written.
void cmdOK_Click() {
    const char* failedKey = nullptr;
    if (!WriteSettings(EditedSettings, failedKey)) ReportFailedWrite(failedKey);
    platform::UnloadConfigDialog();
}

void cmdCancel_Click() { platform::UnloadConfigDialog(); }

void imgTitle_Click() {
    platform::SetScreenPointer(platform::Pointer::Hourglass);
    platform::ShellOpen(platform::ConfigWindowHandle(), kProductPageFromDialog);
    platform::SetScreenPointer(platform::Pointer::Default);
}
