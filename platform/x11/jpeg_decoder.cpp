#include "platform/x11/jpeg_decoder.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
// clang-format on
#include <algorithm>
#include <csetjmp>

namespace platform::x11 {

namespace {

// A slice of compressed data handed to the decoder at a time: small enough that the stop
// flag is read every few milliseconds, large enough to cost nothing.
constexpr std::size_t kSliceBytes = 64 * 1024;
constexpr JDIMENSION kRowsPerBand = 16;
// The pixels' pages are put in place this far ahead of the rows being written, in one call
// each: as quick as mapping them all at once, and a stop is seen between two calls.
constexpr std::size_t kPopulateBytes = 4u << 20;
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

struct Decoder {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    std::jmp_buf failed;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0, fed = 0;
    const volatile std::sig_atomic_t* stop = nullptr;
    bool stopped = false;
    char message[JMSG_LENGTH_MAX] = {};
};

Decoder& Of(j_common_ptr info) { return *static_cast<Decoder*>(info->client_data); }
Decoder& Of(j_decompress_ptr info) { return *static_cast<Decoder*>(info->client_data); }

[[noreturn]] void OnError(j_common_ptr info) {
    Decoder& d = Of(info);
    info->err->format_message(info, d.message);
    std::longjmp(d.failed, 1);
}

// Warnings (a frame cut short, stray bytes) leave a whole picture, as other decoders show it.
void OnMessage(j_common_ptr, int) {}

void OnInit(j_decompress_ptr) {}
void OnTerm(j_decompress_ptr) {}

boolean OnFill(j_decompress_ptr info) {
    Decoder& d = Of(info);
    if (*d.stop) {
        d.stopped = true;
        std::longjmp(d.failed, 1);
    }
    if (d.fed >= d.size) {
        // Past the end: an end-of-image marker ends the decode with what was read, and
        // libjpeg warns that the data was cut short.
        d.source.next_input_byte = kEndOfImage;
        d.source.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    const std::size_t slice = d.size - d.fed < kSliceBytes ? d.size - d.fed : kSliceBytes;
    d.source.next_input_byte = d.data + d.fed;
    d.source.bytes_in_buffer = slice;
    d.fed += slice;
    return TRUE;
}

void OnSkip(j_decompress_ptr info, long count) {
    jpeg_source_mgr& source = *info->src;
    while (count > 0) {
        if (source.bytes_in_buffer == 0) OnFill(info);
        const std::size_t step = static_cast<std::size_t>(count) < source.bytes_in_buffer
                                     ? static_cast<std::size_t>(count)
                                     : source.bytes_in_buffer;
        source.next_input_byte += step;
        source.bytes_in_buffer -= step;
        count -= static_cast<long>(step);
    }
}

// The decode itself; the caller's frame holds nothing with a destructor that a longjmp
// out of libjpeg could skip.
bool Run(Decoder& d, DecodedJpeg& out, int outputSpace) {
    if (setjmp(d.failed)) return false;
    jpeg_create_decompress(&d.info);
    d.info.src = &d.source;
    jpeg_read_header(&d.info, TRUE);
    d.info.out_color_space = static_cast<J_COLOR_SPACE>(outputSpace);
    jpeg_start_decompress(&d.info);
    out.width = static_cast<int>(d.info.output_width);
    out.height = static_cast<int>(d.info.output_height);
    if (*d.stop) {
        d.stopped = true;
        return false;
    }
    out.pixels = PixelBuffer(out.width, out.height, PixelBuffer::Pages::ByPopulate);
    if (!out.pixels) {
        std::snprintf(d.message, sizeof d.message, "no memory for %d x %d pixels", out.width,
                      out.height);
        return false;
    }
    auto* base = reinterpret_cast<JSAMPLE*>(out.pixels.get());
    const std::size_t rowBytes = std::size_t(out.width) * 4;
    JSAMPROW rows[kRowsPerBand];
    std::size_t populated = 0;
    while (d.info.output_scanline < d.info.output_height) {
        if (*d.stop) {
            d.stopped = true;
            return false;
        }
        const std::size_t bandEnd = rowBytes * (d.info.output_scanline + kRowsPerBand);
        if (bandEnd > populated) {
            out.pixels.Populate(populated, populated + kPopulateBytes);
            populated += kPopulateBytes;
        }
        for (JDIMENSION i = 0; i < kRowsPerBand; ++i)
            rows[i] = base + rowBytes * std::min<std::size_t>(d.info.output_scanline + i,
                                                              d.info.output_height - 1);
        jpeg_read_scanlines(&d.info, rows, kRowsPerBand);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

}  // namespace

DecodedJpeg DecodeJpeg(const std::uint8_t* data, std::size_t size, int outputSpace,
                       const volatile std::sig_atomic_t& stop) {
    Decoder d;
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = OnError;
    d.errors.emit_message = OnMessage;
    d.info.client_data = &d;
    d.source.init_source = OnInit;
    d.source.fill_input_buffer = OnFill;
    d.source.skip_input_data = OnSkip;
    d.source.resync_to_restart = jpeg_resync_to_restart;
    d.source.term_source = OnTerm;
    d.data = data;
    d.size = size;
    d.stop = &stop;
    DecodedJpeg out;
    const bool decoded = Run(d, out, outputSpace);
    jpeg_destroy_decompress(&d.info);
    if (!decoded) {
        out.pixels = PixelBuffer();
        out.error = d.stopped ? "stopped" : d.message;
    }
    return out;
}

}  // namespace platform::x11
