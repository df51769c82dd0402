#include "engine/base/Digest.h"
#include "engine/base/Files.h"
#include "engine/base/Text.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <regex>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

namespace fs = std::filesystem;

#ifdef __SANITIZE_ADDRESS__
// A program started here ends with its leak check, which fails it on any leak that the suppressions do not
// name: a plain start and quit leaves nothing behind.
constexpr std::string_view mc_ChildEnvironment =
    "LSAN_OPTIONS=suppressions='" ORVANE_LEAK_SUPPRESSIONS "':print_suppressions=0 ";
#else
// The shell commands splice this in directly before the next assignment, with no space between, so
// a value that is not empty has to end in a space.
constexpr std::string_view mc_ChildEnvironment = "";
#endif

/// Alters the module of `folder` in the middle of its bytes, whatever byte stands there.
void AlterModule(const fs::path& folder)
{
    const fs::path module = folder / "Orvane.HotUpdate.dll.bytes";
    std::fstream file(module, std::ios::in | std::ios::out | std::ios::binary);
    // Whole division keeps the offset inside any file that is not empty: 5 bytes give offset 2,
    // and a single byte gives offset 0.
    const auto middle = static_cast<std::streamoff>(fs::file_size(module) / 2);
    file.seekg(middle);
    const int byte = file.get();
    // Reading moved the position one byte on, and a file stream needs a seek between a read and a
    // write in any case.
    file.seekp(middle);
    // The complement differs from the byte in all eight bits, 0x41 becoming 0xBE, so the content
    // changes for certain while the size stays the same.
    file.put(static_cast<char>(~byte));
}

/// The line that start-up logs last, once the game manager has been entered or found missing.
constexpr char mc_Started[] = "VSC=0 FR=60";

/// Packs the sample's content with the sample module, and boots the real program on it in local mode.
class BootTest : public testing::Test
{
protected:
    /// An X server of `screen` whose number stands in display.txt, or none when it does not come up. The
    /// number comes on a descriptor of its own, apart from what the server writes to the terminal. With
    /// `authority`, the server takes only clients that bring a cookie of that file.
    std::unique_ptr<ChildProcess> StartDisplay(std::string_view screen, const std::string& authority = {})
    {
        // The option brings its own leading space, so that leaving it out leaves the command line
        // well formed.
        const std::string asks = authority.empty() ? "" : fmt::format(" -auth '{}'", authority);
        // With exec the shell is replaced by the server, so the child process held here is the X
        // server itself and not a shell around it. The shell's part is to open descriptor 3 on
        // display.txt.
        auto display = std::make_unique<ChildProcess>(
            std::vector<std::string>{
                "/bin/sh", "-c",
                fmt::format("exec /usr/bin/Xvfb -displayfd 3 -nolisten tcp{} -screen 0 {} 3>'{}'", asks,
                            screen, m_Folder.Path("display.txt"))},
            m_Folder.Path("xvfb.txt"));
        // The shell creates display.txt before the server has started, so the file alone proves
        // nothing. The line end after the number shows that the number has been written in full.
        if (WaitUntil([&] {
                return fs::exists(m_Folder.Path("display.txt")) &&
                       m_Folder.Read("display.txt").find('\n') != std::string::npos;
            }))
            return display;
        // This marks the test as failed but does not leave it, so callers still have to assert
        // that the pointer is set before they use the display.
        ADD_FAILURE() << m_Folder.Read("xvfb.txt");
        return nullptr;
    }

    /// `alter` may change the module's files before they are packed.
    void Pack(const std::function<void(const fs::path&)>& alter = {})
    {
        // The alterations work on this copy and leave the built module content as it is. The copy
        // has no option to overwrite, so it fails on files that exist already: a test that packs
        // twice must remove this folder in between.
        const fs::path modules = m_Folder.Path("module-content");
        fs::copy(ORVANE_MODULE_CONTENT, modules, fs::copy_options::recursive);
        // Calling an empty std::function throws, and most tests pass none.
        if (alter)
            alter(modules / "bundles/dlls/DLLs");
        // Both sources go into one output, the sample's content first and then the module's, which
        // may have been altered by now.
        Run(fmt::format("'{}' --application --output '{}' '{}' '{}'", ORVANE_PACKER, m_Folder.Path("content"),
                        ORVANE_SAMPLE_CONTENT, modules.string()));
        // Written after the packing, so that it stands in the finished content. The host and port
        // given here come back in home/Cache/Server.txt, which the local start test compares in
        // full.
        m_Folder.Write("content/resources/Config/LoginServer.txt",
                       "// the local servers\n-androidip:10.0.0.5\n-androidport:9000\n");
        // The boot's steps are read from its Info lines, which the shipped hide mode keeps out of the log.
        const std::string switches = m_Folder.Read("content/resources/Config/SystemSwitch.txt");
        // The packed switches are edited and written back, so the other keys keep the values they
        // were shipped with.
        m_Folder.Write("content/resources/Config/SystemSwitch.txt",
                       Replace(switches, "LogMode:hideinfo", "LogMode:none"));
    }

    /// Runs the app with these options, with no limit of frames, off screen and without sound, until its log
    /// under the home folder has a line with `until`; then closes it as a user would, and it must end with
    /// success. How many frames the start takes depends on the machine, so nothing waits for a count of them.
    /// Gives the log of the run.
    std::string BootUntil(std::string_view until, std::vector<std::string> options,
                          std::string program = ORVANE_APP)
    {
        // Both variables are set in the test's own process for the child to inherit, and they stay
        // set after this call. The display tests therefore take SDL_VIDEODRIVER out of the
        // environment again before they start the app.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Callers pass the options alone; the program has to stand first in the argument list.
        options.insert(options.begin(), std::move(program));
        ChildProcess app(options, m_Folder.Path("output.txt"));
        // An app that has ended also satisfies this wait, which saves sitting out the time limit
        // after an early exit. The check of Running() below then tells the two outcomes apart.
        EXPECT_TRUE(WaitUntil([&] { return Log().find(until) != std::string::npos || !app.Running(); }))
            << m_Folder.Read("output.txt");
        EXPECT_TRUE(app.Running()) << "the app ended before " << until << "\n" << m_Folder.Read("output.txt");
        EXPECT_TRUE(app.Stop()) << m_Folder.Read("output.txt");
        // The log is read again after the stop, so that the lines written while quitting are in
        // the result. The tests on the order of quitting depend on it.
        return Log();
    }

    /// Boots the packed content in local mode; gives the log.
    std::string Boot()
    {
        return BootUntil(mc_Started, {"--content", Path("content"), "--home", Path("home"), "--local"});
    }

#ifdef __SANITIZE_ADDRESS__
    // A program started here ends with its leak check, which fails it on any leak that the suppressions do
    // not name: a plain start and quit leaves nothing behind.
    void SetUp() override
    {
        setenv("LSAN_OPTIONS", "suppressions='" ORVANE_LEAK_SUPPRESSIONS "':print_suppressions=0", 1);
    }
#endif

    /// Every log file below the home folder.
    std::string Log() const
    {
        std::string log;
        // Before the app has created the home folder the iterator would throw; with an error code
        // it becomes the end iterator at once, and the log is simply empty. This lets BootUntil
        // poll from the first moment.
        std::error_code missing;
        for (const fs::directory_entry& file :
             fs::recursive_directory_iterator(m_Folder.Path("home"), missing))
        {
            // The iterator yields full paths, while Read is given paths below the temporary folder
            // here.
            if (file.path().filename().string().starts_with("log_"))
                log += m_Folder.Read(fs::relative(file.path(), m_Folder.Path()).string());
        }
        return log;
    }

    std::string Path(std::string_view relative) const
    {
        return m_Folder.Path(std::string(relative));
    }

