#include "engine/base/Clock.h"
#include "engine/base/Digest.h"
#include "engine/base/Text.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/net/download/DownloadManager.h"
#include "kernel/net/download/HttpDownloader.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/support/KernelTest.h"

#include <fstream>
#include <optional>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Sample::LoopbackHttpServer;

std::string Pattern(std::size_t size, char seed)
{
    std::string bytes(size, 0);
    for (std::size_t index = 0; index < size; ++index)
        bytes[index] = static_cast<char>(seed + index * 7 % 251);
    return bytes;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class DownloadTest : public KernelTest
{
protected:
    DownloadTest()
    {
        m_Server.Serve("/a", {.body = m_First});
        m_Server.Serve("/b", {.body = m_Second});
        m_Manager.AllDownloadFinished = [this] { ++m_AllFinished; };
    }

    /// The manager is the process's: it gets an empty list again, and none of this test's callbacks.
    ~DownloadTest() override
    {
        m_Manager.Dispose();
        m_Manager.tasks = std::make_shared<DownloadTaskList>();
        m_Manager.TaskProgress = nullptr;
        m_Manager.AllDownloadFinished = nullptr;
        m_Manager.FileDecompress = nullptr;
        DownloadManager::Breakpoint = true;
    }

    std::shared_ptr<DownloadTask> Task(const std::string& path, const std::string& content)
    {
        auto task = std::make_shared<DownloadTask>();
        task->Url = m_Server.Url(path);
        task->Filename = m_Home.Path("downloads" + path);
        task->MD5 = Digest::Md5Hex(content);
        task->Finished = [this, path] {
            const std::lock_guard guard(m_Lock);
            m_Finished.push_back(path);
        };
        return task;
    }

    /// Ticks the frames and the timers, as the driver does.
    bool Run(const std::function<bool()>& done)
    {
        return StepUntil([&] {
            TimerManager::Tick();
            return done();
        });
    }

    std::vector<std::string> FinishedTasks()
    {
        const std::lock_guard guard(m_Lock);
        return m_Finished;
    }

    LoopbackHttpServer m_Server;
    DownloadManager& m_Manager = DownloadManager::Instance();
    const std::string m_First = Pattern(1000, 'a');
    const std::string m_Second = Pattern(300, 'b');
    std::atomic<int> m_AllFinished = 0;
    std::mutex m_Lock;
    std::vector<std::string> m_Finished;
};

TEST_F(DownloadTest, ResumesAPartialFileAndTakesTheTasksInTurn)
{
    m_Home.Write("downloads/a", m_First.substr(0, 400));
    auto tasks = std::make_shared<DownloadTaskList>();
    tasks->push_back(Task("/a", m_First));
    tasks->push_back(Task("/b", m_Second));
    m_Manager.tasks = tasks;
    m_Manager.CheckDownLoadList();
    ASSERT_TRUE(Run([this] { return m_AllFinished == 1; }));
    m_Manager.Dispose();

    EXPECT_EQ(FinishedTasks(), std::vector<std::string>({"/a", "/b"}));
    EXPECT_EQ(ReadFile(m_Home.Path("downloads/a")), m_First);
    EXPECT_EQ(ReadFile(m_Home.Path("downloads/b")), m_Second);
    const auto requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].target, "/a");
    EXPECT_FALSE(requests[0].Header("Range"));
    EXPECT_EQ(requests[1].target, "/a");
    EXPECT_EQ(requests[1].Header("Range"), "bytes=400-1000");
    EXPECT_EQ(requests[2].target, "/b");
    EXPECT_FALSE(requests[2].Header("Range"));
    EXPECT_EQ(requests[3].Header("Range"), "bytes=0-300");
    EXPECT_FALSE(m_Manager.tasks);
    EXPECT_EQ(m_AllFinished, 1);

    // A dropped list counts as empty.
    m_Manager.CheckDownLoadList();
    EXPECT_EQ(m_AllFinished, 1);
}

TEST_F(DownloadTest, AFileThatIsCompleteIsOnlyChecked)
{
    m_Home.Write("downloads/a", m_First);
    m_Manager.tasks->push_back(Task("/a", m_First));
    m_Manager.CheckDownLoadList();
    ASSERT_TRUE(Run([this] { return m_AllFinished == 1; }));
    m_Manager.Dispose();
    EXPECT_EQ(m_Server.Requests().size(), 1u);
    EXPECT_EQ(FinishedTasks(), std::vector<std::string>({"/a"}));
}

