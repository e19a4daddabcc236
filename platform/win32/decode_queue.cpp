// A load's frames decoded on worker threads, one per core, while the loader goes on reading
// and checking records on the window's thread. Each worker sets up COM for itself and keeps
// one imaging factory and one JPEG decoder class object for all the frames it decodes.
// Every picture lands in the slot the loader gave with it, so the frames keep their order
// whichever worker decodes them.
#include <windows.h>
#include <objbase.h>

#include <new>
#include <utility>

#include "payload/payload_format.h"
#include "platform/win32/jpeg_decoder.h"

namespace {

constexpr int kMaxWorkers = 16;

struct Job {
    platform::Picture** slot;
    std::uint8_t* data;  // owned until the job is taken
    std::size_t size;
};

}  // namespace

struct platform::DecodeQueue {
    Job jobs[payload::kMaxFrameCount];
    volatile LONG queued = 0;  // jobs[0 .. queued) are filled in
    volatile LONG taken = 0;   // the next job a worker takes, counting the ends
    volatile LONG failed = 0;
    // One count per queued job, then one per worker to end it once every job is taken.
    HANDLE ready = nullptr;
    HANDLE workers[kMaxWorkers] = {};
    int workerCount = 0;
};

namespace {

DWORD WINAPI DecodeWorker(void* parameter) {
    auto* queue = static_cast<platform::DecodeQueue*>(parameter);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    JpegDecoding decoding;
    const bool decoder = SUCCEEDED(com) && BeginJpegDecoding(decoding);
    for (;;) {
        WaitForSingleObject(queue->ready, INFINITE);
        const LONG index = InterlockedIncrement(&queue->taken) - 1;
        if (index >= queue->queued) break;  // an end: every job has been taken
        Job& job = queue->jobs[index];
        // After a failure the load is lost: the rest are only freed.
        if (!queue->failed) {
            platform::Picture* picture =
                decoder ? DecodeJpegWith(decoding, job.data, job.size) : nullptr;
            if (picture)
                *job.slot = picture;
            else
                InterlockedExchange(&queue->failed, 1);
        }
        delete[] job.data;
        job.data = nullptr;
    }
    EndJpegDecoding(decoding);
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}

int CoreCount() {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const int cores = static_cast<int>(system.dwNumberOfProcessors);
    return cores < 1 ? 1 : cores > kMaxWorkers ? kMaxWorkers : cores;
}

// Ends the workers once they have taken every job, and frees the queue.
bool Finish(platform::DecodeQueue* queue) {
    if (queue->workerCount > 0) ReleaseSemaphore(queue->ready, queue->workerCount, nullptr);
    for (int i = 0; i < queue->workerCount; ++i) {
        WaitForSingleObject(queue->workers[i], INFINITE);
        CloseHandle(queue->workers[i]);
    }
    if (queue->ready) CloseHandle(queue->ready);
    const bool decoded = queue->failed == 0;
    delete queue;
    return decoded;
}

}  // namespace

namespace platform {

DecodeQueue* BeginDecodes(std::int32_t frameCount) {
    if (frameCount < 1 || frameCount > payload::kMaxFrameCount) return nullptr;
    auto* queue = new (std::nothrow_t{}) DecodeQueue;
    if (!queue) return nullptr;
    queue->ready = CreateSemaphoreW(nullptr, 0, 0x7FFFFFFF, nullptr);
    const int cores = CoreCount();
    const int wanted = frameCount < cores ? frameCount : cores;
    while (queue->ready && queue->workerCount < wanted) {
        HANDLE worker = CreateThread(nullptr, 0, DecodeWorker, queue, 0, nullptr);
        if (!worker) break;
        queue->workers[queue->workerCount++] = worker;
    }
    if (queue->workerCount == 0) {
        Finish(queue);
        return nullptr;
    }
    return queue;
}

// The workers decode the bytes; where they were in the file does not matter here.
bool QueueDecode(DecodeQueue* queue, Picture** slot, std::uint64_t,
                 std::unique_ptr<std::uint8_t[]> data, std::size_t size) {
    if (queue->failed || queue->queued >= payload::kMaxFrameCount) return false;
    queue->jobs[queue->queued] = Job{slot, data.release(), size};
    InterlockedIncrement(&queue->queued);
    ReleaseSemaphore(queue->ready, 1, nullptr);
    return true;
}

bool FinishDecodes(DecodeQueue* queue) { return queue && Finish(queue); }

// One frame outside a load (the dialog's banner), through a queue of its own.
Picture* DecodeJpeg(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return nullptr;
    std::unique_ptr<std::uint8_t[]> copy(new (std::nothrow_t{}) std::uint8_t[size]);
    DecodeQueue* queue = copy ? BeginDecodes(1) : nullptr;
    if (!queue) return nullptr;
    CopyMemory(copy.get(), data, size);
    Picture* picture = nullptr;
    (void)QueueDecode(queue, &picture, 0, std::move(copy), size);  // a fresh queue takes it
    return FinishDecodes(queue) ? picture : nullptr;
}

}  // namespace platform
