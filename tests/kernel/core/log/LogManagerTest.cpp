/*
 * Checks the path of a message from the logger and the console to the terminal and the log file.
 * The clock is frozen, so time stamps and the file's name are known in advance. Writing goes on in
 * the background; a test therefore releases the logger, or disposes of its writer, before it
 * compares a file's full text. Console lines are copied into the file with a Sys_ tag unless the
 * engine logger is hidden, so a warning with a stack shows up there twice.
 */
#include "engine/base/Clock.h"
#include "engine/base/Text.h"
#include "engine/net/Http.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/log/FunctionName.h"
#include "kernel/core/log/LogWriter.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/support/KernelTest.h"

namespace
{

// Counts its own formatting through a pointer, since a formatter receives the value as const.
struct Counted
{
    int* timesFormatted;
};

} // namespace

template <>
struct fmt::formatter<Counted> : fmt::formatter<int>
{
    auto format(const Counted& value, fmt::format_context& context) const
    {
        // Prints the count after raising it, so the text itself tells how often formatting has
        // taken place.
        return fmt::formatter<int>::format(++*value.timesFormatted, context);
    }
};

namespace Orvane::Tests
{

using namespace Engine;

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class LogManagerTest : public KernelTest
{
protected:
    // The name carries the frozen minute, 05:06 on 4 March 2025. It must change together with the
    // time set in the constructor.
    static constexpr char mc_File[] = "Orvane/Logs/log_20250304_0506.txt";
    const std::string m_Time = "2025-03-04 05:06:07";

    // Runs before the test's first message, so that the log file is opened under the frozen
    // minute.
    LogManagerTest() { Clock::Freeze(DateTime(2025, 3, 4, 5, 6, 7, DateTimeKind::Local)); }

    std::string Written()
    {
        // Waits for the lines still on their way and closes the file. Read earlier, the file could
        // lack its last lines.
        LogManager::Release();
        return m_Home.Read(mc_File);
    }

    // A named function, because the expected line quotes the caller. The placeholders are numbered
    // out of order, and the bool comes out as "True".
    static void Complain() { LogManager::FormatWarning("{1} {0} {2}", 1.5f, std::string("a"), true); }
};

TEST_F(LogManagerTest, LinesHoldTimeTagCallerAndMessage)
{
    // Without this the console's copies would stand between the expected lines.
    LogManager::HideEngineLogger();
    // With false the line has no caller and no stack.
    LogManager::Info("plain", false);
    Complain();
    LogManager::Error("bare", false);
    LogManager::Critical("grave", false);
    // Errors and critical messages are followed by an empty line, infos and warnings are not.
    EXPECT_THAT(SplitLines(Written()),
                ElementsAre(m_Time + "[Info]plain", m_Time + "[Warning]LogManagerTest.Complain(): a 1.5 True",
                            m_Time + "[Error]bare", "", m_Time + "[Critical]grave", ""));
}

TEST_F(LogManagerTest, StacksLeaveOutTheLoggerItself)
{
    LogManager::HideEngineLogger();
    // The format is known only at run time, so fmt::runtime is needed to get round the check at
    // compile time. The formatted message comes first, then the exception's text.
    LogManager::FormatExcept(std::runtime_error("boom"), fmt::runtime(std::string("row {0}")), 7);
    const std::string text = Written();
    EXPECT_THAT(text, StartsWith(m_Time + "[Except]row 7\nboom"));
    // The stack has to begin at the code that logged: the test's body is in it, the logger's own
    // frames are not.
    EXPECT_THAT(text, HasSubstr("TestBody"));
    EXPECT_THAT(text, testing::Not(HasSubstr("Orvane::LogManager::")));
}

TEST_F(LogManagerTest, ConsoleLinesAndProblemsAreCopiedIntoTheFile)
{
    Console::Log("chatter");
    // An assert from the console is not copied, so "doubt" is missing from the expected start of
    // the file.
    Console::Write(LogType::Assert, "doubt");
    LogManager::Info("once", false);
    // A warning's copy from the console carries its stack; the logger's own line names the caller.
    LogManager::Warning("twice");
    const std::string text = Written();
    EXPECT_THAT(text, StartsWith(m_Time + "[Sys_INFO]chatter\n" + m_Time + "[Info]once\n" + m_Time +
                                 "[Sys_WARNING]twice\n"));
    const std::vector<std::string> lines = SplitLines(text);
    // The copy and its stack come first, which leaves the logger's own line as the last.
    EXPECT_THAT(lines.back(), StartsWith(m_Time + "[Warning]"));
    EXPECT_THAT(lines.back(), testing::EndsWith("(): twice"));
}

TEST_F(LogManagerTest, AWarningWithoutItsStackIsWrittenOnce)
{
    LogManager::Warning("the window is off screen", false);
    EXPECT_EQ(m_Console.Count("the window is off screen"), 1) << "the terminal still hears of it";
    // Without a stack the console's copy is left out, and only the logger's line remains.
    EXPECT_EQ(SplitLines(Written()),
              std::vector<std::string>({m_Time + "[Warning]the window is off screen"}));
}

TEST_F(LogManagerTest, WhateverAMessageQuotesTheFileAndTheTerminalGetPlainUtf8)
{
    // The length 13 is needed because the text holds a zero byte: four characters of "red ", the
    // escape character, four of "[31m", then zero, carriage return and two bytes that are not
    // valid UTF-8. The character added after them reverses the direction of the text that follows.
    const std::string quoted = std::string("red \x1B[31m\0\r\xFF\xFE", 13) + "\u202E中文";
    LogManager::Error("error " + quoted, false);
    LogManager::Except(std::runtime_error("thrown " + quoted));
    Console::Write(LogType::Warning, "console " + quoted);
    const std::string text = Written();
    // Decoding and encoding again must change nothing, which holds only if the file is valid
    // UTF-8.
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
    // The test for c >= 0 leaves out the bytes of multi-byte characters where char is signed. The
    // newline is allowed, as it separates the lines.
    EXPECT_TRUE(std::ranges::none_of(text, [](char c) { return c >= 0 && c < ' ' && c != '\n'; })) << text;
    // Each unwanted byte or character gives one replacement mark: one for the escape, then five
    // for zero, carriage return, the two invalid bytes and the direction mark. The Chinese text
    // stays.
    EXPECT_THAT(text, HasSubstr("[Error]error red \uFFFD[31m\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD中文"));
    EXPECT_THAT(text, HasSubstr("thrown red \uFFFD[31m"));
    for (const std::string& line : m_Console.Lines())
        EXPECT_TRUE(std::ranges::none_of(line, [](char c) { return c == '\x1B' || c == '\0' || c == '\r'; }))
            << line;
}

TEST_F(LogManagerTest, ConsoleLinesOfOtherThreadsReachTheFileInTheOrderTheyWereWritten)
{
    Sample::LoopbackHttpServer server;
    server.Serve("/old", {.status = 301, .headers = {{"Location", "/new"}}});
    server.Serve("/new", {.body = "moved"});
    LogManager::Info("before", false);
    // The thread is joined before "after" is logged, which fixes the order that the file has to
    // show.
    std::jthread([&] {
        // The transfer runs on this thread, and says where it was sent.
        EXPECT_TRUE(Http::Perform({.url = server.Url("/old")}).IsSuccess());
        Console::Warning("from a thread");
    }).join();
    LogManager::Info("after", false);
    std::vector<std::string> lines;
    // Stack lines bear no time stamp, so this keeps just the messages.
    for (const std::string& line : SplitLines(Written()))
        if (line.starts_with(m_Time))
            lines.push_back(line.substr(m_Time.size()));
    EXPECT_THAT(lines, ElementsAre("[Info]before",
                                   fmt::format("[Sys_INFO]HTTP redirect from {} to {}", server.Url("/old"),
                                               server.Url("/new")),
                                   "[Sys_WARNING]from a thread", "[Info]after"));
}

TEST_F(LogManagerTest, WarningsFromOnePlaceAreCountedAfterTheFirstFewOfASecondAndOnlyThoseTakeTheStack)
{
    // One lambda makes all these warnings come from a single place in the code.
    const auto send = [](int size) {
        LogManager::FormatWarning("Offline( 3 ) SendBytes( 7 ) =>> {0}", size);
    };
    for (int size = 1; size <= 500; ++size)
        send(size);
    // Comes from another place, so the full count of the first one doesn't hold it back.
    LogManager::Warning("elsewhere", false);
    Clock::Advance(0.5);
    // Half a second after the burst it still belongs to the same run and is only counted.
    send(501);
    Clock::Advance(0.6);
    // Now 1.1 seconds have passed, so the line is written and tells of the 496 held back: 6 to
    // 501.
    send(502);
    send(503);
    Clock::Advance(1.5);
    // Opens a new run with nothing left to report. 504 to 508 are written, and 509 and 510 only
    // counted.
    send(504);
    for (int size = 505; size <= 510; ++size)
        send(size);

    // The console, and with it the symbolised stack, has the first five of each run; the file counts the
    // others.
    EXPECT_EQ(m_Console.Count("SendBytes"), 5 + 1 + 5);
    EXPECT_EQ(m_Console.Count("elsewhere"), 1);
    const std::vector<std::string> lines = SplitLines(Written());
    std::vector<std::string> warnings;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(warnings),
                 [](const std::string& line) { return line.find("[Warning]") != std::string::npos; });
    // Matches the end of the line, so a count that was added by mistake would be noticed.
    const auto sent = [](std::string_view tail) {
        return testing::AllOf(HasSubstr("[Warning]"), testing::EndsWith(fmt::format("=>> {}", tail)));
    };
    // The last entry is written on release: it repeats 508, the last line shown, with the two that
    // came after it.
    EXPECT_THAT(warnings, ElementsAre(sent("1"), sent("2"), sent("3"), sent("4"), sent("5"),
                                      m_Time + "[Warning]elsewhere",
                                      sent("502 ( and 496 more like it since the last line )"), sent("503"),
                                      sent("504"), sent("505"), sent("506"), sent("507"), sent("508"),
                                      sent("508 ( 2 like it since the last line )")));
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& line) { return line.find("[Sys_WARNING]") != std::string::npos; }),
              5 + 5 + 1); // but for the one that wants no stack
}

