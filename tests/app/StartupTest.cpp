/*
 * Starts the whole app against a loopback HTTP server and checks what a user meets on the way to
 * the first view: the download dialog, the progress bar, the network error dialogs, the exit code
 * and the log. The cases written out here queue their steps first; RunOnline then plays them frame
 * by frame and returns when the app has quit. The steps note what they see in locals captured by
 * reference, and the expectations read those afterwards, when the scene can no longer be asked. A
 * case with several runs calls NewScript before each, and clears the folders where a run must not
 * profit from the one before.
 */
#include "tests/app/StartupTest.h"
#include "engine/net/Http.h"
#include "engine/ui/Image.h"
#include "sample/server/LoopbackHttpServer.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

namespace fs = std::filesystem;

TEST_F(StartupTest, TheDownloadDialogsButtonSkipsItsCountdownAndNoFrameUpToTheFirstViewIsEmpty)
{
    StartServer();
    std::vector<int> empty;
    // Finished() leaves out the frames that still run between the end of the script and the quit,
    // so that only the way to the first view is judged.
    EveryFrame([&] {
        // The first frame runs before the start-up scene has drawn anything.
        if (m_Frames > 1 && !Finished() && !Shown("Logo/Title") && !Shown("EnterView/Title"))
            empty.push_back(m_Frames);
    });
    // Both stay at -1 when their step is never reached, which the check that shownAt is at least 0
    // then reports.
    int shownAt = -1;
    int clickedAt = -1;
    ThenWaitFor([] { return Find("UIAssetPanel/Box/Confirm") != nullptr; });
    ThenClick("UIAssetPanel/Box/Confirm", [&] { shownAt = m_Frames; });
    // Overwritten on every frame until the panel is gone, so it ends as the first frame in which
    // the step found it missing. With the press in frame 100, the release comes in 101 and this
    // step first runs in 102; the limit of shownAt + 3 leaves one frame to spare.
    Then([&] {
        clickedAt = m_Frames;
        return Find("UIAssetPanel") == nullptr;
    });
    ThenWaitFor([] { return Find("EnterView/Enter") != nullptr; });

    EXPECT_EQ(RunOnline(m_Server->HttpRoot()), 0);
    EXPECT_TRUE(Finished()) << Log();
    EXPECT_GE(shownAt, 0);
    EXPECT_LE(clickedAt, shownAt + 3) << "the dialog goes with the click, not with its countdown";
    EXPECT_THAT(empty, testing::IsEmpty()) << "frames without the title or a view";
    EXPECT_THAT(Log(), testing::HasSubstr("GameManager Initialize: "));
}

TEST_F(StartupTest, TheStartUpBarOnlyGrowsOnAFirstOnlineStartAndOnAnOrdinaryOne)
{
    StartServer();
    // The order matters: both runs share one home folder, and the second is an ordinary start
    // because the first has filled it.
    for (const bool firstStart : {true, false})
    {
        // Also drops the per-frame work of the pass before, whose lambda refers to a vector that
        // no longer exists.
        NewScript();
        std::vector<float> shown;
        EveryFrame([&] {
            const Ref<SceneObject> fill = Find("Loading/Bar/Fill");
            if (fill && fill->IsActiveInHierarchy())
                shown.push_back(fill->GetComponent<Image>()->FillAmount());
        });
        // Only the first start is expected to ask before it downloads. Waiting for the dialog on
        // the second would hold the script up until the guard ends the run.
        if (firstStart)
        {
            ThenWaitFor([] { return Find("UIAssetPanel/Box/Confirm") != nullptr; });
            ThenClick("UIAssetPanel/Box/Confirm");
        }
        ThenWaitFor([] { return Find("EnterView/Enter") != nullptr; });

        EXPECT_EQ(RunOnline(m_Server->HttpRoot()), 0);
        EXPECT_TRUE(Finished()) << firstStart;
        // An empty or very short list would count as sorted, so enough samples are required before
        // the order says anything. Equal neighbours are allowed: 0.2, 0.2, 0.5 passes, while 0.5,
        // 0.4 fails.
        EXPECT_GT(shown.size(), 10u) << firstStart;
        EXPECT_TRUE(std::ranges::is_sorted(shown)) << firstStart << testing::PrintToString(shown);
    }
}

TEST_F(StartupTest, WithTheUpdateServerUnreachableTheDialogSaysSoAndItsButtonQuits)
{
    QuitThrough("UILocalMessagePanel/Box/Buttons/Confirm");
}

