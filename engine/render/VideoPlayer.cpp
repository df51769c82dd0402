/*
 * Drives a background video stream by its own clock and copies the picture that is due into the
 * render target. A stream exists from `Prepare` until `Stop`; its size arrives with the first
 * picture, and until then the clock stands still. An update looks for a failure first, then takes
 * the size and advances while playing.
 */
#include "engine/render/VideoPlayer.h"

#include "engine/base/Console.h"
#include "engine/render/VideoStream.h"
#include "engine/scene/FrameTime.h"

namespace Orvane::Engine
{

VideoPlayer::VideoPlayer() = default;
// Defined here, where `VideoStream` is a complete type, as its `unique_ptr` requires.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetUrl(std::string url)
{
    Stop();
    m_Url = std::move(url);
    m_Clip = nullptr;
}

void VideoPlayer::SetClip(Ref<VideoClip> clip)
{
    // Stops the player and empties the address, so that one source at most is set.
    SetUrl({});
    m_Clip = clip;
}

void VideoPlayer::Prepare()
{
    if (m_Stream)
        return;
    m_HasFailed = false;
    m_Stream =
        m_Clip ? std::make_unique<VideoStream>("", m_Clip->File()) : std::make_unique<VideoStream>(m_Url);
}

void VideoPlayer::Play()
{
    Prepare();
    m_State = State::Playing;
}

void VideoPlayer::Pause()
{
    Prepare();
    m_State = State::Paused;
}

void VideoPlayer::Stop()
{
    m_Stream.reset();
    m_Size.reset();
    m_State = State::Stopped;
    m_Time = 0.0;
}

void VideoPlayer::OnStart()
{
    if (playOnStart && (m_Clip || !m_Url.empty()))
        Play();
}

void VideoPlayer::OnUpdate()
{
    if (!m_Stream)
        return;
    if (const std::optional<std::string> failure = m_Stream->Failure())
    {
        Stop();
        m_HasFailed = true;
        // The query of an address may hold an access token.
        const std::string name = m_Clip ? m_Clip->Name() : m_Url.substr(0, m_Url.find('?'));
        return Console::Error(fmt::format("The video \"{}\" cannot be played: {}", name, *failure));
    }

    m_Size = m_Stream->Size();
    if (IsPrepared() && IsPlaying())
        Advance();
}

void VideoPlayer::OnDestroy()
{
    Stop();
    Destroy(m_Frame);
}

void VideoPlayer::Advance()
{
    std::optional<Picture> latest;
    for (;;)
    {
        // Takes all frames that are due and keeps the last: at 0.1 seconds, frames for 0.04 and
        // 0.08 are taken and the second is shown.
        std::optional<VideoFrame> frame = m_Stream->Take(m_Time);
        if (!frame)
            break;
        if (!frame->picture)
        {
            // A frame without a picture ends the pass. The stream's next pass counts from 0 again,
            // and so must the clock.
            m_Time = 0.0;
            m_State = looping ? State::Playing : State::Stopped;
            break;
        }
        latest = std::move(frame->picture);
    }
    // The clock waits for a decoder that has run dry, so that a stall loses no part of the video.
    if (IsPlaying() && m_Stream->HasFrames())
        m_Time += FrameTime::UnscaledDelta();
    if (latest)
        Show(std::move(*latest));
}

void VideoPlayer::Show(Picture picture)
{
    if (!target || !Gpu::IsAvailable())
        return;
    if (!m_Frame)
    {
        m_Frame = Asset::Create<Texture>();
        m_Frame->SetWrap(WrapMode::Clamp);
    }
    m_Frame->Load(std::move(picture));
    target->CopyFrom(*m_Frame);
}

} // namespace Orvane::Engine
