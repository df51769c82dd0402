/*
 * Checks the configuration classes against real files in a temporary home: switches, settings,
 * folders, client version, servers, channel, parameters and the installation id. A typical test
 * writes a built-in text or a cached copy, runs the reading call, and compares the values, the
 * file left behind and the console messages. The classes keep their state in statics, so a restart
 * is shown by running the earlier part in a child process that leaves only its files. Many cases
 * use damaged or partial input, where defaults must hold and the damage must be reported.
 */
#include "engine/base/Clock.h"
#include "engine/base/Text.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/core/config/ChannelConfig.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemParameter.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/events/EventDispatcher.h"
#include "tests/support/Damage.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

using testing::ElementsAre;
using testing::HasSubstr;

class ConfigTest : public KernelTest
{
protected:
    // Writes the text that ships with the application, as opposed to the copy under Cache that the
    // application itself saves.
    void BuildIn(const std::string& name, std::string_view text)
    {
        m_Content.Write("resources/Config/" + name + ".txt", text);
    }

    // The listener holds this fixture and adds to m_Raised each time the named event is raised.
    void CountEvents(std::string_view name)
    {
        EventDispatcher::Initialize();
        EventDispatcher::AddEventListener(name, Action<>([this] { ++m_Raised; }));
    }

    /// Runs before this process has used anything, so that the two share nothing but the files.
    static void RunEarlierProcess(void (*run)())
    {
        // The child exits with 0 if no expectation in it failed, and the parent checks that code.
        // std::_Exit ends it without running static destructors, so nothing but what run itself
        // wrote is left on disk. As run is a plain function pointer, a lambda passed here cannot
        // capture anything.
        EXPECT_EXIT((run(), std::_Exit(HasFailure())), testing::ExitedWithCode(0), "");
    }

    int m_Raised = 0;
};

TEST_F(ConfigTest, FirstRunWritesTheSwitchesAndTheSettings)
{
    BuildIn("SystemSwitch", "ReleaseMode:false\nLogMode:hidedebug\nUpgradeMode:online");
    EXPECT_TRUE(SystemConfig::Initialize());
    // No saved copy exists yet, so this counts as the first run, and the copy is written straight
    // away.
    EXPECT_TRUE(SystemSwitch::FirstGame());
    EXPECT_EQ(SystemConfig::ModeResFolder(), "");
    // The built-in text names three switches, but the copy has all six: the others come with their
    // defaults, with HybridMode on.
    EXPECT_EQ(m_Home.Read("Cache/SystemSwitch.txt"),
              "ReleaseMode:false\nLocalMode:false\nHybridMode:true\n"
              "AutoUpgradePack:false\nLogMode:hidedebug\nUpgradeMode:online");
    EXPECT_EQ(m_Home.Read("Cache/Config.xml"),
              "<root>\n<id>0</id>\n<FrameRate>60</FrameRate>\n<MaxEventCount>1000</MaxEventCount>\n"
              "<ResolutionWidth>1080</ResolutionWidth>\n<ResolutionHeight>1920</ResolutionHeight>\n"
              "<MusicVolume>0.2</MusicVolume>\n<SoundVolume>0.5</SoundVolume>\n</root>\n");
}

TEST_F(ConfigTest, SecondProcessSeesWhatTheFirstSaved)
{
    BuildIn("SystemSwitch", "ReleaseMode:false\nLogMode:hidedebug\nUpgradeMode:online");
    RunEarlierProcess([] {
        SystemConfig::Initialize();
        SystemSwitch::SwitchTest();
        SystemSwitch::SaveSwitch();
        // Comes after the save on purpose: LocalMode must be off again in the second process, as
        // SystemConfig's Exit does not save the switches.
        SystemSwitch::LocalOn();
        SystemConfig::Setting().SetMusicVolume(0.7f);
        SystemConfig::Exit();
    });

    SystemConfig::Initialize();
    EXPECT_FALSE(SystemSwitch::FirstGame());
    EXPECT_FALSE(SystemSwitch::LocalMode());
    // The saved copy decides the mode in force, while the original mode still comes from the
    // built-in text.
    EXPECT_EQ(SystemSwitch::GetUpgradeMode(), UpgradeMode::Test);
    EXPECT_EQ(SystemSwitch::GetOriginalUpgradeMode(), UpgradeMode::Online);
    EXPECT_EQ(SystemConfig::Setting().MusicVolume(), 0.7f);
}

