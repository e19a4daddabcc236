// Pictures: the page decodes the frames with the browser's own decoder, at the size the
// show draws them, while the show starts; a decode here only names the picture of the record
// at the offset the loader gives.
#include <limits>

#include "platform/platform.h"
#include "platform/wasm/canvas_imports.h"

namespace platform {

struct Picture {
    int id;
    int width;
    int height;
};

}  // namespace platform

namespace platform {

// The page names every frame's picture at once, by the record's offset in its saver: the
// queue finds each in order, and the bytes the loader read are not needed here.
struct DecodeQueue {
    bool failed;
};

DecodeQueue* BeginDecodes(std::int32_t) { return new DecodeQueue{false}; }

bool QueueDecode(DecodeQueue* queue, Picture** slot, std::uint64_t offset,
                 std::unique_ptr<std::uint8_t[]>, std::size_t size) {
    if (queue->failed) return false;
    int width = 0, height = 0;
    const int id =
        lw_decode(static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(offset >> 32),
                  static_cast<std::uint32_t>(size), &width, &height);
    if (id == 0) {
        queue->failed = true;
        return false;
    }
    *slot = new Picture{id, width, height};
    return true;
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

int PictureWidth(const Picture* picture) { return picture ? picture->width : 0; }
int PictureHeight(const Picture* picture) { return picture ? picture->height : 0; }

void PaintPictureOnWindow(const Picture* picture, int x, int y, int width, int height) {
    if (picture) lw_paint(0, picture->id, x, y, width, height);
}

void PaintPictureOnBuffer(const Picture* picture, int x, int y, int width, int height) {
    if (picture) lw_paint(1, picture->id, x, y, width, height);
}

void BlendPictureOnBuffer(const Picture* picture, int x, int y, int width, int height,
                          std::uint8_t alpha) {
    if (picture) lw_blend(picture->id, x, y, width, height, alpha);
}

}  // namespace platform
