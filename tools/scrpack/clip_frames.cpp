// Clips and animated PNGs through FFmpeg's libraries: a clip sampled at the rate asked from its
// start to its end, the frame on screen at each moment; an animated PNG frame by frame, each
// with its own delay.
#include "tools/scrpack/frame_making.h"

#ifdef LUMENWEAVE_WITH_CONVERTERS

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <memory>

#include "tools/scrpack/tool_files.h"

namespace scrpack {

namespace {

// Turns an FFmpeg error code into its message for ToolError texts.
std::string Reason(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

// Owns the FFmpeg state of one open clip. frame and packet are allocated on construction and the
// rest by Open and Encode; the destructor frees whichever were set, and each free call accepts a
// null.
struct Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // Index of the video stream chosen by Open, -1 until then.
    int stream = -1;
    ~Decoder() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

// Opens the file, reads its stream information, picks the best video stream and opens a decoder
// for it. The first failure throws a ToolError that names the file.
void Open(Decoder& d, const std::filesystem::path& path, const std::string& name) {
    if (int e = avformat_open_input(&d.format, path.string().c_str(), nullptr, nullptr); e < 0)
        throw ToolError(name + ": cannot open it as a clip: " + Reason(e));
    if (int e = avformat_find_stream_info(d.format, nullptr); e < 0)
        throw ToolError(name + ": cannot read the clip: " + Reason(e));
    const AVCodec* codec = nullptr;
    d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d.stream < 0 || !codec) throw ToolError(name + ": has no video this tool decodes");
    d.codec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(d.codec, d.format->streams[d.stream]->codecpar);
    if (int e = avcodec_open2(d.codec, codec, nullptr); e < 0)
        throw ToolError(name + ": cannot decode its video: " + Reason(e));
}

// The next decoded frame, or false at the end of the clip.
bool Next(Decoder& d, const std::string& name) {
    // Asks for a frame first. EAGAIN means the decoder needs more packets, so one is read and fed
    // before asking again.
    for (;;) {
        const int got = avcodec_receive_frame(d.codec, d.frame);
        if (got == 0) return true;
        if (got == AVERROR_EOF) return false;
        if (got != AVERROR(EAGAIN)) throw ToolError(name + ": cannot decode: " + Reason(got));
        const int read = av_read_frame(d.format, d.packet);
        // At the end of the file, the null packet puts the decoder into draining mode. Receive
        // then gives the frames it still holds and finally AVERROR_EOF, which ends the loop.
        if (read < 0) {
            avcodec_send_packet(d.codec, nullptr);  // drains what the decoder still holds
            continue;
        }
        // Packets of other streams, such as audio, never reach the decoder.
        if (d.packet->stream_index == d.stream) avcodec_send_packet(d.codec, d.packet);
        av_packet_unref(d.packet);
    }
}

// Converts a time in the stream's time base to seconds: 3003 at 1/90000 gives about 0.0334 s, and
// an unknown time counts as 0.
double Seconds(const Decoder& d, std::int64_t time) {
    return time == AV_NOPTS_VALUE ? 0 : time * av_q2d(d.format->streams[d.stream]->time_base);
}

// A decoded frame as a frame of the saver.
std::vector<std::uint8_t> Encode(Decoder& d, const AVFrame* frame, const std::string& name,
                                 const MakeOptions& o) {
    // Converts to packed RGB24 at the same size, reusing the cached scaler while the frame's size
    // and format stay the same.
    const int w = frame->width, h = frame->height;
    d.scaler = sws_getCachedContext(d.scaler, w, h, AVPixelFormat(frame->format), w, h,
                                    AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!d.scaler) throw ToolError(name + ": cannot convert its pixels");
    std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3);
    std::uint8_t* planes[4] = {rgb.data()};
    // Rows are exactly w * 3 bytes with no padding, matching how rgb was sized.
    int strides[4] = {w * 3};
    sws_scale(d.scaler, frame->data, frame->linesize, 0, h, planes, strides);
    return EncodeRgb(rgb.data(), w, h, name, o);
}

struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

}  // namespace

