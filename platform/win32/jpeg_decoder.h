// One JPEG decoded by the system's imaging component into a picture the painter can copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/win32_picture.h"

struct IClassFactory;
struct IWICImagingFactory;

// What a thread keeps to decode many frames: the imaging factory and the JPEG decoder's
// class object, each made once, since looking either up goes through the registry.
struct JpegDecoding {
    IWICImagingFactory* factory = nullptr;
    IClassFactory* decoders = nullptr;
};

// The calling thread must have COM set up. False when the system has no imaging component;
// `decoding` then holds nothing to release.
bool BeginJpegDecoding(JpegDecoding& decoding);
void EndJpegDecoding(JpegDecoding& decoding);
// nullptr when the data is no JPEG the decoder accepts.
platform::Picture* DecodeJpegWith(const JpegDecoding& decoding, const std::uint8_t* data,
                                  std::size_t size);
