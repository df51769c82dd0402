/*
 * Decodes a video with FFmpeg on a thread of its own and hands the pictures over through a short
 * queue. `Run` makes a decoder, delivers its frames and, at the end of a pass, one without a
 * picture, then begins again from the start. `Deliver` blocks while the queue is full, and `Take`
 * makes room as the caller's time reaches the front frame. The mutex guards the queue, the size
 * and the failure, while the decoder is used by the worker alone. An error ends the thread and
 * leaves its text for `Failure`.
 */
#include "engine/render/VideoStream.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Orvane::Engine
{
namespace
{

// Pushing the fourth frame blocks the worker until `Take` has brought the queue down to three,
// which bounds the memory for decoded pictures.
constexpr std::size_t FramesAhead = 4;
constexpr int ReadBufferSize = 16 * 1024;
constexpr double FallbackFrameRate = 25.0;
constexpr const char* LocalProtocols = "file";
constexpr const char* RemoteProtocols = "http,https,tcp,tls,crypto";

struct Free
{
    // The library wants the address of a pointer, which it sets to null; the parameter, a copy,
    // serves for that.
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }

    void operator()(AVIOContext* reader) const
    {
        // `avio_context_free` leaves the buffer alone. It is read from the context because the
        // library may have replaced the one it was given.
        av_free(reader->buffer);
        avio_context_free(&reader);
    }
};

template <class T>
using Owned = std::unique_ptr<T, Free>;

// Passes on results that are not negative, such as a stream's index, and turns error codes into
// exceptions, which `Run` catches.
int Check(int result)
{
    if (result >= 0)
        return result;
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, reason, sizeof reason);
    throw std::runtime_error(reason);
}

/// Lets the library read a file that lies in memory.
class MemoryReader
{
public:
    // Keeps a view, so the file's bytes must outlive the reader.
    explicit MemoryReader(std::string_view file) : m_File(file) {}

    AVIOContext* Context() const { return m_Context.get(); }

private:
    static int Read(void* self, std::uint8_t* buffer, int size)
    {
        MemoryReader& reader = *static_cast<MemoryReader*>(self);
        // With 10 bytes left, a request for 16384 yields 10. At or beyond the end the count is 0
        // or less, which is reported as the end of the file.
        const std::int64_t count =
            std::min<std::int64_t>(size, std::ssize(reader.m_File) - reader.m_Position);
        if (count <= 0)
            return AVERROR_EOF;
        std::copy_n(reader.m_File.data() + reader.m_Position, count, buffer);
        reader.m_Position += count;
        return static_cast<int>(count);
    }

    static std::int64_t Seek(void* self, std::int64_t offset, int whence)
    {
        MemoryReader& reader = *static_cast<MemoryReader*>(self);
        // With this flag the library asks for the file's size and does not move.
        if (whence == AVSEEK_SIZE)
            return std::ssize(reader.m_File);
        if (whence != SEEK_SET || offset < 0)
            return AVERROR(EINVAL);
        // A position past the end is accepted; the next read then reports the end.
        return reader.m_Position = offset;
    }

    std::string_view m_File;
    std::int64_t m_Position = 0;
    // The context stores `this`, so a reader must stay where it was built; `Decoder` therefore
    // constructs it in place.
    Owned<AVIOContext> m_Context{avio_alloc_context(static_cast<std::uint8_t*>(av_malloc(ReadBufferSize)),
                                                    ReadBufferSize, 0, this, &Read, nullptr, &Seek)};
};

/// One pass through a video.
class Decoder
{
public:
    Decoder(const std::string& url, const VideoStream::File& file, std::stop_token stop)
        : m_Stop(std::move(stop))
    {
        if (file)
            m_Memory.emplace(*file);
        OpenContainer(url);
        OpenCodec();
    }

