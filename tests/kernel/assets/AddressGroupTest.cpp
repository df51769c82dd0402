/*
 * Drives group downloads and the template cache against bundles that the fixture writes to a
 * content folder. A download test also serves that folder over a loopback server and waits for the
 * groups to appear before it starts work. The tests then step frames until callbacks arrive and
 * compare the recorded statuses, progress figures and console messages. The managers are used
 * through static calls, so listeners, groups and naming rules outlive a test unless the fixture's
 * destructor resets them.
 */
#include "kernel/assets/AddressGroupManager.h"

#include "engine/base/Clock.h"

#include "kernel/assets/AddressCacheManager.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/data/tables/ResGroupSOConfig.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;
using Status = AddressGroupManager::Status;

class Host final : public Component
{
    ORVANE_TYPE(Host, Component)
};

/// Remote content behind a loopback server: the tables in "main", a group's content in "extra", templates in
/// "cache".
class AddressGroupTest : public KernelTest
{
protected:
    void SetUp() override
    {
        // Bytes that do not compress, so that the bundle is as large as its content.
        std::string big(std::size_t{64} * 1024, 'x');
        // The fixed seed makes the content the same in each run. It must not be zero, because
        // shifts and exclusive-or would keep a zero state at zero and fill the text with one
        // letter.
        std::uint32_t seed = 2463534242u;
        for (char& byte : big)
        {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            byte = static_cast<char>('a' + seed % 26);
        }
        TestTables tables;
        // Group 3 comes from the first row: the tests expect its label to be "Extra", so the later
        // row with the same id does not replace it. Id 4 has showSetting off and is expected to
        // have no status.
        tables.Table<ResGroupSOConfig>(
            R"([{"id": 3, "showSetting": true, "addressLabel": "Extra", "groupName": "Park"},
                                         {"id": 4, "showSetting": false, "addressLabel": "Extra"},
                                         {"id": 3, "showSetting": true, "addressLabel": "Other"}])");
        tables.Settings(R"({"url": "http://host/x/", "labels": {"Extra": ["extra"]}})")
            .Add("Big.txt", big, "extra")
            .Add("Cache5.prefab", R"({"name": "Five"})", "cache")
            .Install(m_Content.Path());
        // The content is installed first, so the settings and tables are on disk by the time these
        // calls run.
        SystemConfig::Initialize();
        AddressManager::Initialize();
        RoutineHost::SetHost(SceneObject::Create("Driver")->AddComponent<Host>());
    }

    /// The groups, the templates and the listeners of the test go with it; the names are the app's again.
    ~AddressGroupTest() override
    {
        AddressGroupManager::Exit();
        AddressGroupManager::onStatusChanged.Clear();
        AddressGroupManager::onDownloadProgress.Clear();
        AddressCacheManager::Exit();
        // One test blanks the prefix and suffix; without this line later tests would look for
        // templates under bare numbers.
        AddressCacheManager::SetCacheParameters("Cache", ".prefab");
    }

    // Puts the bundle folder on the server and points the address layer at it. The upgrade flag
    // has to be on, since otherwise the shipped copy of a bundle is used and the server sees no
    // request.
    void Serve(const Sample::HttpReply& manner = {})
    {
        m_Server.ServeFolder("/files/", m_Content.Path("streaming/bundles"), manner);
        AddressManager::SetUpgrade(true);
        AddressManager::SetLoadUrl(m_Server.Url("/files/"));
    }

    // Groups are not promised to exist when Initialize returns, so frames are stepped until group
    // 3 can be found.
    void InitializeGroups()
    {
        AddressGroupManager::Initialize();
        PumpUntil([] { return AddressGroupManager::Group(3) != nullptr; }, [] { StepFrames(1); });
    }

    Sample::LoopbackHttpServer m_Server;
};

