// Pictures: frames decoded by libjpeg on worker threads, straight into the server's
// pixel layout. A picture goes to the server the first time it is drawn, at the size it is
// drawn (the layout draws every frame at one size), and its pixels then leave this process:
// each tick is a copy between pixmaps in the server. In the author's show each picture goes
// at one size of its own instead, and the server scales it to each box (show_drawing.h). A
// saver whose decoded frames would pass the memory budget is kept as JPEG and decoded ahead as
// it plays (decode_ahead.h).
#include <malloc.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "payload/jpeg_frame_header.h"
#include "platform/platform.h"
#include "platform/x11/decode_ahead.h"
#include "platform/x11/jpeg_decoder.h"
#include "platform/x11/picture.h"
#include "platform/x11/show_drawing.h"
#include "platform/x11/x11_host.h"

namespace platform::x11 {

void ScaleNearest(const std::uint32_t* from, int fromW, int fromH, std::uint32_t* to, int toW,
                  int toH) {
    std::vector<int> columns(toW);
    for (int x = 0; x < toW; ++x) columns[x] = int(std::int64_t(x) * fromW / toW);
    for (int y = 0; y < toH; ++y) {
        const std::uint32_t* row = from + std::size_t(std::int64_t(y) * fromH / toH) * fromW;
        std::uint32_t* out = to + std::size_t(y) * toW;
        for (int x = 0; x < toW; ++x) out[x] = row[columns[x]];
    }
}

void ScaleDownAveraged(const std::uint32_t* from, int fromW, int fromH, std::uint32_t* to, int toW,
                       int toH) {
    std::vector<std::uint32_t> sums(std::size_t(toW) * 4);
    for (int y = 0; y < toH; ++y) {
        const int top = int(std::int64_t(y) * fromH / toH);
        const int bottom = std::max(top + 1, int(std::int64_t(y + 1) * fromH / toH));
        std::uint32_t* out = to + std::size_t(y) * toW;
        for (int x = 0; x < toW; ++x) {
            const int left = int(std::int64_t(x) * fromW / toW);
            const int right = std::max(left + 1, int(std::int64_t(x + 1) * fromW / toW));
            std::uint32_t sum[4] = {};
            for (int row = top; row < bottom; ++row) {
                const std::uint32_t* pixel = from + std::size_t(row) * fromW;
                for (int column = left; column < right; ++column)
                    for (int byte = 0; byte < 4; ++byte)
                        sum[byte] += (pixel[column] >> (8 * byte)) & 0xff;
            }
            const std::uint32_t count = std::uint32_t(bottom - top) * (right - left);
            std::uint32_t value = 0;
            for (int byte = 0; byte < 4; ++byte)
                value |= ((sum[byte] + count / 2) / count) << (8 * byte);
            out[x] = value;
        }
    }
}

void ScalePicture(const std::uint32_t* from, int fromW, int fromH, std::uint32_t* to, int toW,
                  int toH, bool smooth) {
    if (smooth && toW <= fromW && toH <= fromH)
        ScaleDownAveraged(from, fromW, fromH, to, toW, toH);
    else
        ScaleNearest(from, fromW, fromH, to, toW, toH);
}

}  // namespace platform::x11

