// Resource and control numbers shared by the resource script and the Win32 back end.
#pragma once

#define IDI_PROGRAM 1        // the program's icon; the lowest number, so also the file's icon
#define IDC_BANNER_HAND 110  // the pointing hand shown over the settings dialog's banner
#define IDD_CONFIG 100       // frmConfig
#define IDR_BANNER 101       // the banner picture, a JPEG kept as raw data

// frmConfig's controls. cmdOK and cmdCancel use the system's IDOK and IDCANCEL so that
// Enter and Escape reach them through the dialog manager.
#define IDC_MOVING 1001
#define IDC_REVERSE 1002
#define IDC_STRETCH 1003
#define IDC_SPEED 1004
#define IDC_SPEED_FRAME 1005
#define IDC_EFFECTS_FRAME 1006
#define IDC_FAST 1007
#define IDC_SLOW 1008
#define IDC_TITLE 1009