TEST_F(AddressGroupTest, DownloadReportsItsStatusAndProgressAndIsFoundInTheCacheAfterwards)
{
    // The slow pace makes progress observable: more than 30000 bytes in pieces of 4096 are at
    // least eight pieces, with a delay of 15 ms for each.
    Serve({.pieceSize = 4096, .pieceDelay = std::chrono::milliseconds(15)});
    InitializeGroups();
    EXPECT_EQ(AddressGroupManager::GetStatus(3), Status::Dirty);
    Status status{};
    EXPECT_FALSE(AddressGroupManager::TryGetStatus(4, status));
    EXPECT_EQ(AddressGroupManager::Group(3)->label, "Extra");

    std::vector<Status> changes;
    std::vector<std::pair<double, std::int64_t>> reports;
    std::int64_t total = 0;
    AddressGroupManager::onStatusChanged.Add([&](int id, Status changed) {
        EXPECT_EQ(id, 3);
        changes.push_back(changed);
    });
    AddressGroupManager::onDownloadProgress.Add(
        [&](int id, std::int64_t current, std::int64_t all, const std::string&) {
            EXPECT_EQ(id, 3);
            reports.emplace_back(Clock::Seconds(), current);
            total = all;
        });
    AddressGroupManager::DownloadGroup(3);
    // Two changes are awaited because the first, Downloading, says nothing about the outcome.
    ASSERT_TRUE(StepUntil([&] { return changes.size() >= 2; }, 0.03));
    EXPECT_THAT(changes, ElementsAre(Status::Downloading, Status::Downloaded));
    ASSERT_GE(reports.size(), 2u);
    EXPECT_GT(total, 30000);
    for (std::size_t index = 1; index < reports.size(); ++index)
    {
        // Reports are throttled: neighbours lie more than 0.1 seconds apart, and the byte count
        // may stand still but not fall.
        EXPECT_GT(reports[index].first - reports[index - 1].first, 0.1);
        EXPECT_GE(reports[index].second, reports[index - 1].second);
    }
    EXPECT_GT(reports.back().second, 0);

    // Dropping the groups and building them again discards the status held in memory, so the
    // Downloaded answer below has to come from the bundle cache.
    AddressGroupManager::Clear();
    InitializeGroups();
    std::vector<bool> answers;
    AddressGroupManager::RefreshStatus(3, [&](bool downloaded) { answers.push_back(downloaded); });
    ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_EQ(AddressGroupManager::GetStatus(3), Status::Downloaded);
}

TEST_F(AddressGroupTest, DownloadThatIsCutOffEndsInFailed)
{
    Serve();
    InitializeGroups();
    // Takes over the request for the group's bundle. The reply begins as a normal 200 but the
    // connection ends after 100 of 70000 bytes, so the failure happens in the middle of a
    // transfer.
    m_Server.Route("/files/extra", [](const Sample::ServedRequest&) {
        return Sample::HttpReply{.status = 200, .body = std::string(70000, 'y'), .cutAfter = 100};
    });
    std::vector<Status> changes;
    AddressGroupManager::onStatusChanged.Add([&](int, Status changed) { changes.push_back(changed); });
    AddressGroupManager::DownloadGroup(3);
    ASSERT_TRUE(StepUntil([&] { return changes.size() >= 2; }));
    EXPECT_THAT(changes, ElementsAre(Status::Downloading, Status::Failed));

    // An id without a group ends in a logged message.
    AddressGroupManager::DownloadGroup(99);
    EXPECT_EQ(m_Console.Count("AddressGroupManager: group '99' not found."), 1);
}

TEST_F(AddressGroupTest, LocalModeHasEveryGroupDownloaded)
{
    SystemSwitch::LocalOn();
    AddressGroupManager::Initialize();
    std::vector<bool> answers;
    // No frame is stepped before the check, so the answer must arrive inside the call. Id 42 is in
    // no table, which shows that local mode does not look the group up.
    AddressGroupManager::RefreshStatus(42, [&](bool downloaded) { answers.push_back(downloaded); });
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_EQ(AddressGroupManager::GetStatus(42), Status::Downloaded);
    // Local mode builds no group objects, so callers must cope with a null group even though its
    // status reads Downloaded.
    EXPECT_EQ(AddressGroupManager::Group(3), nullptr);
}

