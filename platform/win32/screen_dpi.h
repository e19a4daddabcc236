// The screen's dots per inch along one axis (LOGPIXELSX or LOGPIXELSY); 96 when unknown.
#pragma once

int ScreenDpi(int axis);
