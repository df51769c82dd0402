#pragma once

#include "engine/render/Picture.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Orvane::Engine
{

struct VideoFrame
{
    /// Seconds from the start of the video.
    double time = 0.0;
    /// Absent in the mark that follows the last frame.
    std::optional<Picture> picture;
};

/// Decodes the pictures of a video on a thread of its own, a few ahead of their use. After the last frame
/// comes an end mark, and then the video again.
class VideoStream
{
public:
    using File = std::shared_ptr<const std::string>;

    /// Reads `file` if there is one, and else what `url` names: a path, or a file, http or https address.
    explicit VideoStream(std::string url, File file = {});

    /// The width and height, once the first frame is there.
    std::optional<std::pair<int, int>> Size() const;

    /// Why decoding has stopped, if it has and every good frame was taken.
    std::optional<std::string> Failure() const;

    bool HasFrames() const;

    /// The next frame, if it is decoded and due at `time`.
    std::optional<VideoFrame> Take(double time);

private:
    void Run(const std::stop_token& stop, const std::string& url, const File& file);
    void Deliver(std::stop_token stop, VideoFrame frame);

    mutable std::mutex m_Mutex;
    std::condition_variable_any m_Room;
    std::deque<VideoFrame> m_Frames;
    std::optional<std::pair<int, int>> m_Size;
    std::optional<std::string> m_Failure;
    std::jthread m_Thread;
};

} // namespace Orvane::Engine
