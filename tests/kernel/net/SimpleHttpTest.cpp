/*
 * Runs the HTTP sender and the downloader against a loopback server and compares what their
 * callbacks report with what the server received. The callbacks append to one list of outcomes,
 * and the tests step frames until that list has the expected length, since replies arrive later
 * than the call that asked for them. The downloader tests build on the sender's fixture, adding
 * the component that does the downloads and a shared pair of callbacks.
 */
#include "engine/base/MainThread.h"
#include "kernel/net/download/HttpDownloader.h"
#include "kernel/net/simple/SimpleHttpSender.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Sample::HttpReply;
using Sample::LoopbackHttpServer;
using testing::ElementsAre;
using testing::HasSubstr;

class SimpleHttpTest : public KernelTest
{
protected:
    LoopbackHttpServer m_Server;
    // Holds what the callbacks reported, in order of arrival; its size is also what the tests wait
    // on.
    std::vector<std::string> m_Outcomes;
};

TEST_F(SimpleHttpTest, PostCarriesTheVerifyAndAnswersOnTheMainThread)
{
    m_Server.Serve("/ok", {.status = 200, .body = "{\"paid\":1}"});
    m_Server.Serve("/empty", {.status = 204});
    SimpleHttpSender::SetVerify("secret-token");
    const auto finished = [this](const std::string& data) {
        EXPECT_TRUE(MainThread::IsCurrent());
        m_Outcomes.push_back("finished " + data);
    };
    const auto failure = [this](int code, const std::string& info) {
        EXPECT_TRUE(MainThread::IsCurrent());
        m_Outcomes.push_back("failure " + std::to_string(code) + " " + info);
    };

    // Each send waits for its outcome before the next starts, which fixes the order that
    // ElementsAre compares below.
    SimpleHttpSender::Send(m_Server.Url("/ok"), "{\"a\":1}", finished, failure);
    ASSERT_TRUE(StepUntil([this] { return m_Outcomes.size() == 1; }));
    SimpleHttpSender::Send(m_Server.Url("/empty"), "{\"a\":2}", finished, failure);
    ASSERT_TRUE(StepUntil([this] { return m_Outcomes.size() == 2; }));
    const std::string closed = "http://127.0.0.1:1/closed";
    SimpleHttpSender::Send(closed, "{}", finished, failure);
    ASSERT_TRUE(StepUntil([this] { return m_Outcomes.size() == 3; }));

    // Status 204 goes to the failure callback although it is a 2xx code, and a connection that
    // fails reports code 0. Both entries end in a space because the info text is empty.
    EXPECT_THAT(m_Outcomes, ElementsAre("finished {\"paid\":1}", "failure 204 ", "failure 0 "));
    const auto requests = m_Server.Requests();
    // The request to the closed port never reaches this server, so three sends leave two requests.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "{\"a\":1}");
    EXPECT_EQ(requests[0].Header("Authorization"), "secret-token");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(m_Console.Count("code( 204 )"), 1);
    EXPECT_EQ(m_Console.Count("code( 0 )"), 1);
    // The verify travels in the Authorization header exactly as set, but must not show up in the
    // console, even when failures are logged.
    EXPECT_EQ(m_Console.Count("secret-token"), 0);
}

TEST_F(SimpleHttpTest, GetAndEmptyPostCarryNoContentType)
{
    // Serving "/" also answers the paths below it, so /get and /post both receive "yes".
    m_Server.Serve("/", {.status = 200, .body = "yes"});
    const auto finished = [this](const std::string& data) { m_Outcomes.push_back(data); };
    SimpleHttpSender::SetVerify("");
    SimpleHttpSender::Send(m_Server.Url("/get"), finished);
    SimpleHttpSender::Send(m_Server.Url("/post"), "", finished);
    // Without a body argument the call is a get, with one it is a post. These last two calls lack
    // a URL and a finished callback respectively, so each logs its own message and sends nothing,
    // leaving two outcomes to wait for.
    SimpleHttpSender::Send("", finished);
    SimpleHttpSender::Send(m_Server.Url("/none"), "x", nullptr);
    ASSERT_TRUE(StepUntil([this] { return m_Outcomes.size() == 2; }));
    for (const auto& request : m_Server.Requests())
    {
        EXPECT_FALSE(request.Header("Content-Type")) << request.target;
        EXPECT_FALSE(request.Header("Authorization")) << request.target;
    }
    EXPECT_EQ(m_Console.Count("SimpleHttp get send url or finished func is null!"), 1);
    EXPECT_EQ(m_Console.Count("SimpleHttp post send url or finished func is null!"), 1);
}

class HttpDownloaderTest : public SimpleHttpTest
{
protected:
    // The static download calls used by the tests rely on this component, so it is created and
    // initialized before any test body runs.
    HttpDownloaderTest()
    {
        SceneObject::Create("~Driver")->AddComponent<HttpDownloader>()->Initialize();
        m_Finished = [this](const Engine::HttpResult& result) {
            m_Outcomes.push_back(result.response->body);
        };
        m_Failure = [this](const std::string& info) { m_Outcomes.push_back(info); };
    }

    HttpDownloader::DownloadFinished m_Finished;
    HttpDownloader::DownloadFailure m_Failure;
};

