// Event handlers of the display window frmDisplay, called by the back end's window
// procedure. The layout is the Resize handler; the animation is the timer's tick.
#pragma once

void frmDisplay_Load();
void frmDisplay_Unload();
void frmDisplay_Resize();
void tmrDisplay_Timer();
void frmDisplay_KeyDown();
void frmDisplay_Click();
void frmDisplay_DblClick();
void frmDisplay_MouseMove(float x, float y);