    // The command goes through the shell, so callers put paths in single quotes. The method
    // returns void because a failing ASSERT returns from its function without a value. It leaves
    // this method alone: the caller goes on, with the test already marked as failed.
    static void Run(const std::string& command)
    {
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Collects the first capture group of every match, in the order of the log. Patterns that are
    // there just to be counted therefore have their whole text in parentheses: two lines with that
    // text give a size of 2. Without a group the entries would be empty strings, though their
    // number would still be right.
    static std::vector<std::string> Lines(const std::string& log, const std::regex& pattern)
    {
        std::vector<std::string> found;
        for (std::sregex_iterator match(log.begin(), log.end(), pattern), end; match != end; ++match)
            found.push_back((*match)[1].str());
        return found;
    }

    // Finds the frame number that a timing line reports, so "frame=12," gives 12. A timing that is
    // missing or logged more than once gives -1. The text of the timing goes into the pattern as
    // it stands, so a dot in it matches any character.
    static int FrameOf(const std::string& log, std::string_view timing)
    {
        const std::regex pattern("登录性能：" + std::string(timing) + ", frame=([0-9]+),");
        const std::vector<std::string> frames = Lines(log, pattern);
        return frames.size() == 1 ? std::stoi(frames[0]) : -1;
    }

    // Positions serve to compare the order of two log lines. A missing text is reported here by
    // name, and npos, the largest value of the type, is returned, so the test has failed already
    // whatever the comparison that follows says.
    static std::size_t PositionOf(const std::string& log, std::string_view text)
    {
        const std::size_t position = log.find(text);
        EXPECT_NE(position, std::string::npos) << text;
        return position;
    }

    // Root of everything a test writes. GoogleTest builds a new fixture object for each test, so
    // each test has a folder object of its own.
    TemporaryFolder m_Folder;
};

// One boot gives one log, which is then questioned in three ways: the complete lists of steps, the
// frames between timings, and the positions of lines that must follow each other.
TEST_F(BootTest, LocalStartReachesTheGameManagerAndQuitsCleanly)
{
    Pack();
    const std::string log = Boot();

    // A line that ends in ", progress( 45 )-----" yields "45". ElementsAre compares the whole list
    // in order, so a step that is added, dropped, repeated or moved fails the test.
    const std::vector<std::string> progress =
        Lines(log, std::regex(R"(-----[^\n]*, progress\( ([0-9]+) \)-----)"));
    EXPECT_THAT(progress,
                testing::ElementsAre("5", "10", "15", "18", "20", "22", "25", "30", "35", "40", "45", "50"));
    // The narrower pattern takes names of small letters and spaces up to the comma. It gives
    // eleven names against twelve progress numbers, since one step's line does not have this form.
    EXPECT_THAT(Lines(log, std::regex(R"(-----Initialize ([a-z ]+), progress)")),
                testing::ElementsAre("audio manager", "perch core data", "first switch", "java bridge",
                                     "payment manager", "perch mesh data", "background music",
                                     "core database", "set initializer", "network", "game manager"));

    // Step 15 shares the first frame of the steps; 18 to 35 and then 40 to 50 follow one frame apart.
    const int first = FrameOf(log, "GameInitializer InitCoroutine start");
    const int coreDatabase = FrameOf(log, "GameInitializer InitCoroutine 35");
    const int gameManager = FrameOf(log, "aot call InitGameManager");
    EXPECT_EQ(FrameOf(log, "GameInitializer DataSOManager.Perch 13 files end"), first);
    // The steps 18, 20, 22, 25, 30 and 35 take six frames after the first: if the steps begin in
    // frame 10, the core database comes in frame 16.
    EXPECT_EQ(coreDatabase - first, 6);
    // The steps 40, 45 and 50 add three frames, so in the same example the game manager comes in
    // frame 19.
    EXPECT_EQ(gameManager - coreDatabase, 3);

    EXPECT_EQ(Lines(log, std::regex("(GameManager Initialize: )")).size(), 1u);
    // The group captures OK and nothing else, so an assembly whose load reports another result
    // lowers the count below five.
    EXPECT_EQ(Lines(log, std::regex("Load metadata aot assembly: [^ ]+ mode=SuperSet info=(OK)")).size(), 5u);
    // The module's scene state is registered at step 40, before the game manager is entered at step 50.
    // The module is loaded when the scene states are looked for at step 40, and entered at step 50.
    const std::size_t moduleLoad = PositionOf(log, "Load hot assembly: Orvane.HotUpdate.dll.bytes");
    const std::size_t sceneStates = PositionOf(log, "IntStateFactory register state finish: 1");
    EXPECT_EQ(Lines(log, std::regex("(Load hot assembly: )")).size(), 1u);
    // The next three comparisons form a chain: step 40 is announced, the module is loaded, its
    // scene state is registered, and then step 45 is announced.
    EXPECT_LT(PositionOf(log, "progress( 40 )"), moduleLoad);
    EXPECT_LT(moduleLoad, sceneStates);
    EXPECT_LT(sceneStates, PositionOf(log, "progress( 45 )"));
    EXPECT_LT(PositionOf(log, "progress( 50 )"), PositionOf(log, "GameManager Initialize: "));
    EXPECT_LT(PositionOf(log, "GameManager Initialize: "), PositionOf(log, "VSC=0 FR=60"));
    // This is the LoginServer.txt that Pack wrote, turned into the cache's own keys. The whole
    // file is compared, so a further line would fail as well.
    EXPECT_EQ(m_Folder.Read("home/Cache/Server.txt"), "IP1:10.0.0.5\nPort1:9000\n");

    // These lines come from the shutdown, which the log holds because BootUntil reads it after the
    // app has stopped. The entity world must be gone before the module's own quit runs.
    const std::size_t quit = PositionOf(log, "-----Game Quit( ");
    const std::size_t world = PositionOf(log, "EntityWorldManager exit: ");
    const std::size_t moduleQuit = PositionOf(log, "GameManager Quit: ");
    EXPECT_LT(quit, world);
    EXPECT_LT(world, moduleQuit);
    EXPECT_TRUE(m_Folder.Has("home/Cache/SystemSwitch.txt"));
    EXPECT_TRUE(m_Folder.Has("home/Cache/Config.xml"));
    // The search covers the whole log, from the first step through to the end of the quit.
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("[Error]")));
}

TEST_F(BootTest, TheBuiltProgramStartsOnTheContentBesideItAndSaysOnceThatItHasNoUpdateServer)
{
    // The sample's content names no update server, so a start without options has none to ask. A copy of
    // the switches in the cache shows the Info lines, which the shipped hide mode keeps out of the log.
    const std::string switches =
        Files::Read(std::string(ORVANE_SAMPLE_CONTENT) + "/resources/Config/SystemSwitch.txt");
    // The file is put in place before the app has run on this home folder, so the first start
    // finds a cache with the changed log mode in it.
    m_Folder.Write("home/Cache/SystemSwitch.txt", Replace(switches, "LogMode:hideinfo", "LogMode:none"));
    const std::string log = BootUntil(mc_Started, {"--home", Path("home")});
    const std::string output = m_Folder.Read("output.txt");
    EXPECT_EQ(Lines(log, std::regex("(GameManager Initialize: )")).size(), 1u) << output;
    // This message is counted in the terminal output, while the lines of the boot are counted in
    // the log.
    EXPECT_EQ(Lines(output, std::regex("(No update server is configured)")).size(), 1u) << output;
    // The online tests find this name on the line that reports a failed download of the control
    // file; a start with no server to ask must not get as far as that.
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("UpgradeAddressManager")));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("[Error]")));
}

TEST_F(BootTest, EveryPlatformStartsOnTheSampleWithoutAnError)
{
    Pack();
    for (const char* platform : {"desktop", "android", "iphone"})
    {
        // Log() joins every log file below the home folder, so the lines of the previous platform
        // would be counted again if it stayed. The packed content is the same for all platforms
        // and is kept.
        fs::remove_all(m_Folder.Path("home"));
        const std::string log = BootUntil(mc_Started, {"--content", Path("content"), "--home", Path("home"),
                                                       "--local", "--platform", platform});
        EXPECT_EQ(Lines(log, std::regex("(GameManager Initialize: )")).size(), 1u) << platform;
        // Capturing the rest of the line makes a failure print the errors themselves and not
        // merely their number.
        EXPECT_THAT(Lines(log, std::regex(R"(\[Error\]([^\n]*))")), testing::IsEmpty()) << platform;
    }
}

TEST_F(BootTest, WithoutADisplayTheProgramSaysOnceThatItDrawsOffScreenAndWhy)
{
    const struct
    {
        // A piece of the env command line, either an option that removes a variable or an
        // assignment that sets one. It is placed after the fixed -u options and before the
        // assignments, the one spot where env takes both forms.
        const char* environment;
        const char* reason;
    } cases[] = {
        {"-u DISPLAY", "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)"},
        {"DISPLAY=:31999", "the display :31999 (DISPLAY) does not answer"},
    };
    for (const auto& [environment, reason] : cases)
    {
        // SDL_VIDEODRIVER is removed because an inherited value would choose the driver and hide
        // the decision under test. The limit of 5 frames lets the app end by itself, which Run
        // needs, since it waits for the command to return with success.
        Run(fmt::format(
            "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER {} {}SDL_AUDIODRIVER=dummy '{}' --home '{}' --local "
            "--frames 5 > '{}' 2>&1",
            environment, mc_ChildEnvironment, ORVANE_APP, m_Folder.Path("home"),
            m_Folder.Path("output.txt")));
        const std::string output = m_Folder.Read("output.txt");
        // Comparing with a list of one entry checks the text and the count together. The dot does
        // not match a line end, so the capture stops with the line.
        EXPECT_EQ(Lines(output, std::regex("The window is off screen: (.*)")),
                  std::vector<std::string>{reason})
            << output;
        // The log says so once, too.
        EXPECT_EQ(Lines(Log(), std::regex("The window is off screen: (.*)")),
                  std::vector<std::string>{reason})
            << environment;
        // Without this, the log of the next case would still contain the line of this one.
        fs::remove_all(m_Folder.Path("home"));
    }
}