TEST_F(LogManagerTest, ExceptionsStayOffTheConsoleInOnlineMode)
{
    LogManager::Except(std::runtime_error("shown"));
    SystemSwitch::SwitchOnline();
    // Guard catches the exception, logs it and returns false. Online, the file is the one place
    // where it appears.
    EXPECT_FALSE(LogManager::Guard([] { throw std::runtime_error("hidden"); }));
    EXPECT_THAT(m_Console.Errors(), ElementsAre(HasSubstr("shown")));
    EXPECT_THAT(Written(), HasSubstr("[Except]hidden"));
}

TEST_F(LogManagerTest, HideWordsSetTheMaskAndTheConsole)
{
    // The order of the cases matters, since the state carries over: "none" and "loud" leave mask
    // and console as the case before set them. A hiding word sets the whole mask and so can bring
    // levels back, as from 60 to 62. It also hides the levels below its own: 56 is 63 without the
    // bits 1, 2 and 4. Case and outer spaces don't count.
    const struct
    {
        const char* word;
        int mask;
        bool console;
    } cases[] = {{"", 63, true},          {" HIDEINFO ", 60, false}, {"none", 60, false},
                 {"hidedebug", 62, true}, {"loud", 62, true},        {"hidewarning", 56, false},
                 {"hideerror", 48, false}};
    for (const auto& [word, mask, console] : cases)
    {
        LogManager::HideLog(word);
        // Six levels, one bit each, from 1 to 32.
        for (int bit = 1; bit <= 32; bit *= 2)
            EXPECT_EQ(LogManager::IsShown(LogManager::LogLevel(bit)), (mask & bit) != 0)
                << word << " " << bit;
        EXPECT_EQ(Console::IsEnabled(), console) << word;
    }
    EXPECT_EQ(LogManager::ConvertHideMode(LogHideMode::Error), "hideerror");
    // A value outside the enumeration turns into "none" instead of failing.
    EXPECT_EQ(LogManager::ConvertHideMode(LogHideMode(7)), "none");
}

