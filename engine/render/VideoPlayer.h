#pragma once

#include "engine/render/RenderTarget.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{

class VideoStream;

/// A video file that came as content.
class VideoClip final : public Asset
{
public:
    explicit VideoClip(std::shared_ptr<const std::string> file) : m_File(std::move(file)) {}

    const std::shared_ptr<const std::string>& File() const { return m_File; }

private:
    std::shared_ptr<const std::string> m_File;

    ORVANE_TYPE(VideoClip, Asset)
};

/// Plays the pictures of a video into a render target, on unscaled time, skipping those that come too late.
/// It plays no sound. A video that cannot be read is reported with an error, and the player stops.
class VideoPlayer final : public Component
{
public:
    Ref<RenderTarget> target;
    bool looping = false;
    bool playOnStart = true;

    VideoPlayer();
    ~VideoPlayer() override;

    /// A path, or a file, http or https address. Choosing a video stops the one before.
    const std::string& Url() const { return m_Url; }
    void SetUrl(std::string url);
    void SetClip(Ref<VideoClip> clip);

    /// Starts opening the video in the background. Playing does so too.
    void Prepare();
    bool IsPrepared() const { return m_Size.has_value(); }
    /// Until the next attempt.
    bool HasFailed() const { return m_HasFailed; }

    /// 0 until the video is prepared.
    int Width() const { return m_Size ? m_Size->first : 0; }
    int Height() const { return m_Size ? m_Size->second : 0; }

    void Play();
    void Pause();
    /// Closes the video.
    void Stop();
    bool IsPlaying() const { return m_State == State::Playing; }
    bool IsPaused() const { return m_State == State::Paused; }

private:
    enum class State
    {
        Stopped,
        Playing,
        Paused,
    };

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override;
    void Advance();
    void Show(Picture picture);

    std::string m_Url;
    Ref<VideoClip> m_Clip;
    std::unique_ptr<VideoStream> m_Stream;
    std::optional<std::pair<int, int>> m_Size;
    Ref<Texture> m_Frame;
    State m_State = State::Stopped;
    double m_Time = 0.0;
    bool m_HasFailed = false;

    ORVANE_TYPE(VideoPlayer, Component, target, looping, playOnStart, m_Url, m_Clip)
};

} // namespace Orvane::Engine
