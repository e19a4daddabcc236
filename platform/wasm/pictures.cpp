// Pictures: the page decodes every frame with the browser's own decoder before a show, so a
// decode here only finds that picture by its bytes. Sizes in HIMETRIC are those of a picture
// of that many pixels at the back end's 96 dots per inch.
#include "platform/platform.h"
#include "platform/wasm/canvas_imports.h"
#include "platform/wasm/content_key.h"
#include "platform/wasm/screen_metrics.h"

namespace platform {

struct Picture {
    int id;
    int width;
    int height;
};

}  // namespace platform

namespace {

std::int32_t PixelsToHimetric(int pixels) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(pixels) * 2540 + kDotsPerInch / 2) /
                                     kDotsPerInch);
}

}  // namespace

namespace platform {

Picture* DecodeJpeg(const std::uint8_t* data, std::size_t size) {
    const std::uint64_t key = wasm::ContentKey(data, size);
    int width = 0, height = 0;
    int id = lw_decode(static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key >> 32),
                       static_cast<std::uint32_t>(size), &width, &height);
    if (id == 0) return nullptr;
    return new Picture{id, width, height};
}

// The page has decoded every frame already: the queue finds each at once, in order.
struct DecodeQueue {
    bool failed;
};

DecodeQueue* BeginDecodes(std::int32_t) { return new DecodeQueue{false}; }

bool QueueDecode(DecodeQueue* queue, Picture** slot, std::unique_ptr<std::uint8_t[]> data,
                 std::size_t size) {
    if (queue->failed) return false;
    Picture* picture = DecodeJpeg(data.get(), size);
    if (picture)
        *slot = picture;
    else
        queue->failed = true;
    return !queue->failed;
}

bool FinishDecodes(DecodeQueue* queue) {
    if (!queue) return false;
    const bool decoded = !queue->failed;
    delete queue;
    return decoded;
}

// The browser holds the decoded pixels, outside the module's memory; a tab is given about
// this much before it fails, so the loader's running count stops short of it.
std::uint64_t MemoryLeftForPictures() { return 2ull << 30; }

void ReleasePicture(Picture* picture) {
    if (!picture) return;
    lw_release(picture->id);
    delete picture;
}

std::int32_t PictureWidthHimetric(const Picture* picture) {
    return picture ? PixelsToHimetric(picture->width) : 0;
}

std::int32_t PictureHeightHimetric(const Picture* picture) {
    return picture ? PixelsToHimetric(picture->height) : 0;
}

float HimetricToPixelsX(std::int32_t himetric) {
    return static_cast<float>(himetric) * kDotsPerInch / 2540.0f;
}

float HimetricToPixelsY(std::int32_t himetric) { return HimetricToPixelsX(himetric); }

void PaintPictureOnWindow(const Picture* picture, int x, int y, int width, int height) {
    if (picture) lw_paint(0, picture->id, x, y, width, height);
}

void PaintPictureOnBuffer(const Picture* picture, int x, int y, int width, int height) {
    if (picture) lw_paint(1, picture->id, x, y, width, height);
}

}  // namespace platform