TEST_F(ConfigTest, SwitchTextIsReadLeniently)
{
    // With no built-in text the original mode is Middle.
    EXPECT_EQ(SystemSwitch::GetOriginalUpgradeMode(), UpgradeMode::Middle);
    // Keys and values are read in any case and with spaces around them, and a line without a colon
    // is skipped. "HybridMode:" with no value turns the switch off, although its default is on.
    SystemSwitch::FillSwitch(
        "ReleaseMode:false\r\n  LOCALMODE: YeS \nnoise\nHybridMode:\nUpgradeMode:data\nUpgradeMode:staging");
    EXPECT_FALSE(SystemSwitch::ReleaseMode());
    EXPECT_TRUE(SystemSwitch::LocalMode());
    EXPECT_FALSE(SystemSwitch::HybridMode());
    EXPECT_TRUE(SystemSwitch::IsTestMode());
    // The text has no LogMode line, so this is the default.
    EXPECT_EQ(SystemSwitch::GetLogHideMode(), LogHideMode::Info);

    // Changes the log mode and writes the copy at once, without a separate save.
    SystemSwitch::HideNoErrorLog();
    EXPECT_THAT(m_Home.Read("Cache/SystemSwitch.txt"), HasSubstr("\nLogMode:hidewarning\n"));
    EXPECT_EQ(ConvertUpgradeMode(" Middle "), UpgradeMode::Middle);
    // A text or a number that matches no mode falls back to test, in both directions of the
    // conversion.
    EXPECT_EQ(ConvertUpgradeMode("15"), UpgradeMode::Test);
    EXPECT_EQ(ConvertUpgradeMode(UpgradeMode(3)), "test");
}

TEST_F(ConfigTest, FailedSaveIsNotAnnounced)
{
    // A file named Cache blocks the folder of that name, so nothing below it can be written. Each
    // of the three calls that follow logs one error, and no message claims a save.
    m_Home.Write("Cache", "a file in the folder's place");
    EXPECT_TRUE(SystemSwitch::FirstGame());
    ChannelConfig::SaveConfig(m_Home.Path("Cache/Channel.txt"));
    SystemParameter::Load();
    EXPECT_EQ(m_Console.Errors().size(), 3u);
    EXPECT_EQ(m_Console.Count(" save "), 0);
}

TEST_F(ConfigTest, DamagedFilesNeitherStopTheStartNorGetRewritten)
{
    LogManager::HideLog(LogHideMode::Error);
    // No built-in text exists here, and no damaged form of the switch text may be taken for online
    // mode.
    for (const std::string& text : DamagedForms("UpgradeMode:online"))
    {
        m_Home.Write("Cache/SystemSwitch.txt", text);
        SystemSwitch::Initialize();
        EXPECT_TRUE(SystemSwitch::IsTestMode()) << text;
    }
    for (const std::string& text : DamagedForms("<r><FrameRate>30</FrameRate></r>"))
    {
        m_Home.Write("Cache/Config.xml", text);
        SystemConfig::LoadConfig();
        // A form that no longer parses gives the default of 60. One with a changed digit still
        // parses, and 30 is then read as 90 or 39.
        EXPECT_THAT(SystemConfig::Setting().FrameRate(), testing::AnyOf(60, 90, 39)) << text;
        // A damaged file stays as it was found; an empty one is excepted from this check.
        EXPECT_TRUE(text.empty() || m_Home.Read("Cache/Config.xml") == text) << text;
    }
}

