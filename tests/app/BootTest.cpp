#include "engine/base/Text.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace Orvane::Tests
{
namespace
{

namespace fs = std::filesystem;

#ifdef __SANITIZE_ADDRESS__
// The drivers that the window and the sound open are unloaded before the program's leak check runs, so what
// they keep cannot be told apart from our own leaks there. Memory errors still end the program; leaks of our
// code are checked in the tests that run in-process.
constexpr std::string_view mc_ChildEnvironment = "LSAN_OPTIONS=detect_leaks=0 ";
#else
constexpr std::string_view mc_ChildEnvironment = "";
#endif

/// Packs the sample's content with the sample module, and boots the real program on it in local mode.
class BootTest : public testing::Test
{
protected:
    /// `alter` may change the module's files before they are packed.
    void Pack(const std::function<void(const fs::path&)>& alter = {})
    {
        const fs::path modules = m_Folder.Path("module-content");
        fs::copy(ORVANE_MODULE_CONTENT, modules, fs::copy_options::recursive);
        if (alter)
            alter(modules / "bundles/dlls/DLLs");
        Run(fmt::format("'{}' --application --output '{}' '{}' '{}'", ORVANE_PACKER, m_Folder.Path("content"),
                        ORVANE_SAMPLE_CONTENT, modules.string()));
        m_Folder.Write("content/resources/Config/LoginServer.txt",
                       "// the local servers\n-androidip:10.0.0.5\n-androidport:9000\n");
    }

    /// Boots until the program has quit by itself; gives its log.
    std::string Boot(int frames, std::string_view program = ORVANE_APP, std::string_view mode = "--local")
    {
        Run(fmt::format(
            "{}SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '{}' --content '{}' --home '{}' {} "
            "--frames {} > '{}' 2>&1",
            mc_ChildEnvironment, program, m_Folder.Path("content"), m_Folder.Path("home"), mode, frames,
            m_Folder.Path("output.txt")));
        std::string log;
        for (const fs::directory_entry& file : fs::directory_iterator(m_Folder.Path("home/Orvane/Logs")))
            log += m_Folder.Read(fs::relative(file.path(), m_Folder.Path()).string());
        return log;
    }

    static void Run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

    static std::vector<std::string> Lines(const std::string& log, const std::regex& pattern)
    {
        std::vector<std::string> found;
        for (std::sregex_iterator match(log.begin(), log.end(), pattern), end; match != end; ++match)
            found.push_back((*match)[1].str());
        return found;
    }

    static int FrameOf(const std::string& log, std::string_view timing)
    {
        const std::regex pattern("登录性能：" + std::string(timing) + ", frame=([0-9]+),");
        const std::vector<std::string> frames = Lines(log, pattern);
        return frames.size() == 1 ? std::stoi(frames[0]) : -1;
    }

    static std::size_t PositionOf(const std::string& log, std::string_view text)
    {
        const std::size_t position = log.find(text);
        EXPECT_NE(position, std::string::npos) << text;
        return position;
    }

    TemporaryFolder m_Folder;
};

TEST_F(BootTest, LocalStartReachesTheGameManagerAndQuitsCleanly)
{
    Pack();
    const std::string log = Boot(90);

    const std::vector<std::string> progress =
        Lines(log, std::regex(R"(-----[^\n]*, progress\( ([0-9]+) \)-----)"));
    EXPECT_THAT(progress,
                testing::ElementsAre("5", "10", "15", "18", "20", "22", "25", "30", "35", "40", "45", "50"));

    // Step 15 shares the first frame of the steps; 18 to 35 and then 40 to 50 follow one frame apart.
    const int first = FrameOf(log, "GameInitializer InitCoroutine start");
    const int coreDatabase = FrameOf(log, "GameInitializer InitCoroutine 35");
    const int gameManager = FrameOf(log, "aot call InitGameManager");
    EXPECT_EQ(FrameOf(log, "GameInitializer DataSOManager.Perch 13 files end"), first);
    EXPECT_EQ(coreDatabase - first, 6);
    EXPECT_EQ(gameManager - coreDatabase, 3);
    EXPECT_LT(gameManager, 60);

    EXPECT_EQ(Lines(log, std::regex("(GameManager Initialize: )")).size(), 1u);
    EXPECT_EQ(Lines(log, std::regex("Load metadata aot assembly: [^ ]+ mode=SuperSet info=(OK)")).size(), 5u);
    EXPECT_LT(PositionOf(log, "GameManager Initialize: "), PositionOf(log, "VSC=0 FR=60"));
    EXPECT_EQ(m_Folder.Read("home/Cache/Server.txt"), "IP1:10.0.0.5\nPort1:9000\n");

    const std::size_t quit = PositionOf(log, "-----Game Quit( ");
    const std::size_t world = PositionOf(log, "EntityWorldManager exit: ");
    const std::size_t moduleQuit = PositionOf(log, "GameManager Quit: ");
    EXPECT_LT(quit, world);
    EXPECT_LT(world, moduleQuit);
    EXPECT_TRUE(m_Folder.Has("home/Cache/SystemSwitch.txt"));
    EXPECT_TRUE(m_Folder.Has("home/Cache/Config.xml"));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("[Error]")));
}

TEST_F(BootTest, AlteredOrUnsignedModuleRunsNoneOfItsCode)
{
    const std::function<void(const fs::path&)> alterations[] = {
        [](const fs::path& folder) {
            const fs::path module = folder / "Orvane.HotUpdate.dll.bytes";
            std::fstream file(module, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(fs::file_size(module) / 2));
            file.put('\x5a');
        },
        [](const fs::path& folder) { fs::remove(folder / "Orvane.HotUpdate.dll.bytes.sig"); },
    };
    for (const auto& alter : alterations)
    {
        fs::remove_all(m_Folder.Path("content"));
        fs::remove_all(m_Folder.Path("home"));
        fs::remove_all(m_Folder.Path("module-content"));
        Pack(alter);
        const std::string log = Boot(60);
        EXPECT_THAT(log,
                    testing::HasSubstr("The signature of module Orvane.HotUpdate.dll.bytes does not verify"));
        EXPECT_THAT(log, testing::HasSubstr("GameInitializer did not find the GameManager!"));
        EXPECT_THAT(log, testing::Not(testing::HasSubstr("GameManager Initialize: ")));
        EXPECT_THAT(log, testing::Not(testing::HasSubstr("GameManager Quit: ")));
        EXPECT_THAT(log, testing::HasSubstr("VSC=0 FR=60"));
    }
}

TEST_F(BootTest, ToolBuildWithoutResourceAddressStartsTheAddressSystemAndReachesTheToolManager)
{
    Pack();
    // Neither local mode nor a resource address in the tool's archive: the tool starts the address system
    // itself.
    const std::string log = Boot(90, ORVANE_TOOL, "");

    EXPECT_THAT(log, testing::HasSubstr("-----Tool Initialize( "));
    const std::vector<std::string> progress =
        Lines(log, std::regex(R"(-----[^\n]*, progress\( ([0-9]+) \)-----)"));
    EXPECT_THAT(progress, testing::ElementsAre("5", "10", "15", "20", "25", "30", "35", "40", "50"));
    EXPECT_EQ(Lines(log, std::regex("(ToolManager Initialize: )")).size(), 1u);
    EXPECT_LT(PositionOf(log, "ToolManager Initialize: "), PositionOf(log, "VSC=0 FR=60"));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("GameInitializer")));
}

} // namespace
} // namespace Orvane::Tests