std::vector<MadeFrame> ClipFrames(const std::filesystem::path& path, const std::string& name,
                                  bool animation, const MakeOptions& o,
                                  const FrameProgress& progress) {
    // Silences FFmpeg's own console output; failures reach the caller as ToolErrors.
    av_log_set_level(AV_LOG_QUIET);
    Decoder d;
    Open(d, path, name);
    std::vector<MadeFrame> frames;
    if (animation) {  // every frame, with its own delay
        while (Next(d, name)) {
            // The frame's duration in stream time becomes milliseconds, so 0.1 s becomes 100 ms
            // before TicksFromDelay.
            const double ms = Seconds(d, d.frame->pkt_duration) * 1000;
            frames.push_back({Encode(d, d.frame, name, o),
                              o.oneTickEach ? std::uint16_t(0) : TicksFromDelay(ms)});
        }
        if (frames.empty()) throw ToolError(name + ": holds no frames");
        return frames;
    }

    // The container's duration is in AV_TIME_BASE units. An unknown or zero duration counts as 0,
    // so without clipEnd the range is empty and refused below.
    const double length = d.format->duration > 0 ? d.format->duration / double(AV_TIME_BASE) : 0;
    const double end = o.clipEnd ? *o.clipEnd : length;
    if (o.clipStart < 0 || end <= o.clipStart)
        throw ToolError(name + ": the clip's part from " + std::to_string(o.clipStart) + " s to " +
                        std::to_string(end) + " s is empty (the clip lasts " +
                        std::to_string(length) + " s)");
    // One frame per moment, so 0 s to 2 s at rate 10 gives exactly 20. The small epsilon keeps
    // floating-point error from rounding that up to 21.
    const auto wanted = static_cast<std::size_t>(std::ceil((end - o.clipStart) * o.rate - 1e-9));
    // A backward seek lands on a frame at or before clipStart, and the loop below passes over any
    // frames before it.
    if (o.clipStart > 0)
        av_seek_frame(d.format, -1, std::int64_t(o.clipStart * AV_TIME_BASE), AVSEEK_FLAG_BACKWARD);

    // Each moment start + k / rate shows the last frame that began at or before it; past the
    // last frame, the clip ends on it. A frame is encoded once, however many moments show it.
    std::unique_ptr<AVFrame, FrameDeleter> held(av_frame_alloc());
    bool holding = false, encoded = false;
    std::vector<std::uint8_t> heldJpeg;
    bool more = Next(d, name);
    // For example, take frames starting at 0, 0.4 and 0.9 s in a clip of 1.2 s, read from 0 at
    // rate 2. wanted is 3, and the moments 0, 0.5 and 1.0 show the frames at 0, 0.4 and 0.9.
    while (frames.size() < wanted) {
        const double moment = o.clipStart + frames.size() / o.rate;
        // Takes the next decoded frame while nothing is held yet or while that frame begins at or
        // before this moment. The first frame is held even if it begins later.
        if (more && (!holding || Seconds(d, d.frame->best_effort_timestamp) <= moment + 1e-6)) {
            av_frame_unref(held.get());
            av_frame_move_ref(held.get(), d.frame);
            holding = true;
            encoded = false;
            more = Next(d, name);
            continue;
        }
        // Stops when nothing was decoded, or when the frames ran out and this moment is at or past
        // the clip's length.
        if (!holding || (!more && moment >= length)) break;
        if (!encoded) {
            heldJpeg = Encode(d, held.get(), name, o);
            encoded = true;
        }
        // Copies the held frame's JPEG bytes with 0 ticks, as oneTickEach gives for animations.
        frames.push_back({heldJpeg, 0});
        if (progress) progress(frames.size(), wanted);
    }
    if (frames.empty())
        throw ToolError(name + ": has no frames from " + std::to_string(o.clipStart) + " s on");
    return frames;
}

}  // namespace scrpack

#else

#include "tools/scrpack/tool_files.h"

namespace scrpack {

// Without the converters compiled in, every clip or animation is refused with this message.
std::vector<MadeFrame> ClipFrames(const std::filesystem::path&, const std::string& name, bool,
                                  const MakeOptions&, const FrameProgress&) {
    throw ToolError(name + ": clips and animations need the page or the scrpack for Linux");
}

}  // namespace scrpack

#endif