TEST_F(ConfigTest, ADamagedSwitchCopyFallsBackToTheBuiltInValuesAndIsNamedOnce)
{
    constexpr char builtIn[] = "ReleaseMode:true\nLocalMode:false\nHybridMode:true\nAutoUpgradePack:false\n"
                               "LogMode:hideinfo\nUpgradeMode:middle";
    BuildIn("SystemSwitch", builtIn);
    // Computed from the index, so the 600 bytes are the same on each run.
    std::string noise(600, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    // What is named: how many lines give no switch. A bool in any word that the reading takes is no damage,
    // though the save writes it back as "true" or "false".
    const struct
    {
        std::string copy;
        std::string saved;
        // The wording expected in the report; empty where the copy counts as undamaged.
        std::string named;
    } cases[] = {
        {noise, builtIn, "is damaged: "},
        {"LogMode:bogus\nUpgradeMode:test\nHybridMode:maybe",
         "ReleaseMode:true\nLocalMode:false\nHybridMode:true\nAutoUpgradePack:false\nLogMode:hideinfo\n"
         "UpgradeMode:test",
         "is damaged: 2 of its 3 lines"},
        {"LogMode:none\nUpgradeMode:onl",
         "ReleaseMode:true\nLocalMode:false\nHybridMode:true\n"
         "AutoUpgradePack:false\nLogMode:none\nUpgradeMode:middle",
         "is damaged: 1 of its 2 lines"},
        {"localmode: YES\r\n\nUpgradeMode:Online\n",
         "ReleaseMode:true\nLocalMode:true\nHybridMode:true\nAutoUpgradePack:false\nLogMode:hideinfo\n"
         "UpgradeMode:online",
         ""},
        {"HybridMode:no\nReleaseMode:0\nAutoUpgradePack:1\nLogMode:hidewarning",
         "ReleaseMode:false\nLocalMode:false\nHybridMode:false\nAutoUpgradePack:true\nLogMode:hidewarning\n"
         "UpgradeMode:middle",
         ""},
        {"HybridMode:yes\nReleaseMode:0\nLocalMode:sure\nAutoUpgradePack:1",
         "ReleaseMode:false\nLocalMode:false\nHybridMode:true\nAutoUpgradePack:true\nLogMode:hideinfo\n"
         "UpgradeMode:middle",
         "is damaged: 1 of its 4 lines give no switch, the first is line 3"},
        {"ReleaseMode:false\nLocalMode:TRUE\n  HybridMode:false \nUpgradeMode:data\nLogMode:HideInfo", "",
         ""},
    };
    for (const auto& [copy, given, named] : cases)
    {
        const std::string& saved = given.empty() ? "ReleaseMode:false\nLocalMode:true\nHybridMode:false\n"
                                                   "AutoUpgradePack:false\nLogMode:hideinfo\nUpgradeMode:data"
                                                 : given;
        // Cleared for each copy, so the counts below are for this one alone.
        m_Console.Clear();
        m_Home.Write("Cache/SystemSwitch.txt", copy);
        SystemSwitch::Initialize();
        // Exit writes the switches back, so the file then shows what Initialize made of the copy.
        SystemSwitch::Exit();
        EXPECT_EQ(m_Home.Read("Cache/SystemSwitch.txt"), saved) << copy;
        // Three counts together: the report has the file's path, it comes once in all, and it has
        // the expected wording.
        EXPECT_EQ(m_Console.Count(m_Home.Path("Cache/SystemSwitch.txt") + " ) is damaged"),
                  named.empty() ? 0 : 1)
            << copy;
        EXPECT_EQ(m_Console.Count("is damaged"), named.empty() ? 0 : 1) << copy;
        EXPECT_EQ(m_Console.Count(named.empty() ? "is damaged" : named), named.empty() ? 0 : 1) << copy;
    }
}

TEST_F(ConfigTest, ASettingsFileThatCannotBeReadIsNamedOnceAndWhatCameBeforeTheFaultStands)
{
    // The frozen time fixes both the name of the log file and the stamp on its lines, which are
    // compared further down.
    Clock::Freeze(DateTime(2025, 3, 4, 5, 6, 7, DateTimeKind::Local));
    SystemConfig::Initialize();
    SystemConfig::Setting().SetFrameRate(30);
    SystemConfig::Setting().SetSoundVolume(0.25f);
    SystemConfig::SaveConfig();
    const std::string intact = m_Home.Read("Cache/Config.xml");
    // The tag itself is 13 characters, so the cut falls two later, after "0." of the volume. The
    // file ends inside a number, with its tags left open.
    const std::string cut = intact.substr(0, intact.find("<SoundVolume>") + 15);
    m_Home.Write("Cache/Config.xml", cut);
    // Differs from both the default and the file's 30, so that the 60 below proves that the
    // settings were reset and not just left alone.
    SystemConfig::Setting().SetFrameRate(45);
    m_Console.Clear();

    SystemConfig::LoadConfig();
    EXPECT_EQ(SystemConfig::Setting().FrameRate(), 60)
        << "a text that cannot be parsed gives nothing of itself";
    EXPECT_EQ(SystemConfig::Setting().SoundVolume(), 0.5f);
    EXPECT_EQ(m_Home.Read("Cache/Config.xml"), cut) << "kept until the next save";
    ASSERT_EQ(m_Console.Errors().size(), 1u);
    EXPECT_THAT(m_Console.Errors()[0], HasSubstr("mismatch"));

    // It is an exception of the log, with its stack, under the file's name, and is hidden as exceptions are.
    LogManager::HideLog(LogHideMode::Error);
    SystemConfig::LoadConfig();
    // Closes the log so that its file can be read. The two loads leave two exception lines, the
    // second even with errors hidden, and none marked as an error.
    LogManager::Release();
    const std::vector<std::string> lines = SplitLines(m_Home.Read("Orvane/Logs/log_20250304_0506.txt"));
    EXPECT_EQ(std::ranges::count(lines, "2025-03-04 05:06:07[Except]XmlAddressParser cannot read " +
                                            m_Home.Path("Cache/Config.xml") + " in full"),
              2);
    EXPECT_EQ(std::ranges::count_if(
                  lines, [](const std::string& line) { return line.find("[Error]") != std::string::npos; }),
              0);
}

TEST_F(ConfigTest, SettingsPassThroughTheirSettersUpToTheFirstFault)
{
    // The root's name does not matter and the unknown Other is skipped. A frame rate of 0 is not
    // accepted and gives 60, 0.7 is taken, and then "x" for the id stops the reading, so the sound
    // volume after it keeps its default.
    m_Home.Write("Cache/Config.xml",
                 "<any><FrameRate>0</FrameRate><Other>1</Other><MusicVolume>0.7</MusicVolume>"
                 "<id>x</id><SoundVolume>1</SoundVolume></any>");
    SystemConfig::LoadConfig();
    EXPECT_EQ(SystemConfig::Setting().FrameRate(), 60);
    EXPECT_EQ(SystemConfig::Setting().MusicVolume(), 0.7f);
    EXPECT_EQ(SystemConfig::Setting().SoundVolume(), 0.5f);
    EXPECT_EQ(m_Console.Errors().size(), 1u);
}

TEST_F(ConfigTest, FoldersFollowThePlatformUntilTheyAreUsed)
{
    EXPECT_EQ(SystemConfig::GetApplicationPath(), m_Home.Path("Orvane/"));
    EXPECT_EQ(SystemConfig::GetCachePath(), m_Home.Path("Cache/"));
    EXPECT_EQ(SystemConfig::GetResourcePath(false), m_Home.Path("Data/NoBundle/Resources/"));

    // Initialize settles the folders for the platform set at that moment. Going back to Desktop
    // afterwards does not move them.
    Device::SetPlatform(Platform::Android);
    SystemConfig::Initialize();
    Device::SetPlatform(Platform::Desktop);
    EXPECT_EQ(SystemConfig::CacheFolder(), m_Home.Path("Persistent/Orvane/"));
    EXPECT_EQ(SystemConfig::LogsFolder(), SystemConfig::CacheFolder() + "Logs/");
    EXPECT_EQ(SystemConfig::ModeResFolder(), m_Home.Path("Persistent/Assets/Bundle/Resources/"));
    EXPECT_EQ(SystemConfig::LocalDLLPath(), m_Content.Path("streaming/dlls/"));
}

TEST_F(ConfigTest, VersionKeepsWhatParsesAndAlwaysRaisesItsEvent)
{
    CountEvents(Events::SystemEvent::RefreshVersion);
    // Two parts are too few: the version stays as it was, with a major of 1, yet the event is
    // still raised.
    ClientConfig::InitVersion("3.4");
    EXPECT_EQ(ClientConfig::Major(), 1);
    // A part that cannot be read becomes 0 while those around it are kept, so this gives 2, 0, 7.
    // The display version shows the raw text, fourth part included.
    ClientConfig::InitVersion("2.x.7.9");
    EXPECT_EQ(std::tuple(ClientConfig::Major(), ClientConfig::Minor(), ClientConfig::Patch()),
              std::tuple(2, 0, 7));
    EXPECT_EQ(m_Raised, 2);
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre("Could not parse client version '3.4' not enough version elements.",
                            "Could not parse minor part 'x' of version '2.x.7.9'"));
    EXPECT_EQ(ClientConfig::UIVersion(), "v_2.x.7.9");
    SystemSwitch::LocalOn();
    EXPECT_EQ(ClientConfig::UIVersion(), "loc_2.x.7.9");
}

