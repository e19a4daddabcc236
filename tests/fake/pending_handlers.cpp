// Link-time placeholders while the handlers of other areas are being written; every real
// definition overrides these. This file goes once all of them exist.
#include "display/frm_display.h"
#include "settings/frm_config.h"
#include "settings/settings_store.h"

#define PENDING __attribute__((weak))

PENDING void frmDisplay_Load() {}
PENDING void frmDisplay_Unload() {}
PENDING void frmDisplay_Resize() {}
PENDING void tmrDisplay_Timer() {}
PENDING void frmDisplay_KeyDown() {}
PENDING void frmDisplay_Click() {}
PENDING void frmDisplay_DblClick() {}
PENDING void frmDisplay_MouseMove(float, float) {}
PENDING SaverSettings EditedSettings;
PENDING void frmConfig_Load() {}
PENDING void chkMoving_Click() {}
PENDING void chkStretch_Click() {}
PENDING void chkReverse_Click() {}
PENDING void scrSpeed_Change() {}
PENDING void cmdOK_Click() {}
PENDING void cmdCancel_Click() {}
PENDING void imgTitle_Click() {}
PENDING void OpenLink(const char*) {}
PENDING bool ReadFlag(const char*, const char*, std::int16_t&) { return false; }
PENDING bool ReadSpeed(std::int16_t&) { return false; }
PENDING std::int16_t CheckSpeed(std::int16_t v) { return v; }
PENDING void ReadSettings(SaverSettings&) {}
PENDING bool WriteSettings(const SaverSettings&, const char*&) { return false; }