TEST_F(BootTest, ADisplayThatTakesTheConnectionButNeverAnswersIsGivenUpWithOneLineAndSigtermStillEndsTheRun)
{
    // A display on the loopback at port 6000 + N that takes connections and says nothing.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    int display = 50;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A bind that fails leaves the socket usable, so the same one is tried on the next number.
    // Display 50 means port 6050; if every number up to 99 is taken, the loop ends at 100 and the
    // assertion below stops the test.
    for (; display < 100; ++display)
    {
        address.sin_port = htons(static_cast<std::uint16_t>(6000 + display));
        if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            break;
    }
    ASSERT_LT(display, 100);
    // No accept follows. The kernel completes connections by itself as long as the backlog has
    // room, so the app finds itself connected and then waits for an answer that does not come.
    ASSERT_EQ(listen(listener, 8), 0);

    // A host in front of the colon makes an X client connect over TCP, which is where the listener
    // is.
    const std::string name = fmt::format("127.0.0.1:{}", display);
    // Changed in this process, because the app is started below without an env command in front of
    // it. An SDL_VIDEODRIVER left over from an earlier test would keep the app from asking the
    // display at all.
    setenv("DISPLAY", name.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ChildProcess app({ORVANE_APP, "--home", m_Folder.Path("home"), "--local"}, m_Folder.Path("output.txt"));
    const std::string line =
        fmt::format("The window is off screen: the display {} (DISPLAY) does not answer", name);
    EXPECT_TRUE(WaitUntil([&] { return m_Folder.Read("output.txt").find(line) != std::string::npos; }))
        << m_Folder.Read("output.txt");
    // Sent once the line is out, so the app has given up on the display and the signal meets a run
    // that goes on off screen.
    app.Signal(SIGTERM);
    ASSERT_TRUE(WaitUntil([&] { return !app.Running(); })) << "SIGTERM ends the run";
    EXPECT_EQ(app.Code(), ChildProcess::mc_SignalExitBase + SIGTERM) << "by the normal quit path";
    // Counted after the end of the run, so a repetition during the quit would show as well.
    EXPECT_EQ(Lines(m_Folder.Read("output.txt"), std::regex("(The window is off screen)")).size(), 1u);
    // The listener stays open until the app has ended; closing it earlier would reset the waiting
    // connection and give the app an answer of a kind.
    close(listener);
}

/// A local X display of a number of its own that answers every connection, but turns the first ones away as
/// a server does that will not take a client yet, and passes each later one through to the display `real`.
class RefusingDisplay
{
public:
    // Binds and listens before the thread starts, so once the constructor returns Name() is
    // settled and a client can connect. It throws when no number from 150 to 249 can be bound or
    // when listening fails.
    RefusingDisplay(int refusals, int real) : m_Refusals(refusals), m_Real(real)
    {
        m_Listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        for (m_Number = 150; m_Number < 250; ++m_Number)
        {
            const sockaddr_un address = Abstract(m_Number);
            if (bind(m_Listener, reinterpret_cast<const sockaddr*>(&address), Length(m_Number)) == 0)
                break;
        }
        // A loop that found nothing leaves the number at 250. That is checked first, so listen is
        // not called on an unbound socket.
        if (m_Number == 250 || listen(m_Listener, 16) != 0)
            throw std::runtime_error("no display number is free");
        // Started last, because Serve reads the listener and the counters from its first turn on.
        m_Thread = std::jthread([this](const std::stop_token& stop) { Serve(stop); });
    }

    // The thread holds a pointer to this object and the listener has a single owner, so a copy
    // would serve the wrong object and close the socket twice.
    RefusingDisplay(const RefusingDisplay&) = delete;
    RefusingDisplay& operator=(const RefusingDisplay&) = delete;

    // Shuts down in the order of dependence. The serving thread goes first, since it is the one
    // that adds to m_Passes; clearing the list then asks each passing thread to stop and joins it;
    // the listener is closed when nobody polls it any more. Each wait lasts 50 ms at most, so
    // blocked polls do not hold this up for long.
    ~RefusingDisplay()
    {
        m_Thread.request_stop();
        m_Thread.join();
        m_Passes.clear();
        close(m_Listener);
    }

    std::string Name() const { return fmt::format(":{}", m_Number); }

    /// What a client that is turned away is told.
    static constexpr std::string_view mc_Reason = "this display takes no clients yet";

    /// The connections that came, the turned away ones among them.
    int Connections() const { return m_Connections; }

private:
    static std::string Path(int number) { return fmt::format("/tmp/.X11-unix/X{}", number); }

    // Builds an address in Linux's abstract namespace. The first byte of sun_path stays zero and
    // the name begins at the second, so no file is created that would have to be removed. A path
    // with a three-digit number has 19 characters, far below the size of the field.
    static sockaddr_un Abstract(int number)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = Path(number);
        std::memcpy(address.sun_path + 1, path.data(), path.size());
        return address;
    }

    // In the abstract namespace the length is part of the name, and passing the size of the whole
    // structure would add its trailing zeros to it. For display 150 it is 2 bytes of family, 1
    // zero byte and 19 characters, 22 in all.
    static socklen_t Length(int number)
    {
        return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + Path(number).size());
    }

    // A stream may hand over fewer bytes than were asked for, so the loop goes on until the block
    // is complete. It gives false when the peer closes or an error comes first, and true at once
    // for a size of zero.
    static bool ReadAll(int socket, char* into, std::size_t size)
    {
        for (std::size_t read = 0; read < size;)
        {
            const ssize_t got = recv(socket, into + read, size - read, 0);
            if (got <= 0)
                return false;
            read += static_cast<std::size_t>(got);
        }
        return true;
    }

    // Runs on m_Thread until a stop is requested. Refusals are answered right here, one after the
    // other, while a connection that is passed through gets a thread of its own, because it lasts
    // as long as its client does.
    void Serve(const std::stop_token& stop)
    {
        while (!stop.stop_requested())
        {
            pollfd waiting{m_Listener, POLLIN, 0};
            // The wait is cut at 50 ms so that a stop request is noticed even when no client
            // comes.
            if (poll(&waiting, 1, 50) != 1)
                continue;
            const int client = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // The count goes up before the choice is made: with 3 refusals the connections 1 to 3
            // are turned away and the fourth is the first to pass. It also rises before the client
            // gets any answer.
            if (++m_Connections <= m_Refusals)
                Refuse(client);
            else
                m_Passes.emplace_back(
                    [this, client](const std::stop_token& passing) { Pass(client, passing); });
        }
    }

    /// Reads the client's setup request and answers it with a failed setup and its reason.
    static void Refuse(int client)
    {
        // The fixed head of an X11 setup request: the byte order in byte 0, the length of the
        // authorisation name at 6 and the length of its data at 8.
        std::array<char, 12> head{};
        if (ReadAll(client, head.data(), head.size()))
        {
            // The client chooses the byte order, "l" meaning the low byte first, and expects the
            // answer in the same order.
            const bool little = head[0] == 'l';
            // Reads 16 bits in the client's order: the bytes 12 00 in hexadecimal are 18 from a
            // client that sends the low byte first. Going through unsigned char keeps bytes above
            // 0x7f from turning negative.
            const auto number = [&](std::size_t at) {
                const auto low = static_cast<unsigned char>(head.at(at + (little ? 0 : 1)));
                const auto high = static_cast<unsigned char>(head.at(at + (little ? 1 : 0)));
                return static_cast<std::size_t>(low | (high << 8));
            };
            // The protocol fills variable parts up to a multiple of four bytes: 18 becomes 20, and
            // 16 stays 16.
            const auto padded = [](std::size_t size) { return (size + 3) / 4 * 4; };
            std::string authorisation(padded(number(6)) + padded(number(8)), '\0');
            // The name and the data are read just to empty the socket; an 18-byte name with 16
            // bytes of data makes 36. Closing a socket with unread bytes in it could give the
            // client a reset in place of the answer.
            ReadAll(client, authorisation.data(), authorisation.size());
            const std::string reason(mc_Reason);
            std::string answer(8, '\0');
            answer[0] = 0;
            // The length of the reason has a single byte in the reply, so the text must not grow
            // beyond 255 characters.
            answer[1] = static_cast<char>(reason.size());
            // Writes 16 bits in the client's order: 11 becomes 0b 00 with the low byte first and
            // 00 0b otherwise.
            const auto put = [&](std::size_t at, std::size_t value) {
                answer[at + (little ? 0 : 1)] = static_cast<char>(value & 0xff);
                answer[at + (little ? 1 : 0)] = static_cast<char>(value >> 8);
            };
            // The protocol's major version at 2, its minor version at 4, and at 6 the length of
            // what follows the 8-byte head, in units of four bytes. The reason has 33 characters,
            // is padded to 36 and so counts as 9.
            put(2, 11);
            put(4, 0);
            put(6, padded(reason.size()) / 4);
            answer += reason;
            // The zeros that fill the reason up make the answer as long as its head announces, 8 +
            // 36 = 44 bytes. A shorter one would leave the client waiting for the rest.
            answer.resize(8 + padded(reason.size()), '\0');
            // A client that has already gone would otherwise raise SIGPIPE and end the whole test
            // program.
            send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
        close(client);
    }

    /// Carries the bytes both ways between the client and the real display, until either side is done.
    void Pass(int client, const std::stop_token& stop) const
    {
        const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = Abstract(m_Real);
        // If the real display does not take the connection, both sockets are closed below and the
        // client sees its connection end.
        if (connect(server, reinterpret_cast<const sockaddr*>(&address), Length(m_Real)) == 0)
        {
            std::array<pollfd, 2> ends{pollfd{client, POLLIN, 0}, pollfd{server, POLLIN, 0}};
            std::array<char, 65536> buffer{};
            bool open = true;
            while (open && !stop.stop_requested())
            {
                // After 50 ms without traffic the loop comes round to look at the stop request.
                // Without the limit, the join in the destructor would wait for the client to
                // leave.
                if (poll(ends.data(), ends.size(), 50) <= 0)
                    continue;
                for (std::size_t from = 0; from < ends.size() && open; ++from)
                {
                    // A hang-up or an error is handled like data: the recv that follows returns
                    // what is still buffered, and later 0 or an error, which ends the loop.
                    if ((ends[from].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                        continue;
                    const ssize_t got = recv(ends[from].fd, buffer.data(), buffer.size(), 0);
                    // The other end is at 1 - from, so 0 writes to 1 and 1 to 0. The link stays
                    // open only if bytes came and all of them were sent on; dropping a part would
                    // break the protocol for both sides.
                    open = got > 0 && send(ends[1 - from].fd, buffer.data(), static_cast<std::size_t>(got),
                                           MSG_NOSIGNAL) == got;
                }
            }
        }
        close(server);
        close(client);
    }

    const int m_Refusals;
    const int m_Real;
    int m_Listener = -1;
    int m_Number = 150;
    // Written by the serving thread and read by the test through Connections(), hence atomic.
    std::atomic<int> m_Connections = 0;
    // Filled by the serving thread alone; the destructor touches it after that thread has been
    // joined, so it needs no lock.
    std::vector<std::jthread> m_Passes;
    // Declared last and so destroyed first, ahead of the list that it adds to.
    std::jthread m_Thread;
};

TEST_F(BootTest, ADisplayThatAnswersButTurnsTheWindowSystemAwayIsTriedThreeTimesAndNamedForWhatItDid)
{
    const std::unique_ptr<ChildProcess> real = StartDisplay("800x1000x24");
    ASSERT_TRUE(real);
    // The number is followed by a line end in the file, which is trimmed off.
    const int number = std::stoi(std::string(Trim(m_Folder.Read("display.txt"))));
    // The first connection is the program's own question whether the display answers; each one turned away
    // after it is a failed start of the window system. Three tries are made, a second apart.
    const struct
    {
        // Connections turned away after the program's first question. With 2 the third start of
        // the window system gets through; with 3 all the tries are used up.
        int refusedStarts;
        bool onScreen;
    } cases[] = {{0, true}, {2, true}, {3, false}};
    for (const auto& [refusedStarts, onScreen] : cases)
    {
        std::optional<RefusingDisplay> display;
        // Emplaced because the class can be neither copied nor moved. The 1 stands for the
        // program's own question, which is refused in every case: a refusal is still an answer.
        display.emplace(1 + refusedStarts, number);
        Run(fmt::format("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY={} {}SDL_AUDIODRIVER=dummy '{}' "
                        "--home '{}' --local --frames 5 > '{}' 2>&1",
                        display->Name(), mc_ChildEnvironment, ORVANE_APP, m_Folder.Path("home"),
                        m_Folder.Path("output.txt")));
        // The count and the name are taken while the object still exists; the reset below ends its
        // threads and its listener.
        const int connections = display->Connections();
        const std::string name = display->Name();
        display.reset();
        const std::string output = m_Folder.Read("output.txt");
        const std::vector<std::string> offScreen =
            Lines(output, std::regex("The window is off screen: (.*)"));
        if (onScreen)
        {
            EXPECT_THAT(offScreen, testing::IsEmpty()) << refusedStarts << output;
            // At least one connection beyond the refused ones must have come for the window to be
            // on the screen: with 2 refused starts, more than 3.
            EXPECT_GT(connections, 1 + refusedStarts) << refusedStarts;
        }
        else
        {
            EXPECT_EQ(offScreen, std::vector<std::string>{fmt::format(
                                     "the window could not be made on the display {} (DISPLAY), which "
                                     "answers: {} (3 tries)",
                                     name, RefusingDisplay::mc_Reason)})
                << output;
            // One question and three starts make exactly 4 connections; a fifth would be a further
            // try.
            EXPECT_EQ(connections, 1 + refusedStarts) << "no fourth try";
        }
        // The window system's library tells each refusal itself, on a line of its own; the program tries no
        // other display.
        EXPECT_EQ(Lines(output, std::regex("(?:^|\n)(" + std::string(RefusingDisplay::mc_Reason) + ")(?=\n)"))
                      .size(),
                  static_cast<std::size_t>(refusedStarts))
            << output;
        // Wayland clients look for their socket in the folder that this variable names, so a
        // complaint about it would show that the program had turned to Wayland after all.
        EXPECT_THAT(output, testing::Not(testing::HasSubstr("XDG_RUNTIME_DIR"))) << output;
        fs::remove_all(m_Folder.Path("home"));
    }
}

TEST_F(BootTest, ADisplayThatTurnsAwayAClientWithoutItsCookieIsNamedInTheDisplaysOwnWords)
{
    // A cookie for every display of any machine, which only the server is given.
    const std::string name = "MIT-MAGIC-COOKIE-1";
    const std::string cookie = "0123456789abcdef";
    // The head of an Xauthority entry, with numbers of two bytes, high byte first: the family that
    // matches any host, an empty address, an empty display number that matches every display, and
    // the length of the name, which is 18.
    std::string entry = {'\xff', '\xff', 0, 0, 0, 0, 0, static_cast<char>(name.size())};
    entry += name;
    // The list form keeps the zero byte. A string literal beginning with one would be taken as an
    // empty string and the length would lose its high byte.
    entry += {0, static_cast<char>(cookie.size())};
    entry += cookie;
    m_Folder.Write("server-cookies", entry);
    const std::unique_ptr<ChildProcess> display =
        StartDisplay("800x1000x24", m_Folder.Path("server-cookies"));
    ASSERT_TRUE(display);
    const std::string number = std::string(Trim(m_Folder.Read("display.txt")));
    // XAUTHORITY names a file that is not written, so the app has no cookie to offer and does not
    // fall back on the one of the user who runs the tests.
    Run(fmt::format(
        "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:{} XAUTHORITY='{}' {}SDL_AUDIODRIVER=dummy "
        "'{}' --home '{}' --local --frames 5 > '{}' 2>&1",
        number, m_Folder.Path("no-cookies"), mc_ChildEnvironment, ORVANE_APP, m_Folder.Path("home"),
        m_Folder.Path("output.txt")));
    display->Stop();
    const std::string output = m_Folder.Read("output.txt");
    // The words after "answers:" are those of the X server itself. The count of tries shows that a
    // refusal for want of a cookie is tried again like any other.
    EXPECT_EQ(Lines(output, std::regex("The window is off screen: (.*)")),
              std::vector<std::string>{fmt::format(
                  "the window could not be made on the display :{} (DISPLAY), which answers: Authorization "
                  "required, but no authorization protocol specified (3 tries)",
                  number)})
        << output;
}

TEST_F(BootTest, AWindowAskedLargerThanTheDisplayLandsOnItScaledDownAndTheTerminalSaysSo)
{
    const std::unique_ptr<ChildProcess> display = StartDisplay("1366x768x24");
    ASSERT_TRUE(display);
    const std::string name = ":" + std::string(Trim(m_Folder.Read("display.txt")));
    // The size asked for, 540x960, is higher than the display's 768 lines, while its width would
    // fit.
    Run(fmt::format(
        "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY={} {}SDL_AUDIODRIVER=dummy '{}' --home '{}' "
        "--local --size 540x960 --frames 30 > '{}' 2>&1",
        name, mc_ChildEnvironment, ORVANE_APP, m_Folder.Path("home"), m_Folder.Path("output.txt")));
    display->Stop();
    const std::string output = m_Folder.Read("output.txt");
    // The height decides the scale: 768 / 960 = 0.8, and 540 * 0.8 = 432, so the window keeps its
    // proportions.
    EXPECT_THAT(output,
                testing::HasSubstr("The window is 432x768 on the display, smaller than the 540x960 asked "
                                   "for; frames are drawn at 540x960 and shown scaled"));
    // A window that ended up off screen would make the check of its size pointless.
    EXPECT_THAT(output, testing::Not(testing::HasSubstr("off screen")));
}

TEST_F(BootTest, TheTerminalGetsWarningsAndErrorsUnlessAskedForMore)
{
    Pack();
    for (const bool verbose : {false, true})
    {
        fs::remove_all(m_Folder.Path("home"));
        std::vector<std::string> options{"--content", Path("content"), "--home", Path("home"), "--local"};
        if (verbose)
            options.push_back("--verbose");
        // The awaited line goes to the log in both rounds, so the wait is the same with and
        // without the option; what differs is the terminal output, looked at below.
        BootUntil("-----Game Initialize( ", options);
        const std::string output = m_Folder.Read("output.txt");
        // Comparing with the flag checks both directions: the line must be there when asked for
        // and must be absent otherwise.
        EXPECT_EQ(output.find("-----Game Initialize( ") != std::string::npos, verbose) << output;
    }
}

TEST_F(BootTest, EveryProgramEndsWith2OnABadOptionAnd0WhenAllWentWell)
{
    const struct
    {
        std::string command;
        int status;
    } cases[] = {
        {fmt::format("'{}' --units 0", ORVANE_APP), 2},
        {fmt::format("'{}' --units 10001", ORVANE_APP), 2},
        {fmt::format("'{}' --colour", ORVANE_TOOL), 2},
        {fmt::format("'{}' --help", ORVANE_APP), 0},
        {fmt::format("'{}' '{}' --units -5", ORVANE_SERVER, m_Folder.Path()), 2},
        {fmt::format("'{}' --help", ORVANE_SERVER), 0},
        {fmt::format("'{}' --nothing", ORVANE_PACKER), 2},
        {fmt::format("'{}'", ORVANE_METADATA), 2},
        {fmt::format("cd '{}' && '{}' --help", m_Folder.Path(), ORVANE_METADATA), 0},
    };
    for (const auto& [command, status] : cases)
    {
        // The output is thrown away and not kept in the temporary folder, because the check at the
        // end wants that folder empty.
        const int result = std::system((command + " > /dev/null 2>&1").c_str());
        // std::system gives a wait status, not an exit code. A program ended by a signal has no
        // exit code to compare, so that is ruled out first.
        ASSERT_TRUE(WIFEXITED(result)) << command;
        EXPECT_EQ(WEXITSTATUS(result), status) << command;
    }
    // The metadata program is run from inside this folder for the sake of this check: anything it
    // wrote to its working directory would be found here.
    EXPECT_TRUE(fs::is_empty(m_Folder.Path())) << "--help writes nothing";
}

TEST_F(BootTest, EveryProgramNamesABadOptionAndListsOnlyTheOptionsItHonours)
{
    const struct
    {
        std::string command;
        // Text that the output must contain. Where it ends in a line end, the match also fixes
        // where the list stops: "--port" and then the line end would not match if the 8080 behind
        // it were listed too.
        std::string said;
    } bad[] = {
        {fmt::format("'{}' --bogus", ORVANE_APP), "--bogus"},
        {fmt::format("'{}' --bogus", ORVANE_TOOL), "--bogus"},
        {fmt::format("'{}' --units 5", ORVANE_TOOL), "--units"},
        // Named in the order given, and as unknown also where a value follows it.
        {fmt::format("'{}' --units abc", ORVANE_TOOL), "not expected: --units abc\n"},
        {fmt::format("'{}' --bogus 3 '{}'", ORVANE_APP, m_Folder.Path()),
         fmt::format("not expected: --bogus 3 {}\n", m_Folder.Path())},
        {fmt::format("'{}' --port 8080 '{}' -o '{}'", ORVANE_PACKER, m_Folder.Path(), m_Folder.Path("out")),
         "not expected: --port\n"},
        {fmt::format("'{}' --bogus", ORVANE_PACKER), "--bogus"},
        {fmt::format("'{}' '{}' --bogus -o '{}'", ORVANE_PACKER, m_Folder.Path(), m_Folder.Path("out")),
         "--bogus"},
        {fmt::format("'{}' --bogus", ORVANE_METADATA), "--bogus"},
        {fmt::format("'{}' '{}' extra", ORVANE_METADATA, m_Folder.Path("images")), "extra"},
    };
    for (const auto& [command, said] : bad)
    {
        // The test command turns the expected code 2 into success for Run; any other code, 0 among
        // them, fails.
        Run(fmt::format("{} > '{}' 2>&1; test $? -eq 2", command, m_Folder.Path("said.txt")));
        EXPECT_THAT(m_Folder.Read("said.txt"), testing::HasSubstr(said)) << command;
    }

    // Options that the app lists in its help and the tool must not.
    const std::vector<std::string> gameFlow = {"--control-url", "--field", "--units"};
    Run(fmt::format("'{}' --help > '{}'", ORVANE_APP, m_Folder.Path("help.txt")));
    for (const std::string& option : gameFlow)
        EXPECT_THAT(m_Folder.Read("help.txt"), testing::HasSubstr(option));
    Run(fmt::format("'{}' --help > '{}'", ORVANE_TOOL, m_Folder.Path("help.txt")));
    for (const std::string& option : gameFlow)
        EXPECT_THAT(m_Folder.Read("help.txt"), testing::Not(testing::HasSubstr(option)));
    // Shows that the tool's help has content, so that the absences above are not merely those of
    // an empty file.
    EXPECT_THAT(m_Folder.Read("help.txt"), testing::HasSubstr("--local"));
}

TEST_F(BootTest, AlteredOrUnsignedModuleRunsNoneOfItsCode)
{
    // In the first case a signature is there but belongs to other bytes; in the second the module
    // is whole and its signature is missing. Both have to end in the same refusal.
    const std::function<void(const fs::path&)> alterations[] = {
        AlterModule,
        [](const fs::path& folder) { fs::remove(folder / "Orvane.HotUpdate.dll.bytes.sig"); },
    };
    for (const auto& alter : alterations)
    {
        // All three folders go before Pack runs again. It cannot copy onto an existing
        // module-content, and an old home folder would mix the previous log and cache into this
        // round.
        fs::remove_all(m_Folder.Path("content"));
        fs::remove_all(m_Folder.Path("home"));
        fs::remove_all(m_Folder.Path("module-content"));
        Pack(alter);
        const std::string log = Boot();
        EXPECT_THAT(log,
                    testing::HasSubstr("The signature of module Orvane.HotUpdate.dll.bytes does not verify"));
        EXPECT_THAT(log, testing::HasSubstr("GameInitializer did not find the GameManager!"));
        EXPECT_THAT(log, testing::Not(testing::HasSubstr("GameManager Initialize: ")));
        EXPECT_THAT(log, testing::Not(testing::HasSubstr("GameManager Quit: ")));
        // A refused module does not stall the start: the last line of start-up comes all the same,
        // and Boot waits for it.
        EXPECT_THAT(log, testing::HasSubstr("VSC=0 FR=60"));
    }
}

TEST_F(BootTest, ToolBuildWithoutResourceAddressStartsTheAddressSystemAndReachesTheToolManager)
{
    Pack();
    // Neither local mode nor a resource address in the tool's archive: the tool starts the address system
    // itself.
    const std::string log =
        BootUntil(mc_Started, {"--content", Path("content"), "--home", Path("home")}, ORVANE_TOOL);

    EXPECT_THAT(log, testing::HasSubstr("-----Tool Initialize( "));
    const std::vector<std::string> progress =
        Lines(log, std::regex(R"(-----[^\n]*, progress\( ([0-9]+) \)-----)"));
    // The tool passes nine steps; 18, 22 and 45 of the app's list do not occur.
    EXPECT_THAT(progress, testing::ElementsAre("5", "10", "15", "20", "25", "30", "35", "40", "50"));
    EXPECT_THAT(Lines(log, std::regex(R"(-----Initialize ([a-z ]+), progress)")),
                testing::ElementsAre("audio manager", "perch core data", "first switch", "java bridge",
                                     "perch mesh data", "set initializer", "network", "tool manager"));
    EXPECT_EQ(Lines(log, std::regex("(ToolManager Initialize: )")).size(), 1u);
    const std::size_t sceneStates = PositionOf(log, "IntStateFactory register state finish: 1");
    // The scene state is registered between steps 35 and 40 here, one step number earlier than in
    // the app, where it falls between 40 and 45.
    EXPECT_LT(PositionOf(log, "progress( 35 )"), sceneStates);
    EXPECT_LT(sceneStates, PositionOf(log, "progress( 40 )"));
    EXPECT_LT(PositionOf(log, "ToolManager Initialize: "), PositionOf(log, "VSC=0 FR=60"));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("GameInitializer")));
}