TEST_F(StartupTest, WithTheUpdateServerUnreachableTheDialogsCloseButtonQuits)
{
    QuitThrough("UILocalMessagePanel/Box/Close");
}

TEST_F(StartupTest, AnEnglishLocaleGivesTheDialogItsEnglishTexts)
{
    setenv("LANG", "en_US.UTF-8", 1);
    // LC_ALL and LC_MESSAGES take precedence over LANG, so a value from the machine that runs the
    // test would hide the locale set above.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("ORVANE_LANGUAGE");
    QuitThrough("UILocalMessagePanel/Box/Close",
                {"Network error", "The server cannot be reached. Please check the network.", "Quit"});
}

TEST_F(StartupTest, ACatalogThatFailsOffersARetryThatCompletesStartUpOnceItIsThere)
{
    // Kept before the file is removed, since the click on the retry button writes the same text
    // back.
    const std::string catalog = m_Folder.Read("served/" + std::string(mc_Catalog));
    fs::remove(m_Folder.Path("served/" + std::string(mc_Catalog)));
    StartServer();
    std::vector<std::string> texts;
    ThenWaitFor([] { return Find("UILocalMessagePanel/Box") != nullptr; });
    // The work runs just before the press: the texts are read while the dialog is still up, and
    // the catalog is back in place before the retry can ask for it.
    ThenClick("UILocalMessagePanel/Box/Buttons/Confirm", [&] {
        texts = PanelTexts();
        m_Folder.Write("served/" + std::string(mc_Catalog), catalog);
    });
    ThenWaitFor([] { return Find("EnterView/Enter") != nullptr; });

    EXPECT_EQ(RunOnline(m_Server->HttpRoot()), 0);
    EXPECT_TRUE(Finished()) << Log();
    EXPECT_THAT(texts, testing::ElementsAre("网络错误", "无法连接服务器，请检查网络。", "重试"));
    EXPECT_THAT(Log(), testing::HasSubstr("AddressUpgrader show retry"));
    EXPECT_THAT(Log(), testing::HasSubstr("GameManager Initialize: "));
}

TEST_F(StartupTest, AControlFileAnnouncedFarBeyondTheLimitGivesTheDialogAndAQuietQuitRunAfterRun)
{
    // The case is run many times, each a whole start and quit of the app, for a fault that shows rarely.
    constexpr int mc_Runs = 60;
    constexpr auto mc_Budget = std::chrono::seconds(60);
    Sample::LoopbackHttpServer server(0, false);
    server.Serve("/", {.endless = true, .body = "middle", .headers = {{"Content-Length", "10000000000000"}}});
    const auto start = std::chrono::steady_clock::now();
    int runs = 0;
    // At least 5 runs are made however slow they are, then more until 60 are done or the budget is
    // spent. The time is looked at between runs only, so a run under way is completed.
    for (; runs < mc_Runs && (runs < 5 || std::chrono::steady_clock::now() - start < mc_Budget); ++runs)
    {
        NewScript();
        // With a settle of 0 the step ends in the very frame that finds the panel. The wait after
        // it is then 0, 4, 8 and so on up to 24 frames, and starts again at 0 with run 7; a count
        // of 0 still takes one frame.
        ThenWaitFor([] { return Find("UILocalMessagePanel/Box") != nullptr; }, 0);
        // The quit comes in a different frame after the panel each run, as a user's or a signal's would.
        ThenFrames(runs % 7 * 4);
        // A start that ends on the dialog of its failure ends with a failure.
        ASSERT_EQ(RunOnline(server.Url("/")), EXIT_FAILURE) << "run " << runs;
        ASSERT_TRUE(Finished()) << "run " << runs;
    }
    EXPECT_GE(runs, 5);
    EXPECT_THAT(Log(),
                testing::HasSubstr(fmt::format("is longer than the {} bytes that may be held in memory",
                                               Engine::Http::BodyLimit())));
}

/// The bundles that a start cannot reach its first view without: the interface, the tables, the module. The
/// module's is also loaded where no preload has fetched it.
constexpr struct
{
    const char* name;
    bool preloaded;
} mc_StartUpBundles[] = {{"ui", true}, {"tables", true}, {"dlls", true}, {"dlls", false}};

