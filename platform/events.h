// The core's event handlers: every call a back end makes into the core. A back end turns
// its system's messages into these and into nothing else; it never writes the core's state.
#pragma once

// The display window frmDisplay. The layout is the Resize handler, run whenever the window
// takes a new size; the animation is the timer's tick.
void frmDisplay_Load();
void frmDisplay_Resize();
void tmrDisplay_Timer();
void frmDisplay_KeyDown();
void frmDisplay_Click();
void frmDisplay_DblClick();
void frmDisplay_MouseMove(float x, float y);
void frmDisplay_Unload();

// The settings dialog frmConfig.
void frmConfig_Load();
void chkMoving_Click();
void chkStretch_Click();
void chkReverse_Click();
void scrSpeed_Change();
void cmdOK_Click();
void cmdCancel_Click();
void imgTitle_Click();
