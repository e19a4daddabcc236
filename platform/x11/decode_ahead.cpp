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
#include "platform/x11/x11_host.h"

namespace platform::x11 {

namespace {

// Two frames each way; the pixmaps of the last four drawn stay in the server, so that a show
// turning at its last frame finds the frames it just showed still there.
constexpr int kFramesAhead = 2;
constexpr std::size_t kPixmapsKept = 4;

PixelBuffer DecodeAt(const Picture& picture, int width, int height) {
    DecodedJpeg decoded =
        DecodeJpeg(picture.jpeg.get(), picture.jpegSize, Host.layout.outputSpace, StopRequested);
    if (!decoded.pixels || (decoded.width == width && decoded.height == height))
        return std::move(decoded.pixels);
    PixelBuffer scaled(width, height);
    if (scaled)
        ScaleNearest(decoded.pixels.get(), decoded.width, decoded.height, scaled.get(), width,
                     height);
    return scaled;
}

struct Decoded {
    PixelBuffer pixels;
    int width = 0, height = 0;
};

struct Job {
    Picture* picture;
    int width, height;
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
        return DecodeAt(*picture, width, height);
    }

    void Around(const Picture* picture, int width, int height) {
        std::lock_guard<std::mutex> hold(lock_);
        const int count = byFrame_.empty() ? 0 : byFrame_.rbegin()->first;
        if (count < 2) return;
        auto neighbour = [&](int step) { return (picture->frame - 1 + step + count) % count + 1; };
        std::set<int> wanted;
        for (int step = 1; step <= kFramesAhead; ++step) {
            wanted.insert(neighbour(step));
            wanted.insert(neighbour(-step));
        }
        wanted.erase(picture->frame);
        // What was decoded for frames the show has left behind goes.
        std::erase_if(ready_,
                      [&](const auto& entry) { return !wanted.contains(entry.first->frame); });
        for (int frame : wanted) {
            auto found = byFrame_.find(frame);
            if (found == byFrame_.end()) continue;
            Picture* next = found->second;
            const bool drawn = next->pixmap && next->pixmapW == width && next->pixmapH == height;
            const bool queued = std::any_of(jobs_.begin(), jobs_.end(),
                                            [&](const Job& job) { return job.picture == next; });
            if (drawn || queued || busy_.contains(next) || ready_.contains(next)) continue;
            jobs_.push_back({next, width, height});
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
            PixelBuffer pixels = DecodeAt(*job.picture, job.width, job.height);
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

}  // namespace

void RegisterCompressed(Picture* picture) { Ahead.Register(picture); }

void ForgetCompressed(Picture* picture) {
    Ahead.Forget(picture);
    std::erase(Kept, picture);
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
    Ahead.Around(picture, width, height);
}

}  // namespace platform::x11