// Port 1 of the loopback interface, which an ordinary machine leaves closed, so a request is
// refused quickly and without leaving the machine.
constexpr char mc_DeadControlUrl[] = "http://127.0.0.1:1/";

/// The real app online against the real sample server, which serves a version file with the catalog
/// "a/P/c.json" below its own root and a module of its own, behind a first base URL that is dead.
class OnlineBootTest : public BootTest
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
#ifdef __SANITIZE_ADDRESS__
        // Replaces the base fixture's setting and does not add to it: leak detection is off for
        // these tests, where the base has it on with suppressions.
        setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
#endif
        // This is the shipped content, packed before a test publishes anything; the served content
        // is measured against it.
        Pack();
    }

    /// Lays out what the server serves; `alter` may change the module's files before they are packed.
    void Publish(const std::function<void(const fs::path&)>& alter)
    {
        const fs::path source = m_Folder.Path("served-source");
        // Clearing the folder first lets Publish be called again without running into files that
        // exist.
        fs::remove_all(source);
        fs::copy(ORVANE_SAMPLE_CONTENT "/bundles", source, fs::copy_options::recursive);
        // Merges the module's bundles into the folder that already has the sample's, so that one
        // pack run covers both.
        fs::copy(ORVANE_MODULE_CONTENT "/bundles", source, fs::copy_options::recursive);
        // Called without a check, so even a test that changes nothing has to pass a function that
        // does nothing.
        alter(source / "dlls/DLLs");
        // The path a/P and the name c.json recur in the packer's output folder and in the version
        // file below. All three have to agree, or the app asks for a catalog at a path that is not
        // served.
        m_Folder.Write("served-source/pack.json",
                       R"({"catalog": "c.json", "url": "http://127.0.0.1/a/P/", "hashedNames": true,
                           "labels": {"Main": ["tables", "ui", "guide", "scenes"], "Preload": ["dlls"]}})");
        fs::remove_all(m_Folder.Path("served"));
        Run(fmt::format("'{}' --output '{}' '{}'", ORVANE_PACKER, m_Folder.Path("served/a/P"),
                        source.string()));
        m_Folder.Write("served/ctl/Android_middle2.4", "online");
        // The words between @ signs stand for addresses that are not known until a server runs. A
        // test that needs another version file calls ServeVersion after Publish, whose file it
        // then replaces.
        ServeVersion(
            "-upgradeswitch:true\n-clientversion:2.4.20\n-url:@HTTP_ROOT@\n-addressurl:a\n"
            "-addresspath:P\n-addresscat:c.json\n-serverip:@SOCKET_HOST@\n-serverport:@SOCKET_PORT@\n");
    }

    void ServeVersion(std::string_view text) const
    {
        m_Folder.Write("served/up/Android_Version.txt", text);
    }

    /// `options` are added to the server's command line.
    void StartServer(const std::vector<std::string>& options = {})
    {
        const std::string ports = m_Folder.Path("ports.txt");
        // A file left by an earlier server would end the wait below at once and hand over a port
        // that is no longer served.
        fs::remove(ports);
        std::vector<std::string> arguments{ORVANE_SERVER, m_Folder.Path("served"), "--ports-file", ports};
        arguments.insert(arguments.end(), options.begin(), options.end());
        // Takes the place of any server held so far. The tests that start several stop the
        // previous one first and check how it ended.
        m_Server = std::make_unique<ChildProcess>(arguments, m_Folder.Path("server.txt"));
        // A server that dies at once also ends the wait, and the next assertion then reports it.
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(ports) || !m_Server->Running(); }));
        ASSERT_TRUE(m_Server->Running());
        std::istringstream lines(m_Folder.Read("ports.txt"));
        std::string key;
        // The file begins with the word http and its port. Checking the word guards against taking
        // the port of some other entry.
        lines >> key >> m_HttpPort;
        ASSERT_EQ(key, "http");
    }

    /// Starts the app on the home folder, lets it run until start-up has ended, then closes it; gives the log
    /// of this start alone.
    std::string BootOnline(const std::string& home, std::string_view until = mc_Started)
    {
        // The dead URL comes first, so each start made this way has to get past a failed server
        // before it reaches the real one.
        return Boot(home, until, {mc_DeadControlUrl, fmt::format("http://127.0.0.1:{}/", m_HttpPort)});
    }

    /// Starts the app with these base URLs and closes it once its log has a line with `until`; it must then
    /// end with success.
    std::string Boot(const std::string& home, std::string_view until, const std::vector<std::string>& urls)
    {
        // Taken before the app starts, so that LogSince can cut off what earlier starts on the
        // same home folder have written.
        const std::string logs = m_Folder.Path(home + "/Orvane/Logs");
        const std::map<fs::path, std::size_t> before = LogSizes(logs);
        std::vector<std::string> arguments = {ORVANE_APP, "--content",         m_Folder.Path("content"),
                                              "--home",   m_Folder.Path(home), "--frames",
                                              "6000"};
        for (const std::string& url : urls)
            arguments.insert(arguments.end(), {"--control-url", url});
        ChildProcess app(arguments, m_Folder.Path("app.txt"));
        EXPECT_TRUE(WaitUntil([&] { return LogSince(logs, before).find(until) != std::string::npos; }))
            << m_Folder.Read("app.txt");
        EXPECT_TRUE(app.Stop()) << m_Folder.Read("app.txt");
        // Read after the stop, so the lines of the quit belong to the result.
        return LogSince(logs, before);
    }

    /// The log files are named by the minute, so a start may add to an earlier one or begin a new one.
    static std::map<fs::path, std::size_t> LogSizes(const std::string& folder)
    {
        // The map sorts by path, and since the names carry the time, that is also the order in
        // which the files were begun.
        std::map<fs::path, std::size_t> sizes;
        std::error_code missing;
        for (const fs::directory_entry& file : fs::directory_iterator(folder, missing))
            sizes[file.path()] = file.file_size();
        return sizes;
    }

    /// What the log files have gained since their sizes were taken, oldest file first.
    static std::string LogSince(const std::string& folder, const std::map<fs::path, std::size_t>& sizes)
    {
        std::string log;
        for (const auto& [path, size] : LogSizes(folder))
        {
            std::ifstream in(path, std::ios::binary);
            const auto known = sizes.find(path);
            // A file that is new since then is read from its beginning. One that had 1200 bytes
            // before and has 3000 now gives its last 1800. With an empty map the result is the
            // whole log.
            in.seekg(static_cast<std::streamoff>(known == sizes.end() ? 0 : known->second));
            log.append(std::istreambuf_iterator<char>(in), {});
        }
        return log;
    }

    std::vector<std::string> Requests() const
    {
        std::vector<std::string> requests;
        std::istringstream lines(m_Folder.Read("server.txt"));
        for (std::string line; std::getline(lines, line);)
        {
            // The server's output has other lines as well; those of requests begin with the method
            // and go on with the path, the status and, as the tests read it, the number of bytes.
            if (line.starts_with("GET "))
                requests.push_back(line);
        }
        return requests;
    }

    // Counts the bundles served in full so far. The number covers all starts against the server,
    // so tests compare it before and after a start.
    int BundleDownloads() const
    {
        const std::regex bundle(R"(GET /a/P/[^ ]+\.bundle 200 .*)");
        return static_cast<int>(std::ranges::count_if(
            Requests(), [&](const std::string& line) { return std::regex_match(line, bundle); }));
    }

    /// Starts the app on the home folder and kills it once `moment` holds.
    void BootAndKill(const std::string& home, const std::function<bool()>& moment)
    {
        const std::vector<std::string> arguments = {ORVANE_APP,
                                                    "--content",
                                                    m_Folder.Path("content"),
                                                    "--home",
                                                    m_Folder.Path(home),
                                                    "--frames",
                                                    "6000",
                                                    "--control-url",
                                                    mc_DeadControlUrl,
                                                    "--control-url",
                                                    fmt::format("http://127.0.0.1:{}/", m_HttpPort)};
        ChildProcess app(arguments, m_Folder.Path("app.txt"));
        EXPECT_TRUE(WaitUntil([&] { return moment() || !app.Running(); })) << home << "\n"
                                                                           << m_Folder.Read("server.txt");
        // The app must still be running at the chosen moment, or nothing would be interrupted.
        // There is no Stop: the process object goes out of scope while the app runs, and that cuts
        // it off without the normal quit.
        EXPECT_TRUE(app.Running()) << home << m_Folder.Read("app.txt");
    }

    /// The bundle entries of the cache that count as downloaded but do not hold the bytes that their folder
    /// is named by.
    std::vector<std::string> BrokenCacheEntries(const std::string& home) const
    {
        std::vector<std::string> broken;
        std::error_code missing;
        const fs::path bundles = m_Folder.Path(home + "/Cache/bundles");
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(bundles, missing))
        {
            // The presence of __info is what marks an entry as downloaded. Folders without it are
            // unfinished work and are passed over, since an interrupted start may leave them.
            if (file.path().filename() != "__info")
                continue;
            const fs::path entry = file.path().parent_path();
            const std::string data = fs::relative(entry / "__data", m_Folder.Path()).string();
            // The folder's name is the SHA-256 of its data in hexadecimal. A missing data file is
            // looked for first, and counts as broken like a wrong digest does.
            if (!m_Folder.Has(data) || Engine::Digest::Sha256Hex(m_Folder.Read(data)) != entry.filename())
                broken.push_back(fs::relative(entry, bundles).string());
        }
        return broken;
    }

    // Writes the signature beside the module under the same name with .sig added. It covers the
    // bytes as they are now, so any change to the module has to come before this call.
    static void Sign(const fs::path& module)
    {
        Run(fmt::format("'{}' pkeyutl -sign -rawin -inkey '{}' -in '{}' -out '{}.sig'", ORVANE_OPENSSL,
                        ORVANE_MODULE_PRIVATE_KEY, module.string(), module.string()));
    }

    // Empty until StartServer has run, which also sets the port below.
    std::unique_ptr<ChildProcess> m_Server;
    int m_HttpPort = 0;
};