TEST_F(LogManagerTest, MaskedCallFormatsNothing)
{
    int timesFormatted = 0;
    // Unlike the word "hideinfo", this leaves the console on, so the warning can be read there.
    LogManager::LevelHideInfo();
    LogManager::FormatInfo("{0}", Counted{&timesFormatted});
    LogManager::FormatWarning("{0}", Counted{&timesFormatted});
    // Had the masked call formatted its argument too, the warning would read "2".
    EXPECT_THAT(m_Console.Lines(), ElementsAre("1"));
}

TEST_F(LogManagerTest, ReleaseKeepsEveryLineOfEveryThread)
{
    // Masks the infos and turns the console off; plain Log lines have a level of their own and
    // still get through.
    LogManager::HideLog(LogHideMode::Info);
    std::multiset<std::string> expected;
    {
        // The block ends before anything is compared, and leaving it joins the threads. Otherwise
        // the release could come before their last lines.
        std::vector<std::jthread> threads;
        for (int first = 0; first < 4000; first += 1000)
        {
            // Takes first by value, because the loop changes it while the thread is running.
            threads.emplace_back([first] {
                for (int i = first; i < first + 1000; ++i)
                {
                    LogManager::Log(ToText(i));
                    LogManager::Info("hidden", false);
                }
            });
        }
    }
    for (int i = 0; i < 4000; ++i)
        expected.insert(m_Time + ToText(i));
    const std::vector<std::string> lines = SplitLines(Written());
    // The threads' lines mix in no fixed order, so sorted multisets are compared. A lost line and
    // a doubled one both show.
    EXPECT_TRUE(std::multiset(lines.begin(), lines.end()) == expected);
}

