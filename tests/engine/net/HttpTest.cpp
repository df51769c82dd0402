#include "engine/net/Http.h"

#include "engine/base/MainThread.h"
#include "engine/net/Tcp.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestContent.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;
using namespace std::chrono_literals;
using testing::ElementsAre;

class HttpTest : public testing::Test
{
protected:
    std::stop_source Send(HttpRequest request, Http::Progress progress = {})
    {
        const auto finished = [this](const HttpResult& result) {
            EXPECT_TRUE(MainThread::IsCurrent());
            results.push_back(result);
        };
        return Http::Send(std::move(request), finished, std::move(progress));
    }

    Sample::LoopbackHttpServer server;
    std::vector<HttpResult> results;
};

TEST_F(HttpTest, PostCarriesItsBodyAndItsHeadersInOrder)
{
    server.Serve("/", {.status = 500, .body = "no"});
    const std::string body("a\0b", 3);
    Send({.url = server.Url("/p1"),
          .method = HttpMethod::Post,
          .headers = {{"Content-Type", "text/plain"}, {"Zeta", ""}, {"Alpha", "1"}},
          .body = body});
    PumpUntil([&] { return !results.empty(); });

    EXPECT_EQ(results.at(0).Summary(), "(500) Internal Server Error");
    EXPECT_EQ(results.at(0).response.value().body, "no");
    const Sample::ServedRequest seen = server.Requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, body);
    std::vector<std::string> names;
    std::ranges::copy(seen.headers | std::views::keys, std::back_inserter(names));
    EXPECT_THAT(names, ElementsAre("Host", "Accept", "Content-Type", "Zeta", "Alpha", "Content-Length"));
}

TEST_F(HttpTest, ProgressReachesTheMainThreadBeforeTheResult)
{
    server.Serve("/", {.body = std::string(300, 'x'), .pieceSize = 100, .pieceDelay = 5ms});
    std::pair<std::int64_t, std::int64_t> last;
    Send({.url = server.Url()}, [&](std::int64_t received, std::int64_t total) {
        EXPECT_TRUE(MainThread::IsCurrent() && results.empty());
        last = {received, total};
    });
    PumpUntil([&] { return !results.empty(); });
    EXPECT_THAT(last, testing::Pair(300, 300));
}

TEST_F(HttpTest, FailuresAreToldApart)
{
    server.Serve("/cut", {.body = "0123456789", .cutAfter = 4});
    server.Serve("/slow", {.delay = 1min});
    server.Serve("/file", {.status = 302, .headers = {{"Location", "file:///etc/hostname"}}});
    const std::string closed = Sample::LoopbackHttpServer().Url();
    const struct
    {
        HttpRequest request;
        HttpState state;
        HttpFault fault;
    } cases[] = {
        {{.url = closed}, HttpState::Error, HttpFault::Unreachable},
        {{.url = server.Url("/cut")}, HttpState::Error, HttpFault::CutOff},
        {{.url = server.Url("/slow"), .timeout = 1.0f}, HttpState::TimedOut, HttpFault::None},
        {{.url = "file:///etc/hostname"}, HttpState::Error, HttpFault::InvalidRequest},
        {{.url = server.Url("/file")}, HttpState::Error, HttpFault::Refused},
        {{.url = "p123"}, HttpState::Error, HttpFault::InvalidRequest},
        {{.url = server.Url(), .headers = {{"A", "1\r\nB: 2"}}}, HttpState::Error, HttpFault::InvalidRequest},
        // A source that fails ends the transfer through a callback too, and is still no abort.
        {{.url = server.Url(),
          .method = HttpMethod::Put,
          .source = [](char*, std::size_t) -> std::size_t { throw std::runtime_error("The disk is gone"); },
          .sourceLength = 10},
         HttpState::Error,
         HttpFault::Receiver},
    };
    for (const auto& [request, state, fault] : cases)
    {
        const HttpResult result = Http::Perform(request);
        EXPECT_EQ(result.state, state) << request.url;
        EXPECT_EQ(result.fault, fault) << request.url;
        EXPECT_FALSE(result.response || result.error.empty()) << request.url;
    }
}

