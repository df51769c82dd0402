/*
 * Exercises the music and sound managers with generated WAV clips and checks which sources play,
 * which clip they hold and what volume they have. Set-up installs a small audio table, builds a
 * driver object with three named sources, initializes the static manager and adds its tick to the
 * frame hooks. A request for a clip that is not yet held loads over later frames, so tests wait
 * with FrameUntil for a start and step a fixed number of frames where silence is expected. The
 * manager's switches and limits are static, so tear-down has to put them back before the next
 * test.
 */
#include "engine/audio/Mixer.h"
#include "kernel/data/tables/AudioSOConfig.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/media/audio/BackgroundMusicManager.h"
#include "kernel/media/effects/SimpleEffectManager.h"
#include "tests/kernel/media/MediaTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// Mono at 24 kHz.
std::string Wav(std::uint32_t sampleCount)
{
    // The four bytes are copied in memory order, so the header fields come out little-endian, as
    // RIFF wants them, on a little-endian host.
    const auto word = [](std::uint32_t value) { return std::string(reinterpret_cast<char*>(&value), 4); };
    // Two words pack a pair of 16-bit fields each: 0x10001 is PCM format 1 with one channel,
    // 0x100002 is a block of 2 bytes with 16 bits a sample. A call with 2400 samples gives 4800
    // data bytes, a RIFF size of 4836 and a playing time of 0.1 s.
    std::string file = "RIFF" + word(36 + 2 * sampleCount) + "WAVEfmt " + word(16) + word(0x10001) +
                       word(24000) + word(48000) + word(0x100002) + "data" + word(2 * sampleCount);
    // Taking two of the word's four bytes keeps one 16-bit sample per pass, which matches the data
    // size written above.
    for (std::uint32_t sample = 0; sample < sampleCount; ++sample)
        file += word(0x1000).substr(0, 2);
    return file;
}

class AudioTest : public MediaTest
{
protected:
    void SetUp() override
    {
        // The mix moves on only when asked, so that no voice ends by itself while a test looks at it.
        Mixer::SetDriven(true);
        // Id 9 has a row but no content behind its key, which gives the missing-clip test its
        // failure. A and B hold 24000 samples, one second each, while the click ends after 0.1 s.
        Install(TestTables()
                    .Table<AudioSOConfig>(R"([{"id": 1001, "assetKey": "Click.wav"},
                        {"id": 5, "assetKey": "A.wav"}, {"id": 6, "assetKey": "B.wav"}, {"id": 9, "assetKey": "Gone.wav"}])")
                    .Add("Click.wav", Wav(2400))
                    .Add("A.wav", Wav(24000), "a")
                    .Add("B.wav", Wav(24000), "b"));
        // These objects must exist before Initialize: the last test shows that the manager has no
        // sound source after an Initialize without them.
        const Ref<SceneObject> driver = SceneObject::Create("Driver");
        for (const char* name : {"MusicSource", "SoundSource", "AvatarSource"})
            SceneObject::Create(name, &driver->GetTransform())->AddComponent<AudioSource>()->playOnEnable =
                false;
        DataSOManager::Get<AudioSOConfig>();
        AudioManager::Initialize();
        Ticks().push_back(&AudioManager::Tick);
    }

    void TearDown() override
    {
        // A load that a test left behind shares its operation with these, which wait for it.
        for (const char* clip : {"Click.wav", "A.wav", "B.wav"})
        {
            // The handle lives for one pass and is released in it, so these loads leave no claim
            // of their own on the clip.
            AssetHandle<AudioClip> handle;
            AddressManager::LoadAssetSync<AudioClip>(clip, handle);
            handle.Release();
        }
        // Exit comes after the loads above, so no load is still under way when the manager goes
        // down.
        AudioManager::Exit();
        // The switches and the overlap limit outlast the exit; a new app starts with music, sound and five.
        AudioManager::MusicOn();
        AudioManager::SoundOn();
        AudioManager::RegisterSoundLimit(5);
        Mixer::SetDriven(false);
        Ticks().clear();
        MediaTest::TearDown();
    }

    // Returns the extra sources in the order of their numbers, so index 0 is SoundAS0. The objects
    // must already exist, because the result of Find is used without a check; call it after the
    // frame in which the register creates them.
    static std::vector<Ref<AudioSource>> Extras()
    {
        std::vector<Ref<AudioSource>> sources;
        for (const char* name : {"SoundAS0", "SoundAS1", "SoundAS2"})
            sources.push_back(SceneObject::Find(name)->GetComponent<AudioSource>());
        return sources;
    }

    static int Playing(const std::vector<Ref<AudioSource>>& sources)
    {
        return static_cast<int>(
            std::ranges::count_if(sources, [](const auto& source) { return source->IsPlaying(); }));
    }
};