TEST_F(ConfigTest, ServersAreNumberedByPosition)
{
    // Port 2 is not stored, as "x" is no number; 1 and 3 hold 80 and 0.
    ClientConfig::InitServerInfo({"old"}, {"80", "x", "0"});
    // New addresses replace the old ones, but an empty port list leaves the ports alone, which is
    // why the first URL still has 80. The empty second address is not stored, so numbers follow
    // position and c remains 3.
    ClientConfig::InitServerInfo({"a", "", "c"}, {});
    // A number that is taken keeps its address; the new one is refused with an error.
    ClientConfig::AddIP(1, "late");
    EXPECT_EQ(ClientConfig::GetURL(1, 1, "http://", "/x"), "http://a:80/x");
    // Port 0 is left out of the URL without a message. Port 2, which is missing, is left out too
    // but logs an error.
    EXPECT_EQ(ClientConfig::GetURL(3, 3), "c");
    EXPECT_EQ(ClientConfig::GetURL(3, 2), "c");
    EXPECT_EQ(ClientConfig::GetURL(2, 1, "http://"), "");
    // Server 0 gives an empty URL and, unlike the missing server 2, no error.
    EXPECT_EQ(ClientConfig::GetURL(0, 1), "");
    EXPECT_THAT(m_Console.Errors(), ElementsAre("ClientConfig '1' add duplicate ip: late",
                                                "ClientConfig cannot found the port number: 2",
                                                "ClientConfig cannot found the ip address: 2"));
}

