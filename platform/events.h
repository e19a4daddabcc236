// The core's event handlers: every call a back end makes into the core. A back end turns
// its system's messages into these and into nothing else; it never writes the core's state.
#pragma once

#include <cstdint>

// The program's start: runs the command line the system gave and returns the exit status.
int Main();

// A show started by a host that has no command line (the authoring page): the full-screen
// show, or the Display Properties preview, entered as /s or /p enters it, in a display window
// the host then shows. EndShow unloads that window and leaves the program idle.
void StartShow(bool preview);
void EndShow();

// The display window frmDisplay. The layout is the Resize handler, run whenever the window
// takes a new size; the animation is the timer's tick.
void frmDisplay_Load();
void frmDisplay_Resize();
void tmrDisplay_Timer();
// The smooth timer's tick: the fade or the pan under way drawn at this moment.
void tmrSmooth_Timer();
// The window lost what was drawn on it (a system that keeps no drawing of its own asks for it
// again): the frame the last tick drew, drawn again where it was, nothing advanced.
void frmDisplay_Paint();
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

// Where the layout put the frame of the show just started, for a host that prepares each
// picture at the size it is drawn: the client and frame sizes, the first position, and
// whether the frame moves.
struct ShowPlacement {
    std::int32_t clientW, clientH, frameW, frameH, posX, posY;
    bool moving;
};
ShowPlacement frmDisplay_Placement();

// The largest box a frame is drawn in by the show just laid out, in the client area's pixels:
// its place and size (a pan's box at its closest zoom), for a host that prepares each picture
// at the size it is drawn. Zero size when the frame is not there.
struct FrameBox {
    std::int32_t x, y, width, height;
};
FrameBox frmDisplay_LargestBox(std::int32_t frame);