TEST_F(AudioTest, ClickSoundsOverlapUpToTheLimitAndTakeTheExtraSourcesInTurn)
{
    const Ref<SoundAudioSourceRegister> extras =
        SceneObject::Create("Sounds")->AddComponent<SoundAudioSourceRegister>();
    // The count is set before the first frame, and the sources SoundAS0 to SoundAS2 are looked up
    // after it.
    extras->m_Number = 3;
    Frame();
    const std::vector<Ref<AudioSource>> sources = Extras();

    SimpleEffectManager::UIValidClickSound();
    // The first click has to load its clip, so the count reaches 1 some frames later.
    ASSERT_TRUE(FrameUntil([] { return AudioManager::GetSoundSameCount(1001) == 1; }));
    EXPECT_TRUE(sources[0]->IsPlaying());
    EXPECT_EQ(Playing(sources), 1) << "the ring starts with SoundAS0";
    // Ten frames of 0.02 s pass 0.2 s, twice the clip's length.
    Frame(10, 0.02);
    EXPECT_EQ(AudioManager::GetSoundSameCount(1001), 0) << "the clip's 0.1 s have passed";
    AudioManager::SoundStop();

    // The clip is held by now, so the clicks count inside the call and no frame is needed. With
    // the limit at five the count still reaches six: a click is admitted while the count is at
    // most the limit, and the seventh, which finds six, is refused.
    for (int click = 0; click < 7; ++click)
        SimpleEffectManager::UIValidClickSound();
    EXPECT_EQ(AudioManager::GetSoundSameCount(1001), 6);
    // Six sounds share three sources, so the ring has gone round twice. The driver's own sound
    // source stays idle while extra sources are registered.
    EXPECT_EQ(Playing(sources), 3);
    EXPECT_FALSE(AudioManager::SoundSource()->IsPlaying());

    // One event reaches the extra sources, the driver's source, the settings and the stored file
    // within the call. The value 0.97 also snaps to 1 on the way.
    EventDispatcher::TriggerEvent(Events::AudioEvent::ChangeSoundVolume, 0.97f);
    for (const Ref<AudioSource>& source : sources)
        EXPECT_EQ(source->Volume(), 1.0f);
    EXPECT_EQ(AudioManager::SoundSource()->Volume(), 1.0f);
    EXPECT_EQ(SystemConfig::Setting().SoundVolume(), 1.0f);
    EXPECT_THAT(m_Home.Read("Cache/Config.xml"), testing::HasSubstr("<SoundVolume>1</SoundVolume>"));
}

TEST_F(AudioTest, VolumesSnapAtTheirEnds)
{
    // A value close to either end is stored as exactly 1 or 0, and one in the middle passes
    // unchanged. The source gets the snapped value, not the one that was set.
    const struct
    {
        float set, stored;
    } cases[] = {{0.97f, 1.0f}, {0.03f, 0.0f}, {0.5f, 0.5f}};
    for (const auto& [set, stored] : cases)
    {
        AudioManager::SetMusicVolume(set);
        EXPECT_EQ(AudioManager::MusicVolume(), stored) << set;
        EXPECT_EQ(AudioManager::MusicSource()->Volume(), stored) << set;
    }
}

TEST_F(AudioTest, ASecondRequestDuringTheLoadIsDroppedAndAClearedSoundStaysSilent)
{
    AudioManager::SoundPlay(1001);
    AudioManager::SoundPlay(1001);
    EXPECT_EQ(
        m_Console.Count("AudioManager the audio is requested to load several times during loading( 1001 => "
                        "Click.wav )"),
        1);
    // Clearing happens while the load is still running. The 30 frames give that load time to
    // complete, so a late start would show.
    AudioManager::ClearSound();
    Frame(30);
    EXPECT_FALSE(AudioManager::SoundSource()->IsPlaying());
    EXPECT_EQ(AudioManager::GetSoundSameCount(1001), 0);

    // A cleared id is not blocked: the next request for it plays.
    AudioManager::SoundPlay(1001);
    ASSERT_TRUE(FrameUntil([] { return AudioManager::SoundSource()->IsPlaying(); }));
}

TEST_F(AudioTest, OnlyTheCurrentMusicPlaysWhenTracksChangeDuringTheirLoads)
{
    const Ref<AudioSource> music = AudioManager::MusicSource();
    // All three requests are made before any frame runs, so the loads of A and B overlap and the
    // last request decides.
    AudioManager::MusicPlay(5);
    AudioManager::MusicPlay(6);
    AudioManager::MusicPlay(5);
    ASSERT_TRUE(FrameUntil([&] { return music->IsPlaying(); }));
    // The extra frames let B's load finish too; if its completion took over the source, the clip's
    // name would change.
    Frame(30);
    EXPECT_EQ(music->Clip()->Name(), "A");
    EXPECT_TRUE(music->Loops());

    AudioManager::MusicPlay(5);
    AudioManager::MusicStop();
    EXPECT_FALSE(music->IsPlaying());
    AudioManager::MusicPlay(5);
    EXPECT_TRUE(music->IsPlaying()) << "the held clip plays again at once";

    EventDispatcher::TriggerEvent(Events::AudioEvent::MusicOff);
    EXPECT_TRUE(music->IsMuted());
    // Clearing first drops the held clip, so the next request starts from nothing while music is
    // switched off.
    AudioManager::ClearMusic();
    AudioManager::MusicPlay(6);
    Frame(30);
    EXPECT_FALSE(music->IsPlaying()) << "music is off";
}