TEST_F(AddressGroupTest, WaitingCallersShareOneLoadAndGetCopiesInOrder)
{
    std::vector<Ref<SceneObject>> copies;
    // The three requests are made before a frame passes, so they wait on the same load; the
    // success message further down is counted once.
    for (int call = 0; call < 3; ++call)
        AddressCacheManager::InstantiateCache(5, [&, call](Ref<SceneObject> go) {
            // Before call number n is served, n copies have been delivered, which pins the order
            // of the callbacks to the order of the requests.
            EXPECT_EQ(static_cast<int>(copies.size()), call);
            copies.push_back(go);
        });
    Ref<SceneObject> origin;
    // This caller receives the template itself, whereas the callers above receive copies of it.
    AddressCacheManager::OriginCache(5, [&](Ref<SceneObject> go) { origin = go; });
    EXPECT_THAT(copies, IsEmpty());
    ASSERT_TRUE(StepUntil([&] { return copies.size() == 3; }));
    EXPECT_EQ(m_Console.Count("AddressCacheManager load asset( Cache5.prefab ) succeeded."), 1);
    ASSERT_TRUE(origin);
    for (const Ref<SceneObject>& copy : copies)
    {
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, origin);
    }
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_NE(copies[1], copies[2]);

    // Removing the entry destroys the template once a frame has passed. Copies are independent
    // objects and live on.
    AddressCacheManager::RemoveCache(5);
    StepFrames(1);
    EXPECT_FALSE(origin);
    EXPECT_TRUE(copies[0]);
}

TEST_F(AddressGroupTest, FailedTemplateDropsItsCallersAndNamesConvertBothWays)
{
    int called = 0;
    // There is no content for id 6, so the load fails and its waiting caller is dropped without a
    // call.
    AddressCacheManager::InstantiateCache(6, [&](Ref<SceneObject>) { ++called; });
    ASSERT_TRUE(StepUntil(
        [&] { return m_Console.Count("AddressCacheManager load asset( Cache6.prefab ) failed."); }));
    StepFrames(2);
    EXPECT_EQ(called, 0);

    AddressCacheManager::InstantiateCache(5, [&](Ref<SceneObject>) { ++called; });
    // Clearing while the load of template 5 is under way drops the waiting caller too, and the
    // finished load must not put the template back in the cache.
    AddressCacheManager::Clear();
    StepFrames(5);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(AddressCacheManager::IsCached(5));

    // The folder, prefix and suffix are stripped before the number is read: "x/Cache12.prefab"
    // leaves "12". The next name leaves nothing to convert and throws.
    EXPECT_EQ(AddressCacheManager::ConvertID("x/Cache12.prefab"), 12);
    EXPECT_THROW(AddressCacheManager::ConvertID("Cache.prefab"), std::invalid_argument);
    AddressCacheManager::SetCacheParameters("", "");
    EXPECT_EQ(AddressCacheManager::ConvertName(12), "12");

    std::vector<std::pair<int, int>> steps;
    bool finished = false;
    // Without a runner there is nothing to spread the work over frames, so Preload finishes inside
    // the call and reports a single step of one, whatever the list holds.
    AddressCacheManager::Preload(
        nullptr, {1, 2}, [&] { finished = true; },
        [&](int done, int count) { steps.emplace_back(done, count); });
    EXPECT_TRUE(finished);
    EXPECT_THAT(steps, ElementsAre(std::pair(1, 1)));
}

TEST_F(AddressGroupTest, PreloadLoadsOneIdAFrameFromACopyOfTheList)
{
    std::vector<int> ids = {5, 7};
    std::vector<std::pair<int, int>> steps;
    int finished = 0;
    const Ref<Host> runner = SceneObject::Create("Runner")->AddComponent<Host>();
    AddressCacheManager::Preload(
        runner, ids, [&] { ++finished; }, [&](int done, int count) { steps.emplace_back(done, count); });
    // Emptying the caller's list at this point shows that the running preload works from its own
    // copy.
    ids.clear();
    StepFrames(1);
    EXPECT_TRUE(AddressCacheManager::IsCached(5));
    // One frame handles one id, so the first report is 1 of 2.
    EXPECT_THAT(steps, ElementsAre(std::pair(1, 2)));
    StepFrames(2);
    EXPECT_THAT(steps, ElementsAre(std::pair(1, 2), std::pair(2, 2)));
    // Id 7 has no content. It still counts as a step, so a failed template does not keep the
    // preload from finishing.
    EXPECT_FALSE(AddressCacheManager::IsCached(7));
    EXPECT_EQ(finished, 1);
}

} // namespace
} // namespace Orvane::Tests
