/*
 * Sums the living voices into stereo float buffers, either from the sound device's callback or
 * when a caller runs Mix itself. A Voice joins the shared list in its constructor and leaves it in
 * its destructor, and one mutex guards the list as well as the settings and position of its
 * voices. Decode checks that a file is whole before SDL_mixer converts it to the format of the
 * open device, so the device is opened there as well as for a voice. SetDriven(true) must come
 * before that first use if the real device is to stay closed.
 */
#include "engine/audio/Mixer.h"

#include "engine/base/Console.h"
#include "engine/base/Immortal.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <fmt/format.h>
#include <mutex>
#include <stdexcept>

namespace Orvane::Engine
{
namespace
{

constexpr int ChannelCount = 2;
constexpr int DeviceBufferFrames = 1024;

struct State
{
    std::mutex mutex;
    std::vector<Voice*> voices;
    std::atomic<bool> audible = false;
    std::atomic<bool> driven = false;
    std::once_flag opened;
    // SDL picks its sample converters with the first conversion that it builds, and marks them picked before
    // it has stored them: a second thread that converts meanwhile finds none. The content threads therefore
    // decode one sound at a time.
    std::mutex decoding;
};

// Called by SDL on its audio thread. A buffer of 8192 bytes is 1024 frames of two 4-byte floats.
void FeedDevice(void*, Uint8* stream, int bytes)
{
    if (!Immortal<State>().driven)
        Mixer::Mix({reinterpret_cast<AudioFrame*>(stream), std::size_t(bytes) / sizeof(AudioFrame)});
}

bool TryOpenDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // The last argument allows no change of format, so SDL converts for the hardware and the
    // frames here stay 48000 Hz stereo floats.
    if (Mix_OpenAudioDevice(Mixer::mc_SampleRate, AUDIO_F32SYS, ChannelCount, DeviceBufferFrames, nullptr,
                            0) == 0)
        return true;
    // Undoes the initialisation above, so that a second attempt chooses its audio driver afresh.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

bool TryOpenSilentDevice()
{
    // Override priority makes the hint win over an SDL_AUDIODRIVER environment variable.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    return TryOpenDevice();
}

void CloseDevice()
{
    if (!SDL_WasInit(SDL_INIT_AUDIO))
        return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void OpenDevice()
{
    // Runs once for the whole process. A failure counts as that one run, so it is reported once
    // and not tried again.
    std::call_once(Immortal<State>().opened, [] {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
        const bool wantsDevice = !Immortal<State>().driven;
        if (!(wantsDevice && TryOpenDevice()) && !TryOpenSilentDevice())
        {
            Console::Error(fmt::format("Sound cannot be started: {}", SDL_GetError()));
            return;
        }
        Mix_HookMusic(FeedDevice, nullptr);
        std::atexit(CloseDevice);
    });
}

/// The decoder takes a cut-off stream for a short one, so walk the pages up to the one that ends the stream.
bool IsWholeOgg(std::string_view file)
{
    constexpr std::size_t HeaderSize = 27;
    constexpr std::size_t FlagsOffset = 5;
    constexpr int LastPageFlag = 4;

    while (file.size() >= HeaderSize && file.starts_with("OggS"))
    {
        // The header's last byte counts the segments, and the table after it holds one size byte
        // for each. Two segments of 255 and 10 bytes make a page of 27 + 2 + 265 = 294 bytes.
        const std::size_t segmentCount = std::uint8_t(file[HeaderSize - 1]);
        std::size_t pageSize = HeaderSize + segmentCount;
        for (const char segmentSize : file.substr(HeaderSize, segmentCount))
            pageSize += std::uint8_t(segmentSize);
        if (pageSize > file.size())
            return false;
        if (file[FlagsOffset] & LastPageFlag)
            return true;
        file.remove_prefix(pageSize);
    }
    return false;
}

/// The decoder makes room for what a chunk claims before it reads it, so every chunk must lie within the
/// file.
bool IsWholeWav(std::string_view file)
{
    constexpr std::size_t RiffHeaderSize = 12;
    constexpr std::size_t ChunkHeaderSize = 8;
    constexpr std::size_t SizeOffset = 4;
    if (file.size() < RiffHeaderSize)
        return false;
    file.remove_prefix(RiffHeaderSize);
    while (file.size() >= ChunkHeaderSize)
    {
        // The size is stored lowest byte first and is put together byte by byte, whatever the
        // machine's own order: 10 01 00 00 in hex is 272.
        std::uint32_t size = 0;
        for (std::size_t index = 0; index < sizeof size; ++index)
            size |= std::uint32_t{std::uint8_t(file[SizeOffset + index])} << (8 * index);
        // The loop condition guarantees at least 8 bytes, so the subtraction cannot wrap around.
        if (size > file.size() - ChunkHeaderSize)
            return false;
        // A chunk of an odd size is followed by a byte of padding.
        file.remove_prefix(std::min<std::size_t>(ChunkHeaderSize + size + size % 2, file.size()));
    }
    return true;
}

} // namespace

Voice::Voice(std::shared_ptr<const AudioSamples> samples, const VoiceSettings& settings)
    : m_Samples(std::move(samples)), m_Settings(settings)
{
    // Done before the lock is taken, so that the mutex the device callback needs is not held while
    // the device opens.
    OpenDevice();
    State& state = Immortal<State>();
    const std::lock_guard lock(state.mutex);
    state.voices.push_back(this);
}

Voice::~Voice()
{
    State& state = Immortal<State>();
    // Waits for a running Mix to finish with this voice; afterwards the list no longer holds its
    // address.
    const std::lock_guard lock(state.mutex);
    std::erase(state.voices, this);
}

void Voice::Change(const VoiceSettings& settings)
{
    // Mix holds the same mutex for a whole buffer, so new settings take effect between two buffers
    // and not within one.
    const std::lock_guard lock(Immortal<State>().mutex);
    m_Settings = settings;
}

bool Voice::HasEnded() const
{
    const std::lock_guard lock(Immortal<State>().mutex);
    // A looping voice with samples wraps before it gets here, so it does not end by itself.
    return m_Position >= double(m_Samples->size());
}

// Expects the caller to hold the mutex, as Mix does. It must not lock it again, because the mutex
// is not recursive.
void Voice::AddTo(std::span<AudioFrame> output)
{
    if (m_Settings.paused || !(m_Settings.pitch > 0.0f))
        return;

    const AudioSamples& samples = *m_Samples;
    const auto length = double(samples.size());
    for (AudioFrame& frame : output)
    {
        // This also catches an empty clip, before samples[0] is read or fmod divides by a length
        // of zero.
        if (!(m_Position < length))
            return;

        const auto index = std::size_t(m_Position);
        const AudioFrame& from = samples[index];
        // Position 2.25 gives three quarters of frame 2 and one quarter of frame 3. After the last
        // frame a loop blends into the first one, while a single run holds the last.
        const AudioFrame& to = index + 1 < samples.size() ? samples[index + 1]
                               : m_Settings.loop          ? samples[0]
                                                          : from;
        const auto share = float(m_Position - double(index));
        frame.left += std::lerp(from.left, to.left, share) * m_Settings.gain;
        frame.right += std::lerp(from.right, to.right, share) * m_Settings.gain;

        // The position is a double because a float cannot count single frames beyond 2^24, which
        // is under six minutes at 48000 Hz.
        m_Position += double(m_Settings.pitch);
        if (m_Settings.loop && m_Position >= length)
            m_Position = std::fmod(m_Position, length);
    }
}

AudioSamples Mixer::Decode(std::string_view file)
{
    const bool isOgg = file.starts_with("OggS");
    // SDL_RWFromConstMem takes the size as an int, hence the upper bound.
    if ((!isOgg && !file.starts_with("RIFF")) || file.size() > INT_MAX)
        throw std::runtime_error("not an Ogg or WAV sound");
    if (isOgg ? !IsWholeOgg(file) : !IsWholeWav(file))
        throw std::runtime_error("the sound is cut off");

    OpenDevice();
    const std::scoped_lock turn(Immortal<State>().decoding);
    const std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)> chunk(
        Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data(), int(file.size())), SDL_TRUE), Mix_FreeChunk);
    if (!chunk)
        throw std::runtime_error(fmt::format("the sound cannot be decoded: {}", SDL_GetError()));

    // The chunk is already in the device's format, so its bytes can be read as frames. They are
    // copied out before the chunk is freed.
    const auto* frames = reinterpret_cast<const AudioFrame*>(chunk->abuf);
    return {frames, frames + chunk->alen / sizeof(AudioFrame)};
}

void Mixer::SetAudible(bool audible)
{
    Immortal<State>().audible = audible;
}

bool Mixer::IsAudible()
{
    return Immortal<State>().audible;
}

void Mixer::SetDriven(bool driven)
{
    Immortal<State>().driven = driven;
}

void Mixer::Mix(std::span<AudioFrame> output)
{
    State& state = Immortal<State>();
    std::ranges::fill(output, AudioFrame{});
    {
        const std::lock_guard lock(state.mutex);
        for (Voice* voice : state.voices)
            voice->AddTo(output);
    }

    // Read once, so a whole buffer is either audible or not. A sum of 1.5 is cut to 1; a limit of
    // 0 silences the output after the voices have moved on.
    const float limit = state.audible ? 1.0f : 0.0f;
    for (AudioFrame& frame : output)
        frame = {std::clamp(frame.left, -limit, limit), std::clamp(frame.right, -limit, limit)};
}

} // namespace Orvane::Engine