TEST_F(OnlineBootTest, DeadFirstServerIsSkippedTheServersModuleRunsAndTheSecondStartDownloadsNoBundle)
{
    // The served module is the sample's with bytes of its own after the end, signed again: its size tells it
    // apart from the shipped one.
    std::uintmax_t servedSize = 0;
    Publish([&](const fs::path& folder) {
        const fs::path module = folder / "Orvane.HotUpdate.dll.bytes";
        // The stream is a temporary and is closed at the end of this statement, so the added bytes
        // are on disk before the module is signed and measured.
        std::ofstream(module, std::ios::binary | std::ios::app) << std::string(4096, '\0');
        Sign(module);
        servedSize = fs::file_size(module);
    });
    StartServer();

    const std::string first = BootOnline("home");
    const std::vector<std::string> requests = Requests();
    // An assertion and not an expectation, because the next lines index into the list.
    ASSERT_GE(requests.size(), 3u);
    // The 6 is the size of the control file, which holds the word "online".
    EXPECT_EQ(requests[0], "GET /ctl/Android_middle2.4 200 6");
    EXPECT_THAT(requests[1], testing::StartsWith("GET /up/Android_Version.txt 200 "));
    EXPECT_THAT(requests, testing::Contains(testing::StartsWith("GET /a/P/c.json 200 ")));
    // Exactly one failure is logged: the dead first URL is tried, reported and left behind.
    EXPECT_EQ(Lines(first, std::regex(R"(\[Error\](UpgradeAddressManager download control file failure: ))"))
                  .size(),
              1u);
    EXPECT_THAT(m_Folder.Read("home/Cache/SystemSwitch.txt"), testing::HasSubstr("UpgradeMode:online"));
    EXPECT_THAT(first, testing::HasSubstr("AddressManager set load url: " +
                                          fmt::format("http://127.0.0.1:{}/a/P/", m_HttpPort)));
    // The size tells which module was taken: the served one is 4096 bytes longer than the shipped
    // one.
    EXPECT_THAT(first, testing::HasSubstr(fmt::format(
                           "Find the address dll( Orvane.HotUpdate.dll.bytes ) size: {}", servedSize)));
    EXPECT_EQ(Lines(first, std::regex("(GameManager Initialize: )")).size(), 1u);
    EXPECT_LT(PositionOf(first, "-----Game Quit( "), PositionOf(first, "GameManager Quit: "));
    // The other bundles are the shipped ones, which the first start copies into the cache.
    const int downloads = BundleDownloads();
    EXPECT_EQ(downloads, 1);

    const std::string second = BootOnline("home");
    // The count goes on from the first start, so an unchanged number means that the second start
    // took all its bundles from the cache.
    EXPECT_EQ(BundleDownloads(), downloads);
    EXPECT_EQ(Lines(second, std::regex("(GameManager Initialize: )")).size(), 1u);
    EXPECT_THAT(second, testing::HasSubstr(fmt::format(
                            "Find the address dll( Orvane.HotUpdate.dll.bytes ) size: {}", servedSize)));
    EXPECT_TRUE(m_Server->Stop()) << m_Folder.Read("server.txt");
}