TEST_F(ConfigTest, BuiltInTextsGiveTimestampChannelAndVersion)
{
    // The largest 64-bit value, with a line end after it, must be read without loss.
    BuildIn("ClientTimestamp", "18446744073709551615\r\n");
    // Huawei stands: it comes after Mi, and the third line starts with a space and is not taken.
    BuildIn("ChannelConfig", "CurrentChannel:Mi\nCurrentChannel:Huawei\r\n CurrentChannel:Oppo");
    BuildIn("ClientVersion", "1.0.0");
    EXPECT_EQ(ClientConfig::Timestamp(), UINT64_MAX);

    EXPECT_EQ(ChannelConfig::GetChannelControlTag(), "huawei_");
    // The two are joined so that one check shows both empty: the lower-case name is not
    // recognised, and Apple has no tag.
    EXPECT_EQ(ChannelConfig::ConvertControlTag("huawei") + ChannelConfig::ConvertControlTag("Apple"), "");
    // An empty name does not replace the channel, so Huawei is what gets saved.
    ChannelConfig::SetCurrentChannel("");
    ChannelConfig::SaveResources();
    EXPECT_EQ(m_Home.Read("Data/NoBundle/Resources/Config/ChannelConfig.txt"), "CurrentChannel:Huawei");

    EXPECT_EQ(ResourceManager::FindCacheOrResourcesConfigFile("ClientVersion.txt"), "1.0.0");
    // Once a cached file exists, it is preferred to the built-in one of the same name.
    m_Home.Write("Cache/ClientVersion.txt", "1.2.3");
    EXPECT_EQ(ResourceManager::FindCacheOrResourcesConfigFile("ClientVersion.txt"), "1.2.3");
}