    // `EAGAIN` means that the decoder needs more packets before it can give a frame. At the end
    // the result has no picture, and its time is when the last picture's duration is over.
    VideoFrame Next()
    {
        int result = 0;
        while ((result = avcodec_receive_frame(m_Codec.get(), m_Frame.get())) == AVERROR(EAGAIN))
            Feed();
        if (result == AVERROR_EOF && !m_FirstStamp)
            throw std::runtime_error("it holds no whole frame");
        if (result == AVERROR_EOF)
            return {m_NextTime};
        Check(result);
        return {TakeTime(), Convert()};
    }

private:
    void OpenContainer(const std::string& url)
    {
        AVFormatContext* format = avformat_alloc_context();
        format->pb = m_Memory ? m_Memory->Context() : nullptr;
        // Lets a stop request break off blocking network access. The library keeps the address of
        // `m_Stop`, so a decoder must not be moved.
        format->interrupt_callback = {
            [](void* stop) { return int{static_cast<std::stop_token*>(stop)->stop_requested()}; }, &m_Stop};
        // A playlist from the network must not be able to name a local file.
        const bool isRemote = url.starts_with("http://") || url.starts_with("https://");
        // A copy, as the library frees the string together with the context.
        format->protocol_whitelist = av_strdup(isRemote ? RemoteProtocols : LocalProtocols);
        // On failure this call frees the context itself, so `m_Format` takes ownership only after
        // success.
        Check(avformat_open_input(&format, url.c_str(), nullptr, nullptr));
        m_Format.reset(format);
        Check(avformat_find_stream_info(format, nullptr));
    }

    void OpenCodec()
    {
        const AVCodec* codec = nullptr;
        const int index = Check(av_find_best_stream(m_Format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0));
        m_Stream = m_Format->streams[index];
        m_Codec.reset(avcodec_alloc_context3(codec));
        Check(avcodec_parameters_to_context(m_Codec.get(), m_Stream->codecpar));
        Check(avcodec_open2(m_Codec.get(), codec, nullptr));
    }

    void Feed()
    {
        // Lets go of the previous packet's data before the next is read into the same object.
        av_packet_unref(m_Packet.get());
        const int result = av_read_frame(m_Format.get(), m_Packet.get());
        if (result == AVERROR_EOF)
        {
            // A null packet starts draining: the decoder gives out the frames it has held back,
            // and then reports its end.
            Check(avcodec_send_packet(m_Codec.get(), nullptr));
            return;
        }
        Check(result);
        // Sound and other streams are skipped; the loop in `Next` simply calls again.
        if (m_Packet->stream_index != m_Stream->index)
            return;
        if (m_Packet->flags & AV_PKT_FLAG_CORRUPT)
            throw std::runtime_error("it is damaged or cut off");
        Check(avcodec_send_packet(m_Codec.get(), m_Packet.get()));
    }

    // Times count from the first frame. With a time base of 1/1000, stamps of 500 and 540 give 0
    // and 0.04; at 25 frames a second the next is expected at 0.08, and a frame without a stamp
    // gets that time.
    double TakeTime()
    {
        const std::int64_t ticks = m_Frame->best_effort_timestamp;
        const double stamp = ticks == AV_NOPTS_VALUE
                                 ? m_FirstStamp.value_or(0.0) + m_NextTime
                                 : static_cast<double>(ticks) * av_q2d(m_Stream->time_base);
        m_FirstStamp = m_FirstStamp.value_or(stamp);
        const double rate = av_q2d(av_guess_frame_rate(m_Format.get(), m_Stream, m_Frame.get()));
        const double time = stamp - *m_FirstStamp;
        m_NextTime = time + 1.0 / (rate > 0.0 ? rate : FallbackFrameRate);
        return time;
    }

