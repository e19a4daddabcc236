// Event handlers of the settings dialog frmConfig, called by the back end's dialog
// procedure.
#pragma once

#include "settings/saver_settings.h"

extern SaverSettings EditedSettings;

void frmConfig_Load();
void chkMoving_Click();
void chkStretch_Click();
void chkReverse_Click();
void scrSpeed_Change();
void cmdOK_Click();
void cmdCancel_Click();
void imgTitle_Click();
void OpenLink(const char* address);