TEST_F(HttpTest, RequestBeyondTheConnectionLimitWaitsUntilAnotherIsAborted)
{
    Http::SetMaxConnectionsPerServer(1);
    server.Serve("/slow", {.delay = 1min});
    std::stop_source slow = Send({.url = server.Url("/slow")});
    PumpUntil([&] { return !server.Targets().empty(); });
    Send({.url = server.Url("/next")});
    EXPECT_TRUE(Http::Perform({.url = server.Url("/aside")}).response);
    EXPECT_THAT(server.Targets(), ElementsAre("/slow", "/aside"));

    slow.request_stop();
    PumpUntil([&] { return results.size() == 2; });
    EXPECT_EQ(results.at(0).state, HttpState::Aborted);
    EXPECT_EQ(results.at(1).response.value().status, 404);
}

TEST_F(HttpTest, FileCanBeProbedAndResumedThroughAReceiver)
{
    const TemporaryFolder folder;
    folder.Write("served/a.txt", "0123456789");
    folder.Write("secret", "s");
    server.ServeFolder("/files/", folder.Path("served"));
    const std::string url = server.Url("/files/a.txt");

    const HttpResponse probe = Http::Perform({.url = url, .skipBody = true}).response.value();
    EXPECT_EQ(probe.contentLength, 10);
    EXPECT_EQ(probe.body, "");

    std::string tail;
    const auto append = [&](const HttpResponse&, std::string_view piece) { tail += piece; };
    EXPECT_EQ(Http::Perform({.url = url, .range = {{4, 10}}, .receiver = append}).response->status, 206);
    EXPECT_EQ(tail, "456789");

    const auto refuse = [](const HttpResponse&, std::string_view) { throw std::runtime_error("disk full"); };
    const HttpResult refused = Http::Perform({.url = url, .receiver = refuse});
    EXPECT_EQ(refused.fault, HttpFault::Receiver);
    EXPECT_EQ(refused.error, "disk full");
    EXPECT_FALSE(Http::Perform({.url = server.Url("/files/" + folder.Path("secret"))}).IsSuccess());
}

TEST_F(HttpTest, BodiesHeldInMemoryEndAtTheirLimit)
{
    constexpr std::int64_t limit = std::int64_t{64} * 1024;
    Http::SetBodyLimit(limit);
    server.Serve("/endless", {.endless = true, .body = std::string(4096, 'x')});
    server.Serve("/announced", {.body = std::string(limit + 1, 'x')});
    server.Serve("/fits", {.body = std::string(limit, 'x')});
    const struct
    {
        HttpRequest request;
        HttpFault fault;
    } cases[] = {
        {{.url = server.Url("/endless")}, HttpFault::TooLarge},
        {{.url = server.Url("/announced")}, HttpFault::TooLarge},
        {{.url = server.Url("/announced"), .bodyLimit = limit + 1}, HttpFault::None},
        {{.url = server.Url("/fits")}, HttpFault::None},
    };
    for (const auto& [request, fault] : cases)
    {
        std::int64_t received = 0;
        const HttpResult result =
            Http::Perform(request, {}, [&](std::int64_t bytes, std::int64_t) { received = bytes; });
        EXPECT_EQ(result.fault, fault) << request.url;
        EXPECT_LE(received, request.bodyLimit > 0 ? request.bodyLimit : limit) << request.url;
        if (fault == HttpFault::TooLarge)
        {
            EXPECT_EQ(result.state, HttpState::Error);
            EXPECT_FALSE(result.response);
            EXPECT_THAT(result.error, testing::HasSubstr("longer than the 65536 bytes"));
        }
        else
        {
            EXPECT_TRUE(result.IsSuccess()) << request.url;
        }
    }

    // A receiver takes what it is given, however long.
    std::int64_t taken = 0;
    const auto take = [&](const HttpResponse&, std::string_view piece) {
        taken += std::ssize(piece);
        if (taken > 4 * limit)
            throw std::runtime_error("enough");
    };
    EXPECT_EQ(Http::Perform({.url = server.Url("/endless"), .receiver = take}).error, "enough");
}

