/*
 * Runs the whole program in-process against a small content folder written to disk, then judges it
 * by its exit code, its error output, the last frame's image and what a component in the scene
 * saw. The fixture writes the settings and scene, and its Main adds the folder options and passes
 * the rest on. The component reports back through static fields, which outlive the scene and so
 * must be reset for each test. A separate test covers how the language is chosen from option and
 * environment.
 */
#include "app/Program.h"

#include "engine/base/Text.h"
#include "engine/render/Texture.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/Layers.h"
#include "kernel/core/text/LanguageUtils.h"
#include "tests/support/RenderTest.h"
#include "tests/support/TemporaryFolder.h"

#include <csignal>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using namespace Engine;

/// Raises a signal in its second frame, and counts how it is ended.
struct Witness final : Component
{
    static inline int ms_Signal = 0;
    // Text is appended rather than flags set, so the order and any repeat show: a second quit
    // would read "quit quit destroyed".
    static inline std::string ms_Ending;
    /// The frames that had begun when the program quit.
    static inline int ms_Frames = -1;

    void OnUpdate() override
    {
        // Raising it from inside a frame means the loop is already running when the signal
        // arrives; 0 stands for no signal.
        if (ms_Signal != 0 && FrameTime::Count() == 2)
            std::raise(ms_Signal);
    }

    void OnQuit() override
    {
        ms_Ending += "quit ";
        ms_Frames = FrameTime::Count();
    }
    void OnDestroy() override { ms_Ending += "destroyed"; }

    ORVANE_TYPE(Witness, Component)
};

class ProgramTest : public testing::Test
{
protected:
    ProgramTest()
    {
        // These are shared by all tests in the process: a signal left over from one test would be
        // raised again in the next.
        Witness::ms_Signal = 0;
        Witness::ms_Ending.clear();
        Witness::ms_Frames = -1;
        m_Folder.Write("resources/Settings/Layers.json", R"({"Floor": 17})");
        m_Folder.Write("resources/First.scene", R"({"objects": [{"layer": "Floor", "components": [
            {"$type": "Camera", "backgroundColor": [0, 1, 0, 0]}, {"$type": "Witness"}]}]})");
    }

    int Main(std::vector<std::string> options)
    {
        // The defaults go in front, so a test that passes its own --content or --home gives it a
        // second time, later in the list.
        options.insert(options.begin(),
                       {"test", "--content", m_Folder.Path(), "--home", m_Folder.Path("home")});
        // The pointers borrow from the strings in options, which must stay unchanged until the
        // program returns.
        std::vector<const char*> arguments;
        arguments.reserve(options.size());
        for (const std::string& option : options)
            arguments.push_back(option.c_str());
        return Program{"test", "", "First"}.Main(static_cast<int>(arguments.size()), arguments.data());
    }

    TemporaryFolder m_Folder;
};

TEST_F(ProgramTest, RunsItsFramesSavesTheLastAndQuitsNormally)
{
    EXPECT_EQ(Main({"--frames", "3", "--size", "64x32", "--platform", "iphone", "--screenshot",
                    m_Folder.Path("last.png")}),
              0);
    // The count stays at -1 if OnQuit never runs, so this fails then too.
    EXPECT_EQ(Witness::ms_Frames, 3);
    EXPECT_EQ(Witness::ms_Ending, "quit destroyed");
    EXPECT_EQ(Device::GetPlatform(), Platform::IPhone);
    EXPECT_EQ(Device::HomeFolder(), m_Folder.Path("home"));
    EXPECT_EQ(Layers::IndexOf("Floor"), 17);

    const Texture last(Picture::Decode(AsBytes(m_Folder.Read("last.png"))));
    EXPECT_EQ(last.Width(), 64);
    // In a 64 by 32 picture this is the last column and row, so the camera's green background must
    // reach the far corner.
    EXPECT_EQ(last.Pixel(63, 31), Color::Green);
}

TEST(OptionsTest, TheLanguageComesFromTheOptionElseTheSettingElseTheLocale)
{
    const struct
    {
        std::vector<std::pair<const char*, const char*>> environment;
        std::string option;
        int language;
    } cases[] = {
        {{}, "", 0},
        {{{"LANG", "en_US.UTF-8"}}, "", LanguageUtils::mc_English},
        {{{"LANG", "zh_CN.UTF-8"}}, "", 0},
        {{{"LANG", "en_US.UTF-8"}}, "zh", 0},
        {{{"LANG", "zh_CN.UTF-8"}}, "en", LanguageUtils::mc_English},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "zh_CN.UTF-8"}}, "", 0},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, "", LanguageUtils::mc_English},
        {{{"LANG", "zh_CN.UTF-8"}, {"ORVANE_LANGUAGE", "en"}}, "", LanguageUtils::mc_English},
        {{{"LANG", "C"}}, "", 0},
    };
    for (const auto& [environment, option, language] : cases)
    {
        // The environment outlasts a round, so values from the previous case or the machine's own
        // locale would otherwise decide this one.
        for (const char* name : {"ORVANE_LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            unsetenv(name);
        for (const auto& [name, value] : environment)
            setenv(name, value, 1);
        EXPECT_EQ(Options{.language = option}.Language(), language) << option << " " << environment.size();
    }
}

class SignalTest : public ProgramTest, public testing::WithParamInterface<int>
{
};

TEST_P(SignalTest, TakesTheNormalQuitPathAndEndsWithTheSignalsCode)
{
    Witness::ms_Signal = GetParam();
    // The shell convention: SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143.
    EXPECT_EQ(Main({"--frames", "50"}), 128 + GetParam());
    EXPECT_EQ(Witness::ms_Frames, 2);
    EXPECT_EQ(Witness::ms_Ending, "quit destroyed");
}

INSTANTIATE_TEST_SUITE_P(Program, SignalTest, testing::Values(SIGINT, SIGTERM));

TEST_F(ProgramTest, BadStartIsOneLineThatNamesTheCause)
{
    // A plain file where a folder is needed, so that "file/home" cannot be created beneath it.
    m_Folder.Write("file", "");
    const struct
    {
        std::vector<std::string> options;
        const char* named;
    } cases[] = {{{"--colour"}, "--colour"},
                 {{"--size", "540"}, "--size"},
                 {{"--size", "0x9"}, "--size"},
                 {{"--size", "540x20000"}, "--size: a side is at most 16384 pixels"},
                 {{"--frames", "0"}, "--frames"},
                 {{"--platform", "toaster"}, "toaster"},
                 {{"--content", "/no/such/folder"}, "/no/such/folder"},
                 {{"--home", m_Folder.Path("file/home")}, "file/home cannot be written: Not a directory"}};
    for (const auto& [options, named] : cases)
    {
        testing::internal::CaptureStderr();
        EXPECT_NE(Main(options), 0);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_THAT(message, testing::HasSubstr(named));
        // The newline count proves that the message is one finished line with nothing printed
        // around it.
        EXPECT_EQ(std::ranges::count(message, '\n'), 1) << message;
    }
    EXPECT_EQ(FrameTime::Count(), 0);
}

} // namespace
} // namespace Orvane::Tests