    Picture Convert()
    {
        const int width = m_Frame->width;
        const int height = m_Frame->height;
        // The call either returns the old scaler or frees it and makes another, so ownership is
        // released to it first.
        m_Scaler.reset(sws_getCachedContext(m_Scaler.release(), width, height,
                                            static_cast<AVPixelFormat>(m_Frame->format), width, height,
                                            AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!m_Scaler)
            throw std::runtime_error("its pixel format is not supported");

        // The library writes past the end of a row, so it gets rows that it has padded itself.
        const Owned<AVFrame> converted(av_frame_alloc());
        Check(sws_scale_frame(m_Scaler.get(), converted.get(), m_Frame.get()));
        Picture picture{width, height};
        picture.pixels.reserve(std::size_t{Picture::mc_Channels} * width * height);
        // Decoded rows run from the top, but a `Texture` starts at the bottom, so the last row
        // goes first. Copying by row also leaves out the padding that `linesize` includes.
        for (std::ptrdiff_t y = height - 1; y >= 0; --y)
        {
            const std::uint8_t* row = converted->data[0] + y * std::ptrdiff_t{converted->linesize[0]};
            picture.pixels.insert(picture.pixels.end(), row,
                                  row + std::ptrdiff_t{width} * Picture::mc_Channels);
        }
        return picture;
    }

    std::stop_token m_Stop;
    // Declared before `m_Format`, so that it is destroyed after the context that reads through it.
    std::optional<MemoryReader> m_Memory;
    Owned<AVFormatContext> m_Format;
    Owned<AVCodecContext> m_Codec;
    Owned<AVPacket> m_Packet{av_packet_alloc()};
    Owned<AVFrame> m_Frame{av_frame_alloc()};
    Owned<SwsContext> m_Scaler;
    AVStream* m_Stream = nullptr;
    std::optional<double> m_FirstStamp;
    double m_NextTime = 0.0;
};

} // namespace

VideoStream::VideoStream(std::string url, File file)
{
    // A static's initialiser runs once, however many streams are made.
    [[maybe_unused]] static const bool silenced = (av_log_set_level(AV_LOG_QUIET), true);
    // The closure owns the address and the file, so both last as long as the thread's work.
    m_Thread = std::jthread([this, url = std::move(url),
                             file = std::move(file)](const std::stop_token& stop) { Run(stop, url, file); });
}

std::optional<std::pair<int, int>> VideoStream::Size() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Size;
}

std::optional<std::string> VideoStream::Failure() const
{
    const std::lock_guard lock(m_Mutex);
    // A failure is held back until the frames decoded before it have been taken.
    return m_Frames.empty() ? m_Failure : std::nullopt;
}

bool VideoStream::HasFrames() const
{
    const std::lock_guard lock(m_Mutex);
    return !m_Frames.empty();
}

std::optional<VideoFrame> VideoStream::Take(double time)
{
    const std::lock_guard lock(m_Mutex);
    if (m_Frames.empty() || m_Frames.front().time > time)
        return std::nullopt;
    VideoFrame frame = std::move(m_Frames.front());
    m_Frames.pop_front();
    m_Room.notify_one();
    return frame;
}

void VideoStream::Run(const std::stop_token& stop, const std::string& url, const File& file)
{
    try
    {
        std::optional<Decoder> decoder;
        while (!stop.stop_requested())
        {
            if (!decoder)
                decoder.emplace(url, file, stop);
            VideoFrame frame = decoder->Next();
            // The decoder is spent, so the next turn opens the video afresh. The following pass is
            // thus decoded ahead even if nobody asks for it.
            if (!frame.picture)
                decoder.reset();
            Deliver(stop, std::move(frame));
        }
    }
    catch (const std::exception& error)
    {
        const std::lock_guard lock(m_Mutex);
        m_Failure = error.what();
    }
}

void VideoStream::Deliver(std::stop_token stop, VideoFrame frame)
{
    std::unique_lock lock(m_Mutex);
    // A stream without pictures ends with its first frame, which carries none.
    if (!m_Size && frame.picture)
        m_Size = {frame.picture->width, frame.picture->height};
    m_Frames.push_back(std::move(frame));
    // A stop request also ends the wait, even with a full queue; otherwise joining the thread
    // would hang.
    m_Room.wait(lock, std::move(stop), [this] { return m_Frames.size() < FramesAhead; });
}

} // namespace Orvane::Engine
