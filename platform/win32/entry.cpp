// The process entry: start the platform, run Main once, end with its status.
#include <windows.h>

#include "startup/screen_saver.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    ExitProcess(static_cast<UINT>(Main()));
}