namespace {

using platform::Picture;
using platform::x11::Host;

// The frame's picture, or null with libjpeg's reason in `error`.
Picture* Decode(const std::uint8_t* data, std::size_t size, std::int32_t frame,
                std::string& error) {
    platform::x11::DecodedJpeg decoded = platform::x11::DecodeJpeg(
        data, size, Host.layout.outputSpace, platform::x11::StopRequested);
    error = decoded.error;
    if (!decoded.pixels) return nullptr;
    auto* picture = new (std::nothrow) Picture{};
    if (!picture) {
        error = "no memory for the picture";
        return nullptr;
    }
    picture->width = decoded.width;
    picture->height = decoded.height;
    picture->pixels = std::move(decoded.pixels);
    picture->frame = frame;
    return picture;
}

// A frame kept as JPEG: its size from its frame header, its bytes as they are.
Picture* Compressed(std::unique_ptr<std::uint8_t[]> data, std::size_t size, std::int32_t frame) {
    const payload::JpegFrameHeader header = payload::FindFrameHeader(data.get(), size);
    if (!payload::FramePlayable(header)) return nullptr;
    auto* picture = new (std::nothrow) Picture{};
    if (!picture) return nullptr;
    picture->width = header.width;
    picture->height = header.height;
    picture->jpeg = std::move(data);
    picture->jpegSize = size;
    picture->frame = frame;
    platform::x11::RegisterCompressed(picture);
    return picture;
}

// The size a picture is kept at in the server to be drawn at `drawn` pixels: never more than
// its own, so the server holds no more than the decoded frames (the layout draws every frame
// at the first one's size); the server scales a picture drawn larger as it draws it.
int KeptSize(int drawn, int own) {
    return Host.serverScales && own > 0 && own < drawn ? own : drawn;
}

// A picture kept as JPEG, at the size asked for: decoded (ahead, most often) and sent to the
// server; the server keeps only the last few.
Pixmap CompressedPixmap(Picture* picture, int width, int height) {
    if (!picture->pixmap || picture->pixmapW != width || picture->pixmapH != height) {
        platform::x11::PixelBuffer pixels = platform::x11::CompressedPixels(picture, width, height);
        if (!pixels) return 0;
        if (picture->pixmap) XFreePixmap(Host.display, picture->pixmap);
        picture->pixmap = platform::x11::UploadPixels(pixels.get(), width, height);
        picture->pixmapW = width;
        picture->pixmapH = height;
    }
    platform::x11::DrawnCompressed(picture, width, height);
    return picture->pixmap;
}

}  // namespace

// The picture's pixmap at the size asked for, made on its first use at that size.
Pixmap platform::x11::PicturePixmap(const Picture* constPicture, int width, int height) {
    auto* picture = const_cast<Picture*>(constPicture);
    if (width <= 0 || height <= 0) return 0;
    if (picture->jpeg) return CompressedPixmap(picture, width, height);
    if (picture->pixmap && picture->pixmapW == width && picture->pixmapH == height)
        return picture->pixmap;
    platform::x11::PixelBuffer source = std::move(picture->pixels);
    int sourceW = picture->width, sourceH = picture->height;
    if (!source && picture->pixmap) {
        // Drawn before at another size: its pixels are read back from the server.
        sourceW = picture->pixmapW;
        sourceH = picture->pixmapH;
        source = platform::x11::PixelBuffer(sourceW, sourceH);
        if (!source || !platform::x11::ReadPixmap(picture->pixmap, sourceW, sourceH, source.get()))
            return 0;
    }
    if (!source) return 0;
    platform::x11::PixelBuffer scaled;
    const std::uint32_t* upload = source.get();
    if (width != sourceW || height != sourceH) {
        scaled = platform::x11::PixelBuffer(width, height);
        if (!scaled) {
            picture->pixels = std::move(source);
            return 0;
        }
        platform::x11::ScalePicture(source.get(), sourceW, sourceH, scaled.get(), width, height,
                                    Host.authorShow);
        upload = scaled.get();
    }
    if (picture->pixmap) XFreePixmap(Host.display, picture->pixmap);
    picture->pixmap = platform::x11::UploadPixels(upload, width, height);
    picture->pixmapW = width;
    picture->pixmapH = height;
    return picture->pixmap;
}

namespace {

void Paint(Drawable target, const Picture* picture, int x, int y, int width, int height) {
    if (!picture || !Host.window.loaded || width <= 0 || height <= 0) return;
    const int keptW = KeptSize(width, picture->width), keptH = KeptSize(height, picture->height);
    const Pixmap pixmap = platform::x11::PicturePixmap(picture, keptW, keptH);
    if (!pixmap) return;
    if (keptW == width && keptH == height)
        XCopyArea(Host.display, pixmap, target, Host.window.gc, 0, 0, width, height, x, y);
    else
        platform::x11::CopyScaled(pixmap, keptW, keptH, target, x, y, width, height);
}

}  // namespace

namespace platform {

Picture* DecodeJpeg(const std::uint8_t* data, std::size_t size) {
    std::string error;
    return Decode(data, size, 0, error);
}

// Workers take the frames in the order they were queued; each writes its own slot. The first
// frame that does not decode is named, with libjpeg's reason, for the message.
struct DecodeQueue {
    struct Job {
        Picture** slot;
        std::unique_ptr<std::uint8_t[]> data;
        std::size_t size;
        std::int32_t frame;
    };
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool closed = false;
    bool failed = false;
    std::int32_t queued = 0;
    std::vector<std::thread> workers;