TEST_F(OnlineBootTest, LocalModeHoldsForItsOwnRunOnly)
{
    Publish([](const fs::path&) {});
    StartServer();

    // The name is qualified because this fixture's own Boot hides the one of the base. Both starts
    // use the same home folder, so a local mode that had been stored would carry over to the
    // second.
    const std::string local = BootTest::Boot();
    EXPECT_THAT(local, testing::HasSubstr("LocalMode=True"));
    // The server is running, so an empty list shows that the local start did not ask it for
    // anything.
    EXPECT_THAT(Requests(), testing::IsEmpty());

    const std::string online = BootOnline("home");
    EXPECT_THAT(online, testing::HasSubstr("LocalMode=False"));
    // BootOnline gives the log of its own start alone, so the line of the local start before it
    // does not get in the way.
    EXPECT_THAT(online, testing::Not(testing::HasSubstr("LocalMode=True")));
    EXPECT_THAT(Requests(), testing::Contains(testing::StartsWith("GET /a/P/c.json 200 ")));
    EXPECT_EQ(Lines(online, std::regex("(GameManager Initialize: )")).size(), 1u);
    EXPECT_THAT(m_Folder.Read("home/Cache/SystemSwitch.txt"), testing::HasSubstr("LocalMode:false"));
    EXPECT_TRUE(m_Server->Stop()) << m_Folder.Read("server.txt");
}

