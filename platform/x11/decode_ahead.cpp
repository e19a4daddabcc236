#include "platform/x11/decode_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/x11/jpeg_decoder.h"
#include "platform/x11/show_drawing.h"
#include "platform/x11/x11_host.h"

namespace platform::x11 {

namespace {

// Two frames ahead (each way in the viewer's order, which may turn); the pixmaps of the last
// four drawn stay in the server, so that a show turning at its last frame finds the frames it
// just showed still there, and a fade finds the frame it fades from.
constexpr int kFramesAhead = 2;
constexpr std::size_t kPixmapsKept = 4;

PixelBuffer DecodeAt(const Picture& picture, int width, int height, bool smooth) {
    DecodedJpeg decoded =
        DecodeJpeg(picture.jpeg.get(), picture.jpegSize, Host.layout.outputSpace, StopRequested);
    if (!decoded.pixels || (decoded.width == width && decoded.height == height))
        return std::move(decoded.pixels);
    PixelBuffer scaled(width, height);
    if (scaled)
        ScalePicture(decoded.pixels.get(), decoded.width, decoded.height, scaled.get(), width,
                     height, smooth);
    return scaled;
}

// The frames the show may come to next, after `frame` of `count`, in the order in force. A
// shuffled order is drawn by the core pass by pass and nothing here can know it: no frame is
// guessed, and each is decoded as the show first draws it.
std::vector<int> FramesAhead(int frame, int count) {
    std::vector<int> ahead;
    auto step = [&](int by) { return (frame - 1 + by % count + count) % count + 1; };
    if (Host.order == OrderChoice::Shuffle) return ahead;
    for (int by = 1; by <= kFramesAhead; ++by) {
        ahead.push_back(step(by));
        if (Host.order == OrderChoice::Viewer) ahead.push_back(step(-by));
    }
    std::erase(ahead, frame);
    return ahead;
}

struct Decoded {
    PixelBuffer pixels;
    int width = 0, height = 0;
};

struct Job {
    Picture* picture;
    int width, height;
    bool smooth;
};

class DecodeAhead {
public:
    ~DecodeAhead() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            closing_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_) worker.join();
    }

    void Register(Picture* picture) {
        std::lock_guard<std::mutex> hold(lock_);
        byFrame_[picture->frame] = picture;
    }

    void Forget(Picture* picture) {
        std::unique_lock<std::mutex> hold(lock_);
        if (auto found = byFrame_.find(picture->frame);
            found != byFrame_.end() && found->second == picture)
            byFrame_.erase(found);
        std::erase_if(jobs_, [&](const Job& job) { return job.picture == picture; });
        done_.wait(hold, [&] { return !busy_.contains(picture); });
        ready_.erase(picture);
    }

    PixelBuffer Pixels(Picture* picture, int width, int height) {
        {
            std::unique_lock<std::mutex> hold(lock_);
            std::erase_if(jobs_, [&](const Job& job) { return job.picture == picture; });
            done_.wait(hold, [&] { return !busy_.contains(picture); });
            if (auto found = ready_.find(picture); found != ready_.end()) {
                Decoded decoded = std::move(found->second);
                ready_.erase(found);
                if (decoded.width == width && decoded.height == height)
                    return std::move(decoded.pixels);
            }
        }
        return DecodeAt(*picture, width, height, Host.authorShow);
    }

    // The frames after `picture` are decoded at the size each is drawn at: the author's show
    // keeps each at its own (show_drawing.h); the viewer's draws every frame at one size.
    void Around(const Picture* picture, int width, int height) {
        std::lock_guard<std::mutex> hold(lock_);
        const int count = byFrame_.empty() ? 0 : byFrame_.rbegin()->first;
        if (count < 2) return;
        const std::vector<int> ahead = FramesAhead(picture->frame, count);
        const std::set<int> wanted(ahead.begin(), ahead.end());
        // What was decoded for frames the show has left behind goes.
        std::erase_if(ready_,
                      [&](const auto& entry) { return !wanted.contains(entry.first->frame); });
        const bool smooth = Host.authorShow;
        for (int frame : ahead) {
            auto found = byFrame_.find(frame);
            if (found == byFrame_.end()) continue;
            Picture* next = found->second;
            if (smooth) ShowPictureSize(next, width, height);
            const bool drawn = next->pixmap && next->pixmapW == width && next->pixmapH == height;
            const bool queued = std::any_of(jobs_.begin(), jobs_.end(),
                                            [&](const Job& job) { return job.picture == next; });
            if (drawn || queued || busy_.contains(next) || ready_.contains(next)) continue;
            jobs_.push_back({next, width, height, smooth});
        }
        StartWorkers();
        wake_.notify_all();
    }

private:
    // The Windows player decodes a whole load at once, one worker per core. Here only the
    // next two frames each way are wanted at any time, so two workers keep up with the show
    // and leave the other cores to the session the saver runs in.
    void StartWorkers() {
        if (!workers_.empty()) return;
        const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
        for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
    }

    void Work() {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            wake_.wait(hold, [&] { return closing_ || !jobs_.empty(); });
            if (closing_) return;
            const Job job = jobs_.front();
            jobs_.pop_front();
            busy_.insert(job.picture);
            hold.unlock();
            PixelBuffer pixels = DecodeAt(*job.picture, job.width, job.height, job.smooth);
            hold.lock();
            busy_.erase(job.picture);
            if (pixels) ready_[job.picture] = {std::move(pixels), job.width, job.height};
            done_.notify_all();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_, done_;
    std::map<std::int32_t, Picture*> byFrame_;
    std::deque<Job> jobs_;
    std::set<Picture*> busy_;
    std::map<Picture*, Decoded> ready_;
    std::vector<std::thread> workers_;
    bool closing_ = false;
};

DecodeAhead Ahead;

// The pixmaps of pictures kept as JPEG that the server still holds, oldest first (the main
// thread's alone).
std::deque<Picture*> Kept;

// The last picture drawn, and the show's current one: the last drawn before a drawing reached
// the window (a fade draws the frame it leaves first, then the frame it comes to).
struct Drawn {
    const Picture* picture = nullptr;
    int width = 0, height = 0;
};
Drawn Last, Current;

}  // namespace

void RegisterCompressed(Picture* picture) { Ahead.Register(picture); }

void ForgetCompressed(Picture* picture) {
    Ahead.Forget(picture);
    std::erase(Kept, picture);
    if (Last.picture == picture) Last = {};
    if (Current.picture == picture) Current = {};
}

PixelBuffer CompressedPixels(Picture* picture, int width, int height) {
    return Ahead.Pixels(picture, width, height);
}

void DrawnCompressed(Picture* picture, int width, int height) {
    if (Kept.empty() || Kept.back() != picture) {
        std::erase(Kept, picture);
        Kept.push_back(picture);
        while (Kept.size() > kPixmapsKept) {
            Picture* oldest = Kept.front();
            Kept.pop_front();
            if (oldest->pixmap) XFreePixmap(Host.display, oldest->pixmap);
            oldest->pixmap = 0;
        }
    }
    Last = {picture, width, height};
}

void DrawingShown() {
    if (!Last.picture || Last.picture == Current.picture) return;
    Current = Last;
    Ahead.Around(Current.picture, Current.width, Current.height);
}

}  // namespace platform::x11