TEST_F(HttpTest, TransferBelowTheSpeedFloorEndsAsAFailure)
{
    Http::SetSpeedFloor({.bytesPerSecond = 1000, .seconds = 0.5f});
    server.Serve("/trickle", {.body = std::string(400, 'x'), .pieceSize = 2, .pieceDelay = 100ms});
    server.Serve("/silent", {.body = "late", .delay = 1min});
    server.Serve("/steady", {.body = std::string(8000, 'x'), .pieceSize = 1000, .pieceDelay = 100ms});
    for (const char* path : {"/trickle", "/silent"})
    {
        std::int64_t received = 0;
        const HttpResult result = Http::Perform({.url = server.Url(path)}, {},
                                                [&](std::int64_t bytes, std::int64_t) { received = bytes; });
        EXPECT_EQ(result.state, HttpState::Error) << path;
        EXPECT_EQ(result.fault, HttpFault::TooSlow) << path;
        EXPECT_THAT(result.error, testing::HasSubstr("slower than 1000 bytes a second")) << path;
        EXPECT_LT(received, 400) << path;
    }
    EXPECT_TRUE(Http::Perform({.url = server.Url("/steady")}).IsSuccess());
}

TEST_F(HttpTest, RedirectsAreLoggedAndNeverLeaveHttps)
{
    const struct
    {
        const char* from;
        const char* to;
        bool followed;
    } rules[] = {
        {"http://a/x", "http://b/y", true},     {"http://a/x", "https://b/y", true},
        {"https://a/x", "https://b/y", true},   {"https://a/x", "http://a/x", false},
        {"HTTPS://a/x", "http://a/x", false},   {"https://a/x", "HTTP://a/x", false},
        {"http://a/x", "file:///etc/x", false}, {"http://a/x", "ftp://a/x", false},
    };
    for (const auto& [from, to, followed] : rules)
        EXPECT_EQ(Http::MayRedirect(from, to), followed) << from << " " << to;

    const ConsoleCapture console;
    server.Serve("/old", {.status = 302, .headers = {{"Location", "/new"}}});
    server.Serve("/new", {.body = "moved"});
    server.Serve("/away", {.status = 301, .headers = {{"Location", "file:///etc/hostname"}}});
    EXPECT_EQ(Http::Perform({.url = server.Url("/old")}).response.value().body, "moved");
    EXPECT_EQ(console.Count("HTTP redirect from " + server.Url("/old") + " to " + server.Url("/new")), 1);

    const HttpResult refused = Http::Perform({.url = server.Url("/away")});
    EXPECT_EQ(refused.fault, HttpFault::Refused);
    EXPECT_EQ(
        console.Count("Refused the HTTP redirect from " + server.Url("/away") + " to file:///etc/hostname"),
        1);
}

TEST(HttpCertificateTest, ACertificateOfNoTrustedAuthorityIsRefusedAndTheTerminalSaysWhyOnce)
{
    const TemporaryFolder folder;
    const std::string key = folder.Path("key.pem");
    const std::string certificate = folder.Path("certificate.pem");
    ASSERT_EQ(std::system(fmt::format("'{}' req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                      "-keyout '{}' -out '{}' > /dev/null 2>&1",
                                      ORVANE_OPENSSL, key, certificate)
                              .c_str()),
              0);
    int port = 0;
    {
        const TcpListener free(0, TcpListener::Scope::Loopback);
        port = free.Port();
    }
    ChildProcess server({ORVANE_OPENSSL, "s_server", "-accept", fmt::format("127.0.0.1:{}", port), "-cert",
                         certificate, "-key", key, "-www", "-quiet"},
                        folder.Path("server.txt"));
    const std::string url = fmt::format("https://127.0.0.1:{}/", port);
    testing::internal::CaptureStderr();
    HttpResult result;
    ASSERT_TRUE(WaitUntil([&] {
        result = Http::Perform({.url = url});
        return result.fault != HttpFault::Unreachable || !server.Running();
    }));
    const HttpResult again = Http::Perform({.url = url});
    const std::string terminal = testing::internal::GetCapturedStderr();

    for (const HttpResult& refused : {result, again})
    {
        EXPECT_EQ(refused.fault, HttpFault::Untrusted) << refused.error;
        EXPECT_THAT(refused.error, testing::HasSubstr("certificate"));
    }
    const std::string told =
        fmt::format("The certificate of the server of {} was refused: {}", url, result.error);
    EXPECT_THAT(terminal, testing::HasSubstr(told));
    EXPECT_EQ(terminal.find(told), terminal.rfind(told)) << "told once";
}

} // namespace
} // namespace Orvane::Tests