TEST_F(LogManagerTest, LinesAreDroppedOnlyDuringAnUpload)
{
    LogManager::Log("before");
    LogManager::UploadLogsBegin();
    // The file is complete as soon as the call returns, without a release.
    EXPECT_EQ(m_Home.Read(mc_File), m_Time + "before\n");
    LogManager::Log("during");
    LogManager::UploadLogsEnd();
    LogManager::Log("after");
    // After the upload the same file is continued, and "during" is gone for good.
    EXPECT_THAT(SplitLines(Written()), ElementsAre(m_Time + "before", m_Time + "after"));
}

TEST_F(LogManagerTest, FileThatCannotBeOpenedIsReportedForEachLine)
{
    // A plain file where the folder belongs makes each attempt to open the log fail.
    m_Home.Write("Orvane/Logs", "a file in the folder's place");
    testing::internal::CaptureStderr();
    LogManager::Log("one");
    LogManager::Log("two");
    // Both complaints come while the lines are being written, so the release must happen before
    // the captured text is fetched.
    LogManager::Release();
    const auto complaint = HasSubstr("The log file cannot be opened: ");
    EXPECT_THAT(SplitLines(testing::internal::GetCapturedStderr()), ElementsAre(complaint, complaint));
}

TEST_F(LogManagerTest, AFileThatAnotherWriterHoldsIsLeftToIt)
{
    // Another instance of the app started in the same minute: it holds the minute's file.
    LogWriter other;
    other.WriteLog("theirs");
    // Needs the steady clock, as the project's own clock is frozen and would never reach a
    // deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_Home.Has(mc_File) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Stops the test here: if the other writer didn't hold the file yet, the next line could take
    // it.
    ASSERT_TRUE(m_Home.Has(mc_File));
    LogManager::Log("ours");
    LogManager::Release();
    other.WriteLog("theirs again");
    other.Dispose();
    EXPECT_EQ(m_Home.Read(mc_File), "theirs\ntheirs again\n");
    // The name in use gets the suffix _2. LogManager adds the time, a bare LogWriter writes the
    // text as it is.
    EXPECT_EQ(m_Home.Read("Orvane/Logs/log_20250304_0506_2.txt"), m_Time + "ours\n");

    // Once nobody holds it, the next writer goes on in the minute's file.
    LogWriter next;
    next.WriteLog("next");
    next.Dispose();
    // The file is free again and is appended to, not emptied, and it is preferred to the one with
    // the suffix.
    EXPECT_EQ(m_Home.Read(mc_File), "theirs\ntheirs again\nnext\n");
}