TEST_F(OnlineBootTest, AlteredServedModuleWithAMatchingCatalogRunsNoneOfItsCode)
{
    // The module is altered before the packing, so the catalog describes the altered bytes
    // correctly, while the signature beside them is still that of the original.
    Publish(AlterModule);
    StartServer();

    const std::string log = BootOnline("home");
    EXPECT_THAT(Requests(), testing::Contains(testing::StartsWith("GET /a/P/c.json 200 ")));
    // The bundle was downloaded and the log below complains of the signature, so it is the
    // signature that holds the module back and not the transfer.
    EXPECT_EQ(BundleDownloads(), 1);
    EXPECT_THAT(log,
                testing::HasSubstr("The signature of module Orvane.HotUpdate.dll.bytes does not verify"));
    EXPECT_THAT(log, testing::HasSubstr("GameInitializer did not find the GameManager!"));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("GameManager Initialize: ")));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("GameManager Quit: ")));
    EXPECT_TRUE(m_Server->Stop()) << m_Folder.Read("server.txt");
}

TEST_F(OnlineBootTest, NewerApplicationIsDownloadedIntoThePackFolderAndHandedToTheInstaller)
{
    // Written over the switches that SetUp has packed, to give this start the automatic upgrade of
    // the application.
    m_Folder.Write("content/resources/Config/SystemSwitch.txt",
                   "ReleaseMode:true\nLocalMode:false\nHybridMode:true\nAutoUpgradePack:true\nLogMode:none\n"
                   "UpgradeMode:middle\n");
    Publish([](const fs::path&) {});
    // Replaces the version file from Publish with a higher client version and two packs of
    // different names. The file of the second pack is not put on the server.
    ServeVersion("-upgradeswitch:true\n-clientversion:2.5.0\n-pack:com.orvane.app,pkg/a.apk\n"
                 "-pack:other.app,pkg/b.apk\n");
    m_Folder.Write("served/pkg/a.apk", "package bytes");
    StartServer();

    const std::string pack = m_Folder.Path("home/Cache/Pack/Android_Pack_2.5.0.apk");
    // Waits for the handover to the installer, since a start that ends this way does not reach the
    // usual last line of start-up.
    const std::string log = BootOnline("home", "install application pack: ");
    EXPECT_EQ(m_Folder.Read("home/Cache/Pack/Android_Pack_2.5.0.apk"), "package bytes");
    EXPECT_THAT(log, testing::HasSubstr("ApplicationPackBase install application pack: " + pack));
    const std::string deleted =
        "UpgradeConfigUtils delete config file: " + m_Folder.Path("home/Cache/SystemSwitch.txt");
    // The cached switches have to be gone before the new application is installed, and so the
    // order is checked and not just that both lines exist.
    EXPECT_LT(PositionOf(log, deleted), PositionOf(log, "install application pack: "));
    EXPECT_THAT(Requests(), testing::Contains(testing::StartsWith("GET /pkg/a.apk 200 ")));
    // No catalog was asked for: the new application takes the place of the content update in this
    // run.
    EXPECT_THAT(Requests(), testing::Not(testing::Contains(testing::StartsWith("GET /a/P/c.json"))));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("GameInitializer")));
    EXPECT_TRUE(m_Server->Stop());
}

TEST_F(OnlineBootTest, AStartKilledAtAnyPointOfTheUpdateIsCompletedByTheNextStart)
{
    // A module of the server's own, so that its bundle is downloaded.
    Publish([](const fs::path& folder) {
        const fs::path module = folder / "Orvane.HotUpdate.dll.bytes";
        std::ofstream(module, std::ios::binary | std::ios::app) << std::string(4096, '\0');
        Sign(module);
    });
    // Gives a condition that reads the server's output afresh on each call. It keeps a view of the
    // text and not a copy, so the argument has to outlive it, as the literals below do.
    const auto served = [&](std::string_view request) {
        return [this, request] { return m_Folder.Read("server.txt").find(request) != std::string::npos; };
    };
    // The home name is captured by value, because the condition is called long after this function
    // has returned.
    const auto logged = [&](const std::string& home, std::string_view text) {
        return [this, home, text] {
            std::string log;
            std::error_code missing;
            for (const fs::directory_entry& file :
                 fs::directory_iterator(m_Folder.Path(home + "/Orvane/Logs"), missing))
                log += m_Folder.Read(fs::relative(file.path(), m_Folder.Path()).string());
            return log.find(text) != std::string::npos;
        };
    };
    // Holds while a download has put some bytes into its .part file but the file still bears that
    // name, which is the middle of writing a bundle.
    const auto bundleWritten = [&](const std::string& home) {
        return [this, home] {
            std::error_code missing;
            for (const fs::directory_entry& file :
                 fs::recursive_directory_iterator(m_Folder.Path(home + "/Cache/bundles"), missing))
            {
                if (file.path().extension() == ".part" && file.file_size(missing) > 0)
                    return true;
            }
            return false;
        };
    };
    // The moments follow the course of an update from the version file to the end of the preload.
    // Each has a home folder of its own, so each of the killed starts is a first start.
    const struct
    {
        std::string home;
        std::function<bool()> moment;
    } kills[] = {
        {"version", served("GET /up/Android_Version.txt")},
        {"catalog", served("GET /a/P/c.json")},
        {"bundle", served(".bundle 200 ")},
        {"midbundle", bundleWritten("midbundle")},
        {"preloaded", logged("preloaded", "Addresses initialize end.")},
    };
    for (const auto& [home, moment] : kills)
    {
        // Every file comes slowly, so that the kill lands while the update runs.
        StartServer({"--piece-size", "4096", "--piece-delay", "40"});
        BootAndKill(home, moment);
        EXPECT_TRUE(m_Server->Stop()) << home;

        // This server runs without the delays, since the completing start has no moment to be
        // caught at.
        StartServer();
        const std::string log = BootOnline(home);
        EXPECT_EQ(Lines(log, std::regex("(GameManager Initialize: )")).size(), 1u) << home << "\n" << log;
        EXPECT_THAT(log, testing::Not(testing::HasSubstr("did not find the GameManager"))) << home;
        // A killed start may leave unfinished entries, but none that is marked as downloaded and
        // holds other bytes than its name says.
        EXPECT_THAT(BrokenCacheEntries(home), testing::IsEmpty()) << home;
        const int downloads = BundleDownloads();
        // A third start, on the completed cache, must not need any further bundle.
        const std::string again = BootOnline(home);
        EXPECT_EQ(BundleDownloads(), downloads) << home;
        EXPECT_EQ(Lines(again, std::regex("(GameManager Initialize: )")).size(), 1u) << home;
        EXPECT_TRUE(m_Server->Stop()) << home;
    }
}

