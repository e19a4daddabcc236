// Pictures: the page decodes the frames with the browser's own decoder, at the size the
// show draws them, while the show starts; a decode here only names the picture of the record
// whose bytes the loader has just read. Sizes in HIMETRIC are those of a picture of that many
// pixels at the back end's 96 dots per inch.
#include <limits>

#include "common/screen_units.h"
#include "platform/platform.h"
#include "platform/wasm/canvas_imports.h"
#include "platform/wasm/wasm_backend.h"

namespace platform {

struct Picture {
    int id;
    int width;
    int height;
};

}  // namespace platform

namespace platform {

Picture* DecodeJpeg(const std::uint8_t* data, std::size_t size) {
    std::uint64_t offset = 0;
    if (!wasm::WhereReadFrom(data, size, offset)) return nullptr;
    int width = 0, height = 0;
    int id = lw_decode(static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(offset >> 32),
                       static_cast<std::uint32_t>(size), &width, &height);
    if (id == 0) return nullptr;
    return new Picture{id, width, height};
}

// The page names every frame's picture at once: the queue finds each in order.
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

// The browser holds the pictures outside the module's memory, at the size the preview draws
// them, not the full size the loader counts; the page weighs that memory itself before the
// show and says so when the preview cannot hold it. The loader's count is left to the player.
std::uint64_t MemoryLeftForPictures() { return std::numeric_limits<std::uint64_t>::max(); }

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

float HimetricToPixelsX(std::int32_t himetric) { return HimetricToPixels(himetric); }

float HimetricToPixelsY(std::int32_t himetric) { return HimetricToPixelsX(himetric); }

void PaintPictureOnWindow(const Picture* picture, int x, int y, int width, int height) {
    if (picture) lw_paint(0, picture->id, x, y, width, height);
}

void PaintPictureOnBuffer(const Picture* picture, int x, int y, int width, int height) {
    if (picture) lw_paint(1, picture->id, x, y, width, height);
}

}  // namespace platform