TEST_F(StartupTest, AStartUpBundleThatTheServerRefusesOffersARetryAndTheLogNamesItsUrlAndStatus)
{
    const struct
    {
        int status;
        Sample::HttpFields headers;
        std::string_view reason;
    } cases[] = {{404, {}, "(404) Not Found"},
                 {503, {{"Retry-After", "1"}}, "(503) Service Unavailable"},
                 {503, {}, "(503) Service Unavailable"}};
    for (const auto& [name, preloaded] : mc_StartUpBundles)
        for (const auto& [status, headers, reason] : cases)
        {
            const std::string what = fmt::format("{} {} {} {}", name, preloaded, status, headers.size());
            // Each pass needs an empty home, or a bundle downloaded by an earlier pass could be
            // used without asking the server, and a fresh copy of the served folder, as the pass
            // changes it.
            fs::remove_all(m_Folder.Path("home"));
            fs::remove_all(m_Folder.Path("served"));
            fs::copy(ORVANE_SERVED, m_Folder.Path("served"), fs::copy_options::recursive);
            Sample::LoopbackHttpServer server;
            const std::string bundle = ServeWithChangedBundle(server, name);
            if (!preloaded)
                Unlabel(name, "guide");
            server.Serve(bundle, {.status = status, .headers = headers});

            NewScript();
            std::vector<std::string> texts;
            std::size_t refused = 0;
            bool entered = false;
            ThenWaitFor([] { return Find("UILocalMessagePanel/Box") != nullptr; });
            // The retry asks again; once the server has the bundle, start-up goes on to the first view.
            ThenClick("UILocalMessagePanel/Box/Buttons/Confirm", [&] {
                // The count is taken before the folder is served and the button pressed, so it
                // holds only requests that were refused.
                texts = PanelTexts();
                refused = std::ranges::count(server.Targets(), bundle);
                entered = Find("EnterView") != nullptr;
                server.ServeFolder("/", m_Folder.Path("served"));
            });
            ThenWaitFor([] { return Find("EnterView/Enter") != nullptr; });
            std::string label;
            // Read in a step, while the view still exists; after the run there is no label to ask.
            Then([&] {
                label = TextOf("EnterView/Enter/Label");
                return true;
            });

            EXPECT_EQ(RunOnline(server.Url("/"), &server), 0) << what;
            EXPECT_TRUE(Finished()) << what << Log();
            EXPECT_THAT(texts, testing::ElementsAre("网络错误", "无法连接服务器，请检查网络。", "重试"))
                << what;
            EXPECT_FALSE(entered) << what << ": the start goes on only once it has the bundle";
            EXPECT_GE(refused, 1u) << what;
            // Shows that the retry really sent a new request: if 1 was refused before the press,
            // at least 2 must have been seen by the end.
            EXPECT_GT(std::ranges::count(server.Targets(), bundle), refused) << what;
            EXPECT_THAT(Log(),
                        testing::HasSubstr(fmt::format("Cannot download {}: {}", server.Url(bundle), reason)))
                << what;
            EXPECT_EQ(label, "进入") << what;
            EXPECT_THAT(Log(), testing::HasSubstr("GameManager Initialize: ")) << what;
        }
}

TEST_F(StartupTest, AStartUpBundleThatStaysRefusedEndsOnItsDialogWithAFailure)
{
    for (const auto& [name, preloaded] : mc_StartUpBundles)
    {
        fs::remove_all(m_Folder.Path("home"));
        fs::remove_all(m_Folder.Path("served"));
        fs::copy(ORVANE_SERVED, m_Folder.Path("served"), fs::copy_options::recursive);
        Sample::LoopbackHttpServer server;
        // Nothing lifts this refusal during the run, unlike in the case above.
        server.Serve(ServeWithChangedBundle(server, name), {.status = 404});
        if (!preloaded)
            Unlabel(name, "guide");
        NewScript();
        bool entered = false;
        // Looked at on every frame and kept once true, so a view that showed only briefly is
        // caught too.
        EveryFrame([&] { entered = entered || Find("EnterView") != nullptr; });
        ThenWaitFor([] { return Find("UILocalMessagePanel/Box") != nullptr; });
        ThenClick("UILocalMessagePanel/Box/Close");
        // Never answers true, so the script cannot end and ask for the quit itself. The run ends
        // through the close button, or else the guard ends it and reports a failure.
        Then([] { return false; });

        EXPECT_EQ(RunOnline(server.Url("/"), &server), EXIT_FAILURE) << name;
        EXPECT_THAT(Log(), testing::HasSubstr("The start ended on a dialog of its failure")) << name;
        EXPECT_FALSE(entered) << name;
        EXPECT_FALSE(m_Folder.Has("home/Cache/SystemSwitch.txt"))
            << name << ": the next start is a first start";
    }
}

} // namespace
} // namespace Orvane::Tests