TEST_F(AudioTest, AMissingClipIsLoggedAndAnIdWithoutARowIsDroppedSilently)
{
    AudioManager::SoundPlay(77);
    Frame(5);
    EXPECT_TRUE(m_Console.Errors().empty());

    AudioManager::SoundPlay(9);
    ASSERT_TRUE(FrameUntil(
        [&] { return m_Console.Count("AudioManager load audio clip is null: 9 => Gone.wav") == 1; }));
    EXPECT_FALSE(AudioManager::SoundSource()->IsPlaying());
}

TEST_F(AudioTest, SceneMusicPlaysItsOwnListAndOnlyTheLatestTrack)
{
    const Ref<SceneObject> object = SceneObject::Create("Music");
    // The object stays inactive while its fields are filled, because the list is read when it
    // becomes active. Three entries with one repeated id give a count of 2.
    object->SetActive(false);
    const Ref<AudioSource> source = object->AddComponent<AudioSource>();
    source->playOnEnable = false;
    const Ref<BackgroundMusicManager> music = object->AddComponent<BackgroundMusicManager>();
    music->elements = {{.loop = true, .id = 7, .name = "calm", .audio = {"A.wav"}},
                       {.id = 7, .name = "again", .audio = {"B.wav"}},
                       {.id = 8, .name = "storm", .audio = {"B.wav"}}};
    object->SetActive(true);
    EXPECT_EQ(m_Console.Count("Duplicate music id: 7"), 1);
    EXPECT_EQ(m_Console.Count("Initialize background music data is complete: count=2 expect=3"), 1);
    EXPECT_EQ(BackgroundMusicManager::GetAudioSource(), source);

    // Track 7 is replaced before its clip arrives, so its completion must not reach the source.
    music->PlayMusic(7);
    music->PlayMusic(8);
    ASSERT_TRUE(FrameUntil([&] { return source->IsPlaying(); }));
    Frame(30);
    EXPECT_EQ(source->Clip()->Name(), "B") << "the clip of the replaced track was let go";
    // The entry for id 8 leaves loop at its default, unlike the first one for id 7.
    EXPECT_FALSE(source->Loops());
    EXPECT_EQ(music->CurrentID(), 8);

    source->Stop();
    music->PlayMusic(8);
    EXPECT_FALSE(source->IsPlaying()) << "the current id does not start again";
    music->RevertMusic(8);
    EXPECT_EQ(music->CurrentID(), 8) << "without a scene track the current one goes on";

    // The static access to the source has to become empty along with its object, or later callers
    // would hold a dead source.
    DestroyNow(object);
    EXPECT_FALSE(BackgroundMusicManager::GetAudioSource());
}

TEST_F(AudioTest, SimpleSoundsAndTheSceneTriggerPlayTheirIds)
{
    AssetHandle<AudioClip> handle;
    const Ref<AudioClip> clip = AddressManager::LoadAssetSync<AudioClip>("Click.wav", handle);
    const Ref<SceneObject> object = SceneObject::Create("Sounds");
    object->SetActive(false);
    const Ref<AudioSource> source = object->AddComponent<AudioSource>();
    // Entry 2 has no clip; playing it is a quiet no-op, while entry 1 starts inside the call
    // because its clip is already loaded.
    object->AddComponent<SimpleSoundManager>()->elements = {{.id = 1, .name = "click", .audio = clip},
                                                            {.id = 2}};
    object->SetActive(true);
    SimpleSoundManager::Instance()->PlaySound(2);
    EXPECT_FALSE(source->IsPlaying());
    SimpleSoundManager::Instance()->PlaySound(1);
    EXPECT_TRUE(source->IsPlaying());

    const Ref<SceneObject> trigger = SceneObject::Create("Trigger");
    trigger->SetActive(false);
    // The id is set while the object is inactive, since activation is what sends the music
    // request.
    trigger->AddComponent<BackgroundMusicTrigger>()->m_MusicID = 5;
    trigger->SetActive(true);
    ASSERT_TRUE(FrameUntil([] { return AudioManager::MusicSource()->IsPlaying(); }));
    // The handle is kept to the end because the simple sound entry uses the clip it holds.
    handle.Release();
}

TEST_F(AudioTest, WithoutTheDriverSourcesNothingPlays)
{
    // The manager leaves before its sources are destroyed and then starts again, so that it looks
    // for them anew and finds none. The calls after that must do nothing and log no error.
    AudioManager::Exit();
    DestroyNow(SceneObject::Find("Driver"));
    AudioManager::Initialize();
    EXPECT_FALSE(AudioManager::SoundSource());
    AudioManager::SoundPlay(1001);
    AudioManager::MusicPlay(5);
    AudioManager::SetSoundVolume(0.3f);
    Frame(10);
    EXPECT_EQ(AudioManager::GetSoundSameCount(1001), 0);
    EXPECT_TRUE(m_Console.Errors().empty());
}

} // namespace
} // namespace Orvane::Tests