TEST_F(HttpDownloaderTest, ReportsSuccessAndFailureOnce)
{
    m_Server.Serve("/ok", {.status = 200, .body = "body"});
    // A 304 yields an empty outcome, without the status text that the 404 brings.
    m_Server.Serve("/same", {.status = 304});
    m_Server.Serve("/missing", {.status = 404, .body = "gone"});
    HttpDownloader::Download(m_Server.Url("/ok"), m_Finished, m_Failure);
    ASSERT_TRUE(StepUntil([this] { return m_Outcomes.size() == 1; }));
    HttpDownloader::Download(m_Server.Url("/same"), m_Finished, m_Failure);
    ASSERT_TRUE(StepUntil([this] { return m_Outcomes.size() == 2; }));
    HttpDownloader::Download(m_Server.Url("/missing"), m_Finished, m_Failure);
    ASSERT_TRUE(StepUntil([this] { return m_Outcomes.size() == 3; }));
    EXPECT_EQ(m_Outcomes[0], "body");
    EXPECT_EQ(m_Outcomes[1], "");
    EXPECT_THAT(m_Outcomes[2], HasSubstr("Status Code( 404-"));
    // The failure text carries the body of the reply along with its status.
    EXPECT_THAT(m_Outcomes[2], HasSubstr("gone"));
}

TEST_F(HttpDownloaderTest, QueuedDownloadsStartAStepAFrame)
{
    m_Server.Serve("/", {.status = 200, .body = "x"});
    for (int index = 0; index < 5; ++index)
        HttpDownloader::QueueDownload(m_Server.Url("/q" + std::to_string(index)), m_Finished);
    ASSERT_TRUE(StepUntil([this] { return m_Outcomes.size() == 5; }));
    std::vector<std::string> targets = m_Server.Targets();
    // The order in which queued requests reach the server is not part of the check, so the targets
    // are sorted first.
    std::ranges::sort(targets);
    EXPECT_EQ(targets, std::vector<std::string>({"/q0", "/q1", "/q2", "/q3", "/q4"}));

    // With a step of 0 the queue starts nothing: after 20 more frames the server still counts the
    // five earlier requests.
    HttpDownloader::SetDownloadStep(0);
    HttpDownloader::QueueDownload(m_Server.Url("/never"), m_Finished);
    StepFrames(20);
    EXPECT_EQ(m_Server.Requests().size(), 5u);
}

TEST_F(HttpDownloaderTest, OnlyTheLastProgressCallbackHearsTheBytes)
{
    // The body goes out in three pieces of 1000 bytes with a pause between them, so progress can
    // be reported before the end.
    m_Server.Serve("/", {.status = 200,
                         .body = std::string(3000, 'x'),
                         .pieceSize = 1000,
                         .pieceDelay = std::chrono::milliseconds(5)});
    std::vector<std::pair<std::int64_t, std::int64_t>> first;
    std::vector<std::pair<std::int64_t, std::int64_t>> second;
    HttpDownloader::RegisterDownloadProgress(
        [&](std::int64_t current, std::int64_t total) { first.emplace_back(current, total); });
    // Registering again replaces the first callback, which must stay silent. The last report the
    // second one hears has current equal to total, 3000 of 3000.
    HttpDownloader::RegisterDownloadProgress(
        [&](std::int64_t current, std::int64_t total) { second.emplace_back(current, total); });
    HttpDownloader::Download(m_Server.Url("/big"), m_Finished);
    ASSERT_TRUE(StepUntil([this] { return m_Outcomes.size() == 1; }));
    EXPECT_TRUE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.back(), std::make_pair(std::int64_t{3000}, std::int64_t{3000}));
}

TEST_F(HttpDownloaderTest, ClearedDownloadsCallNothing)
{
    m_Server.Serve("/", {.status = 200, .body = "late", .delay = std::chrono::milliseconds(300)});
    HttpDownloader::Download(m_Server.Url("/now"), m_Finished, m_Failure);
    HttpDownloader::QueueDownload(m_Server.Url("/queued"), m_Finished, m_Failure);
    HttpDownloader::Clear();
    // The reply is held back for 300 ms, so after 500 ms it would have arrived; the frames that
    // follow give a leftover callback its chance to run and be noticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    StepFrames(10);
    EXPECT_TRUE(m_Outcomes.empty());

    HttpDownloader::Download("", m_Finished);
    EXPECT_EQ(m_Console.Count("HttpDownloader download parameter is invalid!"), 1);
}

TEST_F(HttpDownloaderTest, ALinkAtThePartialFilesNameIsReplacedAndItsTargetLeftAlone)
{
    m_Server.Serve("/pack", {.status = 200, .body = "downloaded"});
    const std::string outside = m_Home.Write("elsewhere/precious", "the user's own");
    const std::string target = m_Home.Path("downloads/pack.zip");
    std::filesystem::create_directories(m_Home.Path("downloads"));
    // The link occupies the name of the partial file, the target plus ".part". Writing through it
    // would overwrite the file outside the downloads folder.
    std::filesystem::create_symlink(outside, target + ".part");

    // Starts at -1 because 0 would be a valid length.
    std::int64_t written = -1;
    HttpDownloader::DownloadToFile(
        m_Server.Url("/pack"), target, 1000, [&](std::int64_t length) { written = length; },
        [this](const std::string& info, bool) { m_Outcomes.push_back(info); });
    // Waiting for either result lets a failure show its text in the next check instead of running
    // into the wait's limit.
    ASSERT_TRUE(StepUntil([&] { return written >= 0 || !m_Outcomes.empty(); }));
    EXPECT_THAT(m_Outcomes, ElementsAre());
    EXPECT_EQ(m_Home.Read("downloads/pack.zip"), "downloaded");
    // Had the link itself been moved into place, the target would now be a link and the read above
    // would have followed it.
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(m_Home.Read("elsewhere/precious"), "the user's own");
    EXPECT_EQ(m_Console.Count("was a symbolic link to " + outside), 1);
}

} // namespace
} // namespace Orvane::Tests