TEST_F(ConfigTest, ParameterTextOverwritesThePositionsItCovers)
{
    CountEvents(Events::SystemEvent::RefreshSysParams);
    // "10x" sets positions 0 to 2, where 'x' counts as on. The empty text changes nothing and
    // raises no event, so there are two events. "0" then overwrites position 0 alone, and position
    // 2 stays on.
    for (const char* text : {"10x", "", "0"})
        SystemParameter::SetParameter(text);
    EXPECT_EQ(m_Raised, 2);
    // The second argument is the answer for a position that was never set. Position 0 has been
    // set, so its stored value wins; position 9 has not.
    EXPECT_FALSE(SystemParameter::GetParameter(0, true));
    EXPECT_TRUE(SystemParameter::GetParameter(2));
    EXPECT_TRUE(SystemParameter::GetParameter(9, true));
    EXPECT_EQ(m_Console.Count("Set system parameter: 1=False"), 1);
    SystemParameter::Exit();
    EXPECT_FALSE(SystemParameter::GetParameter(2));

    // However long the server's text, the log gets a line for each of its first positions and one for the
    // rest.
    m_Console.Clear();
    // The text covers positions 0 to 100000. The first 64 get a line each and the remaining 99937
    // share one, which makes 65 lines.
    SystemParameter::SetParameter(std::string(100000, '1') + "0");
    EXPECT_TRUE(SystemParameter::GetParameter(99999));
    EXPECT_FALSE(SystemParameter::GetParameter(100000, true));
    EXPECT_EQ(m_Console.Count("Set system parameter: "), 65);
    EXPECT_EQ(m_Console.Count("Set system parameter: 63=True"), 1);
    EXPECT_EQ(m_Console.Count("Set system parameter: 99937 more, up to 100000"), 1);
    // The parameters are static, so the long list is dropped before another test runs.
    SystemParameter::Exit();
}

TEST_F(ConfigTest, InstallationIdIsMadeOnce)
{
    RunEarlierProcess([] {
        // The id is the device id followed by year, month, day, hour and minute; the seconds are
        // left out.
        Device::SetDeviceId("device");
        Clock::Freeze(DateTime(2025, 3, 4, 5, 6, 7, DateTimeKind::Local));
        SystemParameter::Identification();
    });
    // This process sets neither the device id nor the clock, so the same id can only come from the
    // file.
    EXPECT_EQ(SystemParameter::Identification(), "device202503040506");
}

TEST_F(ConfigTest, AnInstallationIdFileCutShortToNothingIsMadeAnewAndNamed)
{
    Device::SetDeviceId("device");
    Clock::Freeze(DateTime(2025, 3, 4, 5, 6, 7, DateTimeKind::Local));
    // An empty file must not count as an id. A new one is made and written, and the console names
    // the file without logging an error.
    m_Home.Write("Cache/SystemID", "");
    EXPECT_EQ(SystemParameter::Identification(), "device202503040506");
    EXPECT_EQ(m_Home.Read("Cache/SystemID"), "device202503040506");
    EXPECT_EQ(m_Console.Count(m_Home.Path("Cache/SystemID") + " ) holds no id"), 1);
    EXPECT_TRUE(m_Console.Errors().empty());
}

TEST_F(ConfigTest, PhysicalAddressIsThatOfAnEthernetInterface)
{
    // The pattern also takes an empty text, as a machine may have no Ethernet interface.
    EXPECT_THAT(SystemParameter::GetNetworkPhysicalAddress(), testing::MatchesRegex("([0-9A-F]{12})?"));
    EXPECT_EQ(m_Console.Count("NI( Loopback = 000000000000 )"), 1);
}

} // namespace Orvane::Tests