TEST_F(DownloadTest, AWrongDigestStopsTheListAfterThreeDownloadsAgain)
{
    const auto task = Task("/a", "something else");
    m_Manager.tasks->push_back(task);
    m_Manager.CheckDownLoadList();
    ASSERT_TRUE(Run([this] { return m_Server.Requests().size() == 8; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    m_Manager.Dispose();
    EXPECT_EQ(m_Server.Requests().size(), 8u);
    EXPECT_TRUE(task->IsPending());
    EXPECT_FALSE(std::filesystem::exists(task->Filename));
    EXPECT_EQ(m_AllFinished, 0);

    // Checking the list again tries afresh.
    m_Manager.CheckDownLoadList();
    ASSERT_TRUE(Run([this] { return m_Server.Requests().size() == 16; }));
    m_Manager.Dispose();
}

TEST_F(DownloadTest, AMissingFileIsReportedOnTheMainThreadAndStaysPending)
{
    const auto task = Task("/missing", "");
    m_Manager.tasks->push_back(task);
    m_Manager.CheckDownLoadList();
    ASSERT_TRUE(Run([this] { return m_Console.Count("----------WebClient NotFount----------") == 1; }));
    m_Manager.Dispose();
    EXPECT_TRUE(task->IsPending());
    EXPECT_EQ(m_Server.Requests().size(), 1u);
    EXPECT_TRUE(FinishedTasks().empty());
}

TEST_F(DownloadTest, AFileServedWithoutALengthIsReadToItsEndOverWhatWasThere)
{
    m_Server.Serve("/chunked", {.chunked = true, .body = m_First, .pieceSize = 128});
    for (const std::string& before : {std::string(), m_First.substr(0, 400), std::string(1500, 'x')})
    {
        m_Finished.clear();
        m_AllFinished = 0;
        m_Manager.AllDownloadFinished = [this] { ++m_AllFinished; };
        if (!before.empty())
            m_Home.Write("downloads/chunked", before);
        m_Manager.tasks = std::make_shared<DownloadTaskList>();
        m_Manager.tasks->push_back(Task("/chunked", m_First));
        m_Manager.CheckDownLoadList();
        ASSERT_TRUE(Run([this] { return m_AllFinished == 1; })) << before.size();
        m_Manager.Dispose();
        EXPECT_EQ(FinishedTasks(), std::vector<std::string>({"/chunked"}));
        EXPECT_EQ(ReadFile(m_Home.Path("downloads/chunked")), m_First) << before.size();
        EXPECT_EQ(m_Console.Count("MD5 Check Fail"), 0);
    }
}

TEST_F(DownloadTest, AnEmptyRemoteFileIsWrittenEmptyAndFinishes)
{
    m_Server.Serve("/empty", {.body = ""});
    const struct
    {
        bool breakpoint;
        std::string before;
    } cases[] = {
        {true, ""}, {true, "a stale file longer than the remote one"}, {false, ""}, {false, "stale"}};
    for (const auto& [breakpoint, before] : cases)
    {
        DownloadManager::Breakpoint = breakpoint;
        m_Finished.clear();
        m_AllFinished = 0;
        m_Manager.AllDownloadFinished = [this] { ++m_AllFinished; };
        const std::string path = m_Home.Path("downloads/empty");
        std::filesystem::remove(path);
        if (!before.empty())
            m_Home.Write("downloads/empty", before);
        m_Manager.tasks = std::make_shared<DownloadTaskList>(DownloadTaskList{Task("/empty", "")});
        m_Manager.CheckDownLoadList();
        ASSERT_TRUE(Run([this] { return m_AllFinished == 1; })) << breakpoint << " " << before;
        m_Manager.Dispose();
        EXPECT_EQ(FinishedTasks(), std::vector<std::string>({"/empty"})) << breakpoint << " " << before;
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << breakpoint << " " << before;
        EXPECT_EQ(std::filesystem::file_size(path), 0u) << breakpoint << " " << before;
    }
}

TEST_F(DownloadTest, DisposingDuringATransferStopsItWithoutAFailure)
{
    // The size probe is answered at once; the body that is read waits long before its first byte.
    std::atomic<bool> slowWhole = false;
    m_Server.Route("/slow", [&](const Sample::ServedRequest& request) {
        if (!request.Header("Range") && !slowWhole)
            return Sample::HttpReply{.body = m_First};
        return Sample::HttpReply{.body = m_First, .pieceDelay = std::chrono::seconds(20)};
    });
    const struct
    {
        bool breakpoint;
        std::size_t requests;
    } cases[] = {{true, 2}, {false, 1}};
    for (const auto& [breakpoint, requests] : cases)
    {
        DownloadManager::Breakpoint = breakpoint;
        slowWhole = !breakpoint;
        const std::size_t before = m_Server.Requests().size();
        const std::string partial = m_First.substr(0, 400);
        m_Home.Write("downloads/slow", partial);
        const auto task = Task("/slow", m_First);
        std::atomic<int> errors = 0;
        task->Error = [&](const DownloadError&) { ++errors; };
        m_Manager.tasks = std::make_shared<DownloadTaskList>(DownloadTaskList{task});
        m_Manager.CheckDownLoadList();
        ASSERT_TRUE(Run([&] { return m_Server.Requests().size() == before + requests; })) << breakpoint;
        m_Manager.Dispose();

        // What the stop ended reaches the main thread before the answer to a request made after it.
        bool later = false;
        Http::Send({.url = m_Server.Url("/b")}, [&](const HttpResult&) { later = true; });
        ASSERT_TRUE(Run([&] { return later; })) << breakpoint;
        EXPECT_EQ(errors, 0) << breakpoint;
        EXPECT_EQ(m_Console.Count("aborted"), 0) << breakpoint;
        EXPECT_TRUE(task->IsPending()) << breakpoint;
        EXPECT_TRUE(FinishedTasks().empty()) << breakpoint;
        // The break point is kept apart from the name; a whole download leaves the old file as it was.
        EXPECT_EQ(ReadFile(task->Filename + ".part"), breakpoint ? partial : "") << breakpoint;
        EXPECT_EQ(std::filesystem::exists(task->Filename), !breakpoint) << breakpoint;
        EXPECT_EQ(ReadFile(task->Filename), breakpoint ? "" : partial) << breakpoint;
        EXPECT_EQ(m_Server.Requests().size(), before + requests + 1) << breakpoint;
    }
}

TEST_F(DownloadTest, NoDownloadLeavesAnythingButAWholeCheckedBodyUnderItsName)
{
    // Bodies that never end, that break off, that are refused, that do not hold the digest, or that cannot be
    // had at all; and one that arrives whole.
    const std::string whole = Pattern(256 << 10, 'w');
    m_Server.Serve("/endless", {.endless = true, .body = whole, .pieceDelay = std::chrono::milliseconds(20)});
    m_Server.Serve("/short", {.body = whole, .cutAfter = 100'000});
    m_Server.Serve("/refused", {.status = 500, .body = whole});
    m_Server.Serve("/whole", {.body = whole});
    const std::string unreachable = [] { return LoopbackHttpServer().Url("/whole"); }();

    const Ref<SceneObject> driver = SceneObject::Create("~Driver");
    driver->AddComponent<HttpDownloader>();
    enum class Mode
    {
        Breakpoint,
        WebClient,
        WholeFile,
        TextTask,
        ToFile,
    };
    constexpr const char* ModeNames[] = {"break-point list", "web-client list", "whole file", "text task",
                                         "file of the downloader"};
    const struct
    {
        const char* ending;
        std::string url;
        bool stop;
        std::string digest;
    } endings[] = {
        {"stop", m_Server.Url("/endless"), true, Digest::Md5Hex(whole)},
        {"short body", m_Server.Url("/short"), false, Digest::Md5Hex(whole)},
        {"server error", m_Server.Url("/refused"), false, Digest::Md5Hex(whole)},
        {"wrong digest", m_Server.Url("/whole"), false, Digest::Md5Hex("another body")},
        {"no server", unreachable, false, Digest::Md5Hex(whole)},
        {"whole", m_Server.Url("/whole"), false, Digest::Md5Hex(whole)},
    };
    std::filesystem::create_directories(m_Home.Path("ends"));
    int number = 0;
    for (const Mode mode : {Mode::Breakpoint, Mode::WebClient, Mode::WholeFile, Mode::TextTask, Mode::ToFile})
        for (const bool hadAFile : {true, false})
            for (const auto& [ending, url, stop, digest] : endings)
            {
                const std::string what = fmt::format("{} ending in {}{}", ModeNames[static_cast<int>(mode)],
                                                     ending, hadAFile ? " over an old file" : "");
                const std::string path = m_Home.Path(fmt::format("ends/{}", ++number));
                if (hadAFile)
                    m_Home.Write(fmt::format("ends/{}", number), "old");
                const auto task = std::make_shared<DownloadTask>();
                task->Url = url;
                task->Filename = path;
                task->MD5 = digest;
                std::atomic<bool> ended = false;
                task->Finished = [&] { ended = true; };
                task->Error = [&](const DownloadError&) { ended = true; };
                DownloadManager::Breakpoint = mode == Mode::Breakpoint;
                m_Manager.tasks = std::make_shared<DownloadTaskList>();

                std::jthread blocking;
                switch (mode)
                {
                case Mode::Breakpoint:
                case Mode::WebClient:
                    m_Manager.tasks = std::make_shared<DownloadTaskList>(DownloadTaskList{task});
                    m_Manager.CheckDownLoadList();
                    break;
                case Mode::WholeFile:
                    blocking = std::jthread([&] {
                        m_Manager.DownloadFile(url, path, path + ".bak");
                        ended = true;
                    });
                    break;
                case Mode::TextTask:
                    m_Manager.AsynDownLoadText(task);
                    break;
                case Mode::ToFile:
                    HttpDownloader::DownloadToFile(
                        url, path, 1 << 20, [&](std::int64_t) { ended = true; },
                        [&](const std::string&, bool) { ended = true; });
                    break;
                }
                if (stop)
                {
                    // Stopped once some of the body has arrived, where the download writes it as it comes.
                    const auto arrived = [&] {
                        std::error_code none;
                        for (const std::string& file : {path, path + ".part"})
                            if (std::filesystem::file_size(file, none) > 3 && !none)
                                return true;
                        return mode == Mode::TextTask;
                    };
                    ASSERT_TRUE(Run(arrived)) << what;
                    m_Manager.Dispose();
                    HttpDownloader::Clear();
                    bool later = false;
                    Http::Send({.url = m_Server.Url("/b")}, [&](const HttpResult&) { later = true; });
                    ASSERT_TRUE(Run([&] { return later; })) << what;
                }
                else
                {
                    ASSERT_TRUE(Run([&] { return ended.load(); })) << what;
                    m_Manager.Dispose();
                }
                if (blocking.joinable())
                    blocking.join();

                // Under the name: the new body, whole and checked, or else the old file or none; never a
                // part.
                const bool takesTheNew =
                    std::string_view(ending) == "whole" ||
                    (mode == Mode::WholeFile && std::string_view(ending) == "wrong digest") ||
                    (mode == Mode::ToFile && std::string_view(ending) == "wrong digest");
                const bool there = std::filesystem::exists(path);
                EXPECT_EQ(there ? ReadFile(path) : "none", takesTheNew ? whole
                                                           : there     ? "old"
                                                                       : "none")
                    << what;
                // Only a break point stays beside it.
                EXPECT_TRUE(!std::filesystem::exists(path + ".part") ||
                            (mode == Mode::Breakpoint && !takesTheNew))
                    << what;
                EXPECT_FALSE(std::filesystem::exists(path + ".bak")) << what;
            }
    DestroyNow(driver);
}

TEST_F(DownloadTest, AFailedDownloadToAFileHasRemovedItsPartWhenItTellsSoAndAnotherOfTheNameKeepsItsOwn)
{
    const std::string whole = Pattern(256 << 10, 'w');
    m_Server.Serve("/short", {.body = whole, .cutAfter = 100'000});
    m_Server.Serve("/refused", {.status = 500, .body = whole});
    m_Server.Serve("/whole", {.body = whole});
    const Ref<SceneObject> driver = SceneObject::Create("~Driver");
    driver->AddComponent<HttpDownloader>();
    for (const char* failing : {"/short", "/refused"})
    {
        const std::string path = m_Home.Path(std::string("again-") + (failing + 1));
        bool partAtFailure = true;
        std::optional<std::string> again;
        HttpDownloader::DownloadToFile(
            m_Server.Url(failing), path, 1 << 20,
            [&](std::int64_t) { again = "the failing download finished"; },
            [&](const std::string&, bool) {
                partAtFailure = std::filesystem::exists(path + ".part");
                // Tried again at once, under the same name.
                HttpDownloader::DownloadToFile(
                    m_Server.Url("/whole"), path, 1 << 20, [&](std::int64_t) { again = ""; },
                    [&](const std::string& why, bool) { again = why; });
            });
        ASSERT_TRUE(Run([&] { return again.has_value(); })) << failing;
        EXPECT_FALSE(partAtFailure) << failing;
        EXPECT_EQ(*again, "") << failing;
        EXPECT_TRUE(ReadFile(path) == whole) << failing;
        EXPECT_FALSE(std::filesystem::exists(path + ".part")) << failing;
    }
    DestroyNow(driver);
}

TEST_F(DownloadTest, AListThatStopsReportsTheTaskThatFailedThroughItsError)
{
    const auto missing = Task("/missing", "");
    const auto wrong = Task("/a", "something else");
    for (const auto& task : {missing, wrong})
    {
        std::vector<DownloadErrorKind> errors;
        task->Error = [&](const DownloadError& error) {
            const std::lock_guard guard(m_Lock);
            errors.push_back(error.kind);
        };
        m_Manager.tasks = std::make_shared<DownloadTaskList>(DownloadTaskList{task});
        m_Manager.CheckDownLoadList();
        ASSERT_TRUE(Run([&] {
            const std::lock_guard guard(m_Lock);
            return !errors.empty();
        })) << task->Url;
        m_Manager.Dispose();
        const std::lock_guard guard(m_Lock);
        const DownloadErrorKind expected =
            task == missing ? DownloadErrorKind::NotFound : DownloadErrorKind::Other;
        EXPECT_EQ(errors, std::vector<DownloadErrorKind>({expected})) << task->Url;
        EXPECT_TRUE(task->IsPending());
        EXPECT_EQ(m_AllFinished, 0);
    }
}

TEST_F(DownloadTest, TheWebClientModeFetchesWholeFilesOnTheMainThread)
{
    DownloadManager::Breakpoint = false;
    m_Home.Write("downloads/a", "stale");
    m_Manager.tasks->push_back(Task("/a", m_First));
    m_Manager.tasks->push_back(Task("/b", m_Second));
    std::vector<bool> decompress;
    m_Manager.FileDecompress = [&](bool before) { decompress.push_back(before); };
    m_Manager.CheckDownLoadList();
    ASSERT_TRUE(Run([this] { return m_AllFinished == 1; }));
    m_Manager.Dispose();
    EXPECT_EQ(ReadFile(m_Home.Path("downloads/a")), m_First);
    EXPECT_EQ(ReadFile(m_Home.Path("downloads/b")), m_Second);
    EXPECT_EQ(m_Server.Targets(), std::vector<std::string>({"/a", "/b"}));
    EXPECT_EQ(decompress, std::vector<bool>({true, false, true, false}));
    EXPECT_FALSE(m_Server.Requests()[0].Header("Range"));
}

TEST_F(DownloadTest, AWholeDownloadKeepsTheOldFileUntilItSucceeds)
{
    const std::string local = m_Home.Write("keep/file", "old");
    const std::string backup = m_Home.Path("keep/file.bak");
    EXPECT_FALSE(m_Manager.DownloadFile(m_Server.Url("/missing"), local, backup));
    EXPECT_EQ(ReadFile(local), "old");
    EXPECT_FALSE(std::filesystem::exists(backup));
    EXPECT_TRUE(m_Manager.DownloadFile(m_Server.Url("/b"), local, backup));
    EXPECT_EQ(ReadFile(local), m_Second);
    EXPECT_FALSE(std::filesystem::exists(backup));
    EXPECT_EQ(m_Manager.DownLoadText(m_Server.Url("/b")), m_Second);

    // A resumable download of a file that is not on the list takes its name once it is whole.
    const std::string offTheList = m_Home.Path("keep/off the list");
    m_Manager.DownloadFileBreakpoint(m_Server.Url("/b"), offTheList);
    EXPECT_EQ(ReadFile(offTheList), m_Second);
    EXPECT_FALSE(std::filesystem::exists(offTheList + ".part"));
    EXPECT_EQ(m_Manager.DownLoadText(m_Server.Url("/missing")), "");
}

TEST_F(DownloadTest, ATextTaskOffTheListEndsInItsFileOrItsError)
{
    m_Home.Write("downloads/a", std::string(2000, 'x')); // a longer old file is replaced whole
    const auto text = Task("/a", m_First);
    std::vector<DownloadErrorKind> errors;
    text->Error = [&](const DownloadError& error) { errors.push_back(error.kind); };
    ASSERT_TRUE(m_Manager.AsynDownLoadText(text));
    ASSERT_TRUE(Run([this] { return FinishedTasks().size() == 1; }));
    EXPECT_EQ(ReadFile(text->Filename), m_First);
    EXPECT_FALSE(text->IsPending());
    EXPECT_TRUE(m_Manager.tasks->empty());

    const auto missing = Task("/missing", "");
    const auto wrong = Task("/b", m_First);
    for (const auto& task : {missing, wrong})
    {
        task->Error = text->Error;
        ASSERT_TRUE(m_Manager.AsynDownLoadText(task));
    }
    ASSERT_TRUE(Run([&] { return errors.size() == 2; }));
    std::ranges::sort(errors);
    EXPECT_EQ(errors,
              std::vector<DownloadErrorKind>({DownloadErrorKind::NotFound, DownloadErrorKind::Other}));
    EXPECT_FALSE(std::filesystem::exists(wrong->Filename));
    EXPECT_TRUE(wrong->IsPending());
    EXPECT_EQ(FinishedTasks().size(), 1u);

    // A listed URL, or a task that names no file, starts nothing.
    m_Manager.tasks->push_back(Task("/b", m_Second));
    EXPECT_FALSE(m_Manager.AsynDownLoadText(Task("/b", m_Second)));
    auto nameless = Task("/a", m_First);
    nameless->Filename.clear();
    EXPECT_FALSE(m_Manager.AsynDownLoadText(nameless));
    EXPECT_EQ(m_Server.Requests().size(), 3u);
}

TEST_F(DownloadTest, AnErrorBodyReachesTheFailureAsItsLengthAndAShortPrintableExcerpt)
{
    std::string binary = "\x1B[2J\x1B]0;owned\x07";
    for (std::size_t index = 0; binary.size() < (std::size_t{2} << 20); ++index)
        binary += static_cast<char>(index * 37 % 256);
    m_Server.Serve("/broken", {.status = 500, .body = binary});
    m_Server.Serve("/busy", {.status = 503, .body = "<html>\r\n<h1>503 Busy</h1>\r\n</html>\n"});
    const Ref<SceneObject> driver = SceneObject::Create("~Driver");
    driver->AddComponent<HttpDownloader>();

    const struct
    {
        std::string path;
        std::string says;
    } cases[] = {
        {"/broken", fmt::format("Status Code( 500-Internal Server Error ) Url( {} ) Message( {} bytes ): ",
                                m_Server.Url("/broken"), binary.size())},
        {"/busy", "Status Code( 503-Service Unavailable ) Url( " + m_Server.Url("/busy") +
                      " ) Message( 35 bytes ): <html> <h1>503 Busy</h1> </html>"},
    };
    for (const auto& [path, says] : cases)
    {
        std::optional<std::string> failure;
        HttpDownloader::Download(
            m_Server.Url(path), [](const HttpResult&) {}, [&](const std::string& info) { failure = info; });
        ASSERT_TRUE(Run([&] { return failure.has_value(); })) << path;
        // What is printed of a failure here is bounded too, however long the text is.
        const std::string shown = failure->substr(0, 400);
        EXPECT_LT(failure->size(), 1000u) << shown;
        EXPECT_TRUE(Contains(*failure, says)) << shown;
        EXPECT_TRUE(EncodeUtf8(DecodeUtf8(*failure)) == *failure) << shown;
        EXPECT_FALSE(std::ranges::any_of(*failure, [](char byte) { return byte >= 0 && byte < ' '; }))
            << shown;
    }
    DestroyNow(driver);
}

} // namespace
} // namespace Orvane::Tests
