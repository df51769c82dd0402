/*
 * Imports or builds short sounds, plays them and checks the mixed samples, with no need to listen
 * to a device. Most tests switch the mixer to driven mode and pull frames with Hear(), so playback
 * moves only as far as they ask; one leaves it to run by itself with a driver that cannot be
 * opened. The last test starts this program again as a child to try the first decode of a fresh
 * process. The mixer and the driver variable belong to the whole process, so the fixture puts both
 * back.
 */
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetImporter.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SceneTest.h"
#include "tests/support/TemporaryFolder.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

namespace Orvane::Engine
{
namespace
{

using testing::ElementsAre;

/// Mono at 24 kHz, every sample at half of full scale.
std::string Wav(std::uint32_t sampleCount)
{
    // Copies the number's bytes as they lie in memory, which gives the little-endian fields of a
    // WAV file on a little-endian machine. Two 16-bit fields share one word: 0x10001 is PCM with
    // one channel, 0x100002 is 2 bytes a frame with 16 bits a sample.
    const auto word = [](std::uint32_t value) { return std::string(reinterpret_cast<char*>(&value), 4); };
    std::string file = "RIFF" + word(36 + 2 * sampleCount) + "WAVEfmt " + word(16) + word(0x10001) +
                       word(24000) + word(48000) + word(0x100002) + "data" + word(2 * sampleCount);
    // 0x4000 is 16384 of 32768, so each sample reads as 0.5; the first two bytes of the word hold
    // it.
    for (std::uint32_t sample = 0; sample < sampleCount; ++sample)
        file += word(0x4000).substr(0, 2);
    return file;
}

std::string Ogg()
{
    std::ifstream file(TONE_FILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

class AudioTest : public Tests::SceneTest
{
protected:
    /// The mixer runs by itself again, and the sound driver is the one the test found.
    ~AudioTest() override
    {
        Mixer::SetDriven(false);
        if (m_Driver)
            setenv("SDL_AUDIODRIVER", m_Driver->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

    // The path need not exist, as its name only selects the importer. Decoding returns a function
    // that then puts the finished objects into the context, the clip first.
    static Ref<AudioClip> Import(const std::string& path, std::string bytes)
    {
        ImportContext context(path, {});
        AssetImporters::For(path)->decode(std::move(bytes))(context);
        return context.Objects().at(0).As<AudioClip>();
    }

    // Adds a new source on each call, so sounds started earlier go on and are mixed with this one.
    Ref<AudioSource> Play(Ref<AudioClip> clip)
    {
        const Ref<AudioSource> source = m_Object->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->Play();
        return source;
    }

    // Mixes the next frames, which moves the playing sources on by that many, and returns only the
    // left channel.
    static std::vector<float> Hear(std::size_t count)
    {
        AudioSamples frames(count);
        Mixer::Mix(frames);
        std::vector<float> left;
        std::ranges::transform(frames, std::back_inserter(left), &AudioFrame::left);
        return left;
    }

    // Copied before a test changes the variable, because the pointer from getenv may not outlive a
    // setenv. An empty optional means it was not set at all, and the destructor then removes it.
    const std::optional<std::string> m_Driver = [] {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        return driver ? std::optional<std::string>(driver) : std::nullopt;
    }();
    Ref<SceneObject> m_Object = SceneObject::Create("Speaker");
    Ref<AudioListener> m_Listener = m_Object->AddComponent<AudioListener>();
};

TEST_F(AudioTest, APlayedClipIsInTheMixAtItsVolume)
{
    Mixer::SetDriven(true);
    const Ref<AudioClip> clip = Import("Beep.wav", Wav(24000));
    EXPECT_NEAR(clip->Length(), 1.0f, 0.01f);

    const Ref<AudioSource> source = Play(clip);
    source->SetVolume(0.4f);
    // The samples are 0.5, so a volume of 0.4 gives 0.2. The second source adds its full 0.5 to
    // make 0.7, and muting the first leaves 0.5.
    EXPECT_NEAR(Hear(1000).back(), 0.2f, 0.005f);
    Play(clip);
    EXPECT_NEAR(Hear(1000).back(), 0.7f, 0.005f);
    source->SetMuted(true);
    EXPECT_NEAR(Hear(1000).back(), 0.5f, 0.005f);
    m_Listener->SetEnabled(false);
    EXPECT_EQ(Hear(1000).back(), 0.0f);
}

TEST_F(AudioTest, PitchLoopAndPauseDecideWhatComesNext)
{
    Mixer::SetDriven(true);
    const Ref<AudioSource> source =
        Play(Asset::Create<AudioClip>(AudioSamples{{0.25f}, {0.5f}, {0.75f}, {1.0f}}));
    source->SetPitch(0.5f);
    // At half pitch the second frame falls midway between 0.25 and 0.5, and the position then
    // stands at the second sample.
    EXPECT_THAT(Hear(2), ElementsAre(0.25f, 0.375f));
    source->Pause();
    EXPECT_THAT(Hear(1), ElementsAre(0.0f));
    EXPECT_FALSE(source->IsPlaying());

    source->Resume();
    source->SetPitch(2.0f);
    source->SetLoops(true);
    // Double pitch reads samples 1 and 3, then wraps from 5 to 1, which leaves the position at 3.
    // Without the loop the last sample is heard once more, then silence.
    EXPECT_THAT(Hear(3), ElementsAre(0.5f, 1.0f, 0.5f));
    source->SetLoops(false);
    EXPECT_THAT(Hear(2), ElementsAre(1.0f, 0.0f));
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, ACutOffOrForeignFileIsRefused)
{
    EXPECT_NEAR(Import("Tone.ogg", Ogg())->Length(), 0.25f, 0.03f);
    // The cuts fall in the sample data, which is then shorter than its header says, inside the
    // header itself, and in the last bytes of the Ogg file.
    for (const std::string& bytes :
         {Wav(1000).substr(0, 900), Wav(1000).substr(0, 20), Ogg().substr(0, Ogg().size() - 9),
          std::string("not a sound"), std::string()})
        EXPECT_THROW(Import("Bad.ogg", bytes), std::runtime_error) << bytes.size() << " bytes";
}

TEST_F(AudioTest, WithoutADeviceAClipStillRunsToItsEnd)
{
    // Must come before Play(), which is what opens the device.
    setenv("SDL_AUDIODRIVER", "missing", 1);
    const Ref<AudioSource> source = Play(Import("Beep.wav", Wav(1000)));
    EXPECT_TRUE(StepUntil([&] { return !source->IsPlaying(); }));
}

/// Set in a process of this program that only decodes.
constexpr const char* mc_DecodingRound = "ORVANE_DECODING_ROUND";

TEST_F(AudioTest, TheFirstSoundsOfAProcessDecodeOnTwoThreadsAtOnce)
{
    // As the two content threads do. What a process decodes first differs from what comes later, so each
    // round is a new process of this program, whose threads start their first decode together.
    constexpr int Threads = 2;
    // The child's half of the test: the parent below sets this variable before it starts the same
    // test in a new process.
    if (std::getenv(mc_DecodingRound))
    {
        Mixer::SetDriven(true);
        // Playing opens the device, which would otherwise hold up one thread while the other opens it.
        Play(Asset::Create<AudioClip>(AudioSamples{{0.5f}}));
        const std::string file = Wav(2400);
        std::atomic<int> ready = 0;
        std::vector<std::string> errors(Threads);
        {
            // The threads are joined at the end of this block, so the errors are read only after
            // both are done. Each thread writes to its own string and needs no lock.
            std::vector<std::jthread> decoders;
            decoders.reserve(errors.size());
            for (std::string& error : errors)
            {
                decoders.emplace_back([&] {
                    // Spinning rather than sleeping, so that neither has to wake up first.
                    for (++ready; ready < Threads;)
                        std::this_thread::yield();
                    try
                    {
                        // 2400 samples at 24 kHz become 4800 at the mixer's rate. An exception
                        // that left the thread would end the process, so its text is carried out
                        // instead.
                        EXPECT_EQ(Mixer::Decode(file).size(), 4800u);
                    }
                    catch (const std::runtime_error& failure)
                    {
                        error = failure.what();
                    }
                });
            }
        }
        EXPECT_THAT(errors, testing::Each(""));
        return;
    }

    const Tests::TemporaryFolder folder;
    for (int round = 0; round < 20 && !HasFailure(); ++round)
    {
        // The child takes the variable over when it is started. It is removed right after, so this
        // process does not count as a round itself.
        setenv(mc_DecodingRound, "1", 1);
        Tests::ChildProcess decoding(
            {"/proc/self/exe", "--gtest_filter=AudioTest.TheFirstSoundsOfAProcessDecodeOnTwoThreadsAtOnce"},
            folder.Path("round.txt"));
        unsetenv(mc_DecodingRound);
        EXPECT_TRUE(decoding.Join()) << "round " << round << ":\n" << folder.Read("round.txt");
    }
}

} // namespace
} // namespace Orvane::Engine