TEST_F(LogManagerTest, ALinkInTheLogFilesPlaceIsLeftAloneAndTheLogGoesOn)
{
    const std::string outside = m_Home.Write("elsewhere/precious", "the user's own\n");
    const std::string place = m_Home.Path(mc_File);
    const struct
    {
        const char* kind;
        void (*link)(const std::filesystem::path&, const std::filesystem::path&);
    } cases[] = {
        {"symbolic", [](const auto& to, const auto& at) { std::filesystem::create_symlink(to, at); }},
        {"hard", [](const auto& to, const auto& at) { std::filesystem::create_hard_link(to, at); }},
    };
    for (const auto& [kind, link] : cases)
    {
        // Needed in each round, because the previous one removed the folder.
        std::filesystem::create_directories(std::filesystem::path(place).parent_path());
        link(outside, place);
        testing::internal::CaptureStderr();
        LogWriter writer;
        writer.WriteLog("one");
        writer.WriteLog("two");
        writer.Dispose();
        const std::string warned = testing::internal::GetCapturedStderr();
        EXPECT_EQ(m_Home.Read("elsewhere/precious"), "the user's own\n") << kind;
        EXPECT_EQ(m_Home.Read("Orvane/Logs/log_20250304_0506_2.txt"), "one\ntwo\n") << kind;
        // One warning for two lines: the writer picks its file once and stays with it.
        EXPECT_THAT(SplitLines(warned), ElementsAre(HasSubstr("The log file " + place + " is a link")))
            << kind;
        // Removes the link but not what it points to, so the second round finds the outside file
        // unchanged.
        std::filesystem::remove_all(m_Home.Path("Orvane/Logs"));
    }
}

TEST(PrivateHomeTest, TestWithoutAFixtureHasATemporaryHome)
{
    // Even without KernelTest the home lies in the temporary folder, so a plain TEST doesn't write
    // to the user's own.
    EXPECT_THAT(Device::HomeFolder(), StartsWith(std::filesystem::temp_directory_path() / "orvane-"));
}

TEST(FunctionNameTest, FindsClassAndMethodInASignature)
{
    // The cases are the parser's traps: colons and commas in return types and template arguments,
    // a lambda that counts as its enclosing method, an operator< whose sign opens no template
    // list, and an ABI tag. An anonymous namespace is skipped, so a free function inside it gets
    // the namespace around it as owner.
    const struct
    {
        const char* signature;
        const char* owner;
        const char* method;
    } cases[] = {{"static const std::map<int, a::B>& Orvane::Shop::Buy(int)", "Shop", "Buy"},
                 {"void Orvane::Pool<T>::Revert(T) [with T = std::pair<int, int>]", "Pool", "Revert"},
                 {"Orvane::Shop::~Shop()", "Shop", "~Shop"},
                 {"Orvane::Shop::Open()::<lambda(int)>", "Shop", "Open"},
                 {"bool Orvane::Gem::operator<(const Orvane::Gem&) const", "Gem", "operator<"},
                 {"void Orvane::{anonymous}::Scan()", "Orvane", "Scan"},
                 {"Orvane::(anonymous namespace)::Walker::Step[abi:cxx11]()", "Walker", "Step"},
                 {"int main()", "", "main"}};
    for (const auto& [signature, owner, method] : cases)
    {
        EXPECT_EQ(FunctionName::Parse(signature).owner, owner) << signature;
        EXPECT_EQ(FunctionName::Parse(signature).method, method) << signature;
    }
}

} // namespace Orvane::Tests