    void Work() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> hold(lock);
                wake.wait(hold, [&] { return closed || !jobs.empty(); });
                if (jobs.empty()) break;
                job = std::move(jobs.front());
                jobs.pop_front();
                if (failed || x11::StopRequested) continue;
            }
            std::string error;
            Picture* picture = nullptr;
            if (x11::Host.keepCompressed) {
                picture = Compressed(std::move(job.data), job.size, job.frame);
                error = "its frame header gives no size the player can show";
            } else {
                picture = Decode(job.data.get(), job.size, job.frame, error);
                job.data.reset();
            }
            std::lock_guard<std::mutex> hold(lock);
            if (picture) {
                *job.slot = picture;
            } else if (!failed && !x11::StopRequested) {
                failed = true;
                x11::Host.decodeFailure =
                    "frame " + std::to_string(job.frame) + " does not decode: " + error;
            }
        }
    }
};

DecodeQueue* BeginDecodes(std::int32_t frameCount) {
    auto* queue = new (std::nothrow) DecodeQueue;
    if (!queue) return nullptr;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned count = std::min<unsigned>(std::min(cores, 8u), std::max(frameCount, 1));
    for (unsigned i = 0; i < count; ++i) queue->workers.emplace_back([queue] { queue->Work(); });
    return queue;
}

// The workers decode the bytes; where they were in the file does not matter here.
bool QueueDecode(DecodeQueue* queue, Picture** slot, std::uint64_t,
                 std::unique_ptr<std::uint8_t[]> data, std::size_t size) {
    std::lock_guard<std::mutex> hold(queue->lock);
    if (queue->failed || x11::StopRequested) return false;
    queue->jobs.push_back({slot, std::move(data), size, ++queue->queued});
    queue->wake.notify_one();
    return true;
}

bool FinishDecodes(DecodeQueue* queue) {
    if (!queue) return false;
    {
        std::lock_guard<std::mutex> hold(queue->lock);
        queue->closed = true;
    }
    queue->wake.notify_all();
    for (std::thread& worker : queue->workers) worker.join();
    const bool decoded = !queue->failed && !x11::StopRequested;
    delete queue;
    // The frames' compressed bytes were freed on the workers' threads, whose arenas keep the
    // memory for themselves: it goes back to the system now, once per load.
    malloc_trim(0);
    return decoded;
}

void ReleasePicture(Picture* picture) {
    if (!picture) return;
    if (picture->jpeg) x11::ForgetCompressed(picture);
    if (picture->pixmap && Host.display) XFreePixmap(Host.display, picture->pixmap);
    delete picture;
}

int PictureWidth(const Picture* picture) { return picture ? picture->width : 0; }
int PictureHeight(const Picture* picture) { return picture ? picture->height : 0; }

// What the system can still give without swapping: the kernel's own estimate. Frames kept as
// JPEG take no decoded memory: the loader is then told there is room for all of them.
std::uint64_t MemoryLeftForPictures() {
    if (x11::Host.keepCompressed) return ~std::uint64_t{0} >> 1;
    std::FILE* info = std::fopen("/proc/meminfo", "r");
    if (!info) return 0;
    char line[256];
    unsigned long kilobytes = 0;
    while (std::fgets(line, sizeof line, info))
        if (std::sscanf(line, "MemAvailable: %lu kB", &kilobytes) == 1) break;
    std::fclose(info);
    x11::Host.memoryLeft = std::uint64_t{kilobytes} * 1024;
    return x11::Host.memoryLeft;
}

void PaintPictureOnWindow(const Picture* picture, int x, int y, int width, int height) {
    Paint(Host.window.window, picture, x, y, width, height);
    x11::DrawingShown();
}

void PaintPictureOnBuffer(const Picture* picture, int x, int y, int width, int height) {
    if (Host.authorShow)
        x11::PaintInShow(picture, x, y, width, height, 255);
    else if (Host.window.buffer)
        Paint(Host.window.buffer, picture, x, y, width, height);
}

}  // namespace platform