TEST_F(OnlineBootTest, WithEveryServerDeadTheAppOffersToQuitAndASignalAtTheDialogQuitsInTheNormalWay)
{
    // The dialog holds the start, but a signal, not the dialog, ends the run: with the code of a program that
    // the signal ended, and the next start is a first start still.
    for (const int signal : {SIGTERM, SIGINT})
    {
        // The first signal's log would otherwise satisfy the wait of the second round at once, and
        // its lines would be counted twice.
        fs::remove_all(m_Folder.Path("home"));
        ChildProcess app({ORVANE_APP, "--content", m_Folder.Path("content"), "--home", m_Folder.Path("home"),
                          "--control-url", mc_DeadControlUrl},
                         m_Folder.Path("app.txt"));
        EXPECT_TRUE(WaitUntil([&] {
            return Log().find("-----Game Not Reachable Network!-----") != std::string::npos;
        })) << m_Folder.Read("app.txt");
        app.Signal(signal);
        EXPECT_EQ(app.Code(), ChildProcess::mc_SignalExitBase + signal) << m_Folder.Read("app.txt");
        const std::string log = Log();
        EXPECT_EQ(
            Lines(log, std::regex(R"(\[Error\](UpgradeAddressManager download control file failure: ))"))
                .size(),
            1u)
            << signal;
        EXPECT_LT(PositionOf(log, "-----Game Not Reachable Network!-----"),
                  PositionOf(log, "-----Game Quit( "));
        EXPECT_THAT(log, testing::HasSubstr("The start ended on a dialog of its failure")) << signal;
        EXPECT_THAT(log, testing::Not(testing::HasSubstr("GameInitializer"))) << signal;
        // A cached copy of the switches would make the next start look like a later one.
        EXPECT_FALSE(m_Folder.Has("home/Cache/SystemSwitch.txt")) << signal;
    }
}

TEST_F(OnlineBootTest, TheMatchRunsAgainstTheServerWithoutAnErrorAndOutlivesIt)
{
    Publish([](const fs::path&) {});
    StartServer();
    const std::string logs = m_Folder.Path("home/Orvane/Logs");
    ChildProcess app({ORVANE_APP, "--content", m_Folder.Path("content"), "--home", m_Folder.Path("home"),
                      "--field", "--control-url", fmt::format("http://127.0.0.1:{}/", m_HttpPort)},
                     m_Folder.Path("app.txt"));
    // In the match the server goes away; the app hears of it and goes on until it is closed.
    ASSERT_TRUE(WaitUntil([&] {
        return m_Folder.Read("server.txt").find("FieldFeed took") != std::string::npos || !app.Running();
    })) << m_Folder.Read("server.txt");
    // Tells that the app was given a place in the match before the server is stopped.
    EXPECT_THAT(m_Folder.Read("server.txt"),
                testing::HasSubstr("FieldFeed gave client 1 the player 1 of team 1"));
    EXPECT_TRUE(m_Server->Stop()) << m_Folder.Read("server.txt");
    // The log tells the loss once, by the connection check or by the first send that it drops; the banner
    // tells the user.
    const auto disconnected = [&] {
        // With no earlier sizes to subtract, this reads the complete log of the home folder each
        // time it is asked.
        const std::string log = LogSince(logs, {});
        return log.find("[Warning]Socket( 2 ) lost its connection to 127.0.0.1:") != std::string::npos ||
               log.find("Offline( 2 ) ") != std::string::npos;
    };
    EXPECT_TRUE(WaitUntil([&] { return disconnected() || !app.Running(); })) << m_Folder.Read("app.txt");
    EXPECT_TRUE(app.Running()) << "the app outlives the server\n" << m_Folder.Read("app.txt");
    EXPECT_TRUE(app.Stop()) << m_Folder.Read("app.txt");

    // Read once more after the stop, so errors from the quit are examined too.
    const std::string log = LogSince(logs, {});
    EXPECT_TRUE(disconnected());
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
    {
        // A send to the server that was killed, and the tries to connect to it again, are the failures that
        // this run provokes; a try may come while the broken socket is still held, and then releases it, and
        // a send may find the socket gone between the manager's check and its own.
        const bool provoked = line.find("Send buffer exception: Broken pipe") != std::string::npos ||
                              line.find("Network socket is not connected: ") != std::string::npos ||
                              line.find("Send buffer exception: Connection reset") != std::string::npos ||
                              line.find("connect exception: Connection refused") != std::string::npos ||
                              line.find("The socket was not released: ") != std::string::npos;
        // Each line that reports an error this run did not provoke becomes a failure of its own,
        // with its text.
        if ((line.find("[Error]") != std::string::npos || line.find("[Except]") != std::string::npos) &&
            !provoked)
            ADD_FAILURE() << line;
    }
    // Reports of the sanitizers go to the terminal and not into the log, so the captured output is
    // searched for them.
    EXPECT_THAT(m_Folder.Read("app.txt"), testing::Not(testing::HasSubstr("runtime error:")));
    EXPECT_THAT(m_Folder.Read("app.txt"), testing::Not(testing::HasSubstr("AddressSanitizer")));
}

TEST_F(BootTest, TheSampleServerStopsOnASignalWithTheCodeOfAProgramThatTheSignalEnded)
{
    for (const int signal : {SIGINT, SIGTERM})
    {
        const std::string ports = m_Folder.Path("ports.txt");
        // Without this the second round would find the first server's file and might send its
        // signal before the new server is ready.
        fs::remove(ports);
        ChildProcess server({ORVANE_SERVER, m_Folder.Path(), "--ports-file", ports},
                            m_Folder.Path("server.txt"));
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(ports) || !server.Running(); }));
        server.Signal(signal);
        EXPECT_EQ(server.Code(), ChildProcess::mc_SignalExitBase + signal) << m_Folder.Read("server.txt");
        EXPECT_THAT(m_Folder.Read("server.txt"),
                    testing::HasSubstr(fmt::format("stopping on signal {}", signal)));
    }
}

TEST_F(BootTest, TheSampleServerNamesWhatOnItsLineItDoesNotTake)
{
    const struct
    {
        // Placed in the command unquoted, so that the shell splits it into arguments; an empty
        // text starts the server with none.
        std::string arguments;
        std::string said;
    } cases[] = {
        {"--bogus", "there is no option --bogus"},
        {fmt::format("'{}' --bogus=3", m_Folder.Path()), "there is no option --bogus=3"},
        {fmt::format("--port 8080 '{}'", m_Folder.Path()), "there is no option --port"},
        {fmt::format("'{}' more", m_Folder.Path()), "the argument more is one too many"},
        {"", "the folder to serve is required"},
    };
    for (const auto& [arguments, said] : cases)
    {
        // Run is of no use here, since it takes any code but 0 for a failure and 2 is the one
        // expected.
        const int result = std::system(
            fmt::format("'{}' {} > '{}' 2>&1", ORVANE_SERVER, arguments, m_Folder.Path("said.txt")).c_str());
        ASSERT_TRUE(WIFEXITED(result)) << arguments;
        EXPECT_EQ(WEXITSTATUS(result), 2) << arguments;
        // The whole output is compared, so the complaint has to be one line with nothing before or
        // after it.
        EXPECT_EQ(m_Folder.Read("said.txt"),
                  fmt::format("orvane-sample-server: {}; --help lists the options\n", said))
            << arguments;
    }
}

} // namespace
} // namespace Orvane::Tests
