// One JPEG decoded by the system's imaging component into a picture the painter can copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/win32_picture.h"

struct IWICImagingFactory;

// The imaging factory of the calling thread, which must have COM set up; nullptr when the
// system has none.
IWICImagingFactory* CreateImagingFactory();
// nullptr when the data is no JPEG the decoder accepts. `dpiX` and `dpiY` are the screen's:
// the picture's HIMETRIC size is its pixel size there, whatever density the file states.
platform::Picture* DecodeJpegWith(IWICImagingFactory* factory, const std::uint8_t* data,
                                  std::size_t size, int dpiX, int dpiY);
