#include "engine/base/Digest.h"
#include "engine/content/Addresses.h"
#include "engine/content/TextAsset.h"
#include "engine/device/Java.h"
#include "engine/net/Http.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/boot/GameInitializer.h"
#include "kernel/boot/upgrade/AddressUpgrader.h"
#include "kernel/boot/upgrade/UpgradeAddressManager.h"
#include "kernel/boot/upgrade/UpgradeManager.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/platform/ApplicationPackManager.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/net/NetBytesBaseReceiver.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/download/DownloadManager.h"
#include "kernel/ui/prompts/UIAssistant.h"
#include "sample/server/LoopbackTcpServer.h"
#include "sample/server/LoopbackWebSocketServer.h"
#include "tests/kernel/boot/upgrade/UpgradeTest.h"
#include "tests/support/TestContent.h"
#include "tests/support/UiTest.h"

#include <atomic>
#include <mutex>

// Every path of the client that tries again after a failure, each walked with every way in which a real
// server fails a try and then a whole answer. The table of what each try keeps and what it starts afresh is
// in docs/content.md, "Tries after a failure".

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Sample::CutEnd;
using Sample::HttpReply;
using Sample::ServedRequest;

/// How a try fails.
enum class Way
{
    NotFound,
    Unavailable,
    ResetMidBody,
    FinMidBody,
    OtherBytes,
    Stall,
    /// A file that parses but names too little: cut where a line ends, with an honest length.
    CutAtLineEnd,
    /// The same, with other bytes in place of what is cut off, at the right length.
    RightHeadOtherTail,
};
ORVANE_ENUM(Way, NotFound, Unavailable, ResetMidBody, FinMidBody, OtherBytes, Stall, CutAtLineEnd,
            RightHeadOtherTail)

constexpr Way mc_Ways[] = {Way::NotFound,   Way::Unavailable, Way::ResetMidBody, Way::FinMidBody,
                           Way::OtherBytes, Way::Stall,       Way::CutAtLineEnd, Way::RightHeadOtherTail};

constexpr bool IsTooLittle(Way way)
{
    return way == Way::CutAtLineEnd || way == Way::RightHeadOtherTail;
}

/// A stalled try fails once it has been below this floor for its span; only that try runs under it.
constexpr HttpSpeedFloor mc_StallFloor{.bytesPerSecond = 1, .seconds = 2.0f};

/// The same length, and no byte the same.
std::string OtherBytes(std::string bytes)
{
    for (char& byte : bytes)
        byte = static_cast<char>(byte ^ 0x5A);
    return bytes;
}

/// The body up to the last line end of its first half, or its first half where no line ends there.
std::string Head(const std::string& body)
{
    const std::string half = body.substr(0, body.size() / 2);
    const std::size_t end = half.rfind('\n');
    return end == std::string::npos ? half : half.substr(0, end + 1);
}

/// What the server answers to the failing request of a path.
HttpReply Failing(Way way, const std::string& body)
{
    const std::size_t half = body.size() / 2;
    switch (way)
    {
    case Way::NotFound:
        return {.status = 404};
    case Way::Unavailable:
        return {.status = 503, .headers = {{"Retry-After", "1"}}};
    case Way::ResetMidBody:
        return {.body = body, .cutAfter = half, .cut = CutEnd::Reset};
    case Way::FinMidBody:
        return {.body = body, .cutAfter = half};
    case Way::OtherBytes:
        return {.body = OtherBytes(body)};
    case Way::Stall:
        return {.body = body, .cutAfter = half, .cut = CutEnd::Hold};
    case Way::CutAtLineEnd:
        return {.body = Head(body)};
    case Way::RightHeadOtherTail:
    {
        const std::string head = Head(body);
        return {.body = head + OtherBytes(body.substr(head.size()))};
    }
    }
    return {};
}

/// The paths of the table.
enum class Path
{
    PreloadBundle,
    LoadedBundle,
    PreloadStep,
    MainLabelTries,
    RetryQueue,
    CatalogLoad,
    CatalogCheck,
    ControlFile,
    VersionFile,
    PackFile,
    ListVersionFile,
    ListUpdateFile,
    BreakpointTask,
    WholeFileTask,
    SocketReconnect,
    WebSocketReconnect,
};
ORVANE_ENUM(Path, PreloadBundle, LoadedBundle, PreloadStep, MainLabelTries, RetryQueue, CatalogLoad,
            CatalogCheck, ControlFile, VersionFile, PackFile, ListVersionFile, ListUpdateFile, BreakpointTask,
            WholeFileTask, SocketReconnect, WebSocketReconnect)

struct Row
{
    Path path;
    /// The request of the path's file that fails: the first of a try, but where a whole road before it
    /// fetches the same file, or a size probe comes first.
    int failing = 1;
    /// The requests of that file on a road where nothing fails; a failed try adds its own.
    int whole = 1;
    /// The requests of one try.
    int perTry = 1;
    /// The ways that the path can tell: a file that nothing describes is taken with whatever bytes it has,
    /// and one cut short with an honest length, at whatever length it has.
    bool tellsOtherBytes = true;
    /// A socket has no status to refuse with.
    bool hasStatus = true;
};

constexpr Row mc_Rows[] = {
    {.path = Path::PreloadBundle},
    {.path = Path::LoadedBundle},
    {.path = Path::PreloadStep},
    {.path = Path::MainLabelTries},
    {.path = Path::RetryQueue},
    // The catalog check fetches the catalog again.
    {.path = Path::CatalogLoad, .whole = 2},
    {.path = Path::CatalogCheck, .failing = 2, .whole = 2},
    {.path = Path::ControlFile},
    {.path = Path::VersionFile},
    {.path = Path::PackFile, .tellsOtherBytes = false},
    {.path = Path::ListVersionFile},
    {.path = Path::ListUpdateFile},
    // A try asks for the size first, and then for the part that the file lacks.
    {.path = Path::BreakpointTask, .failing = 2, .whole = 2, .perTry = 2},
    {.path = Path::WholeFileTask},
    // A try is a connection; what comes on it is handed on as it is, and only its reader can tell it.
    {.path = Path::SocketReconnect, .tellsOtherBytes = false, .hasStatus = false},
    {.path = Path::WebSocketReconnect, .tellsOtherBytes = false, .hasStatus = false},
};

struct Case
{
    Row row;
    Way way;
};

void PrintTo(const Case& each, std::ostream* out)
{
    *out << fmt::format("{} {}", each.row.path, each.way);
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const Row& row : mc_Rows)
        for (const Way way : mc_Ways)
            if (((way != Way::OtherBytes && !IsTooLittle(way)) || row.tellsOtherBytes) &&
                (row.hasStatus || (way != Way::NotFound && way != Way::Unavailable)))
                cases.push_back({row, way});
    return cases;
}

constexpr char mc_Extra[] = "extra text, which the preload brings";
constexpr char mc_Late[] = "late text, which only a load asks for";
constexpr char mc_Later[] = "later text, which another load asks for";
constexpr char mc_Plain[] = "{\"rows\": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]}";

/// The update roads on the loopback server, with the failure panel that the driver shows, for one path and
/// one way of failing.
class RetryPathsTest : public UpgradeTest, public testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        UpgradeTest::SetUp();
        m_Content.Write("resources/UI/UILocalMessagePanel.prefab",
                        FileUtils::LoadFileText(std::string(SAMPLE_CONTENT) +
                                                "/resources/UI/UILocalMessagePanel.prefab"));
        UIAssistant::Initialize();
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        m_Window = std::make_unique<Window>("Test", 540, 960);
        UpgradeUtils::onDownloadStatus.Add([this](std::int64_t current, std::int64_t total,
                                                  const std::string&) { NoteProgress(current, total); });
    }

    void TearDown() override
    {
        Http::SetSpeedFloor(m_Floor);
        UpgradeAddressManager::SetPackLimit(m_PackLimit);
        AddressManager::SetRefusalDialog({});
        ContentUpgrader::ClearRetries();
        // A case that stopped half way leaves no connector registered for the next.
        NetConnectorManager::Exit();
        UpgradeTest::TearDown();
    }

    const Row& TheRow() const { return GetParam().row; }
    Way TheWay() const { return GetParam().way; }

    /// Serves `body` at `target`, but for the row's failing request, which fails the case's way.
    void ServeFlaky(const std::string& target, const std::string& body)
    {
        const int failing = TheRow().failing;
        const Way way = TheWay();
        if (way == Way::Stall)
        {
            Http::SetSpeedFloor(mc_StallFloor);
            ++*m_Stalls;
        }
        auto count = std::make_shared<std::atomic<int>>(0);
        m_Server.Route(target,
                       [=, stalls = m_Stalls, floor = m_Floor](const ServedRequest& request) -> HttpReply {
                           if (request.target != target)
                               return {.status = 404};
                           if (++*count != failing)
                               return {.body = body};
                           // The transfers that stall have taken the short floor already; the tries after
                           // them do not.
                           if (way == Way::Stall && --*stalls == 0)
                               Http::SetSpeedFloor(floor);
                           return Failing(way, body);
                       });
        m_Targets.push_back(target);
    }

    /// Progress may run behind its size, never beyond it.
    void NoteProgress(std::int64_t current, std::int64_t total)
    {
        const std::scoped_lock guard(m_ProgressLock);
        if (current > total && total > 0)
            m_Beyond.push_back(fmt::format("{} of {}", current, total));
    }

    void ExpectProgressWithinItsSize()
    {
        const std::scoped_lock guard(m_ProgressLock);
        EXPECT_THAT(m_Beyond, testing::IsEmpty());
    }

    /// One request for each try: the whole road's and the failed one.
    void ExpectOneRequestEachTry()
    {
        for (const std::string& target : m_Targets)
            EXPECT_EQ(Requests(target), TheRow().whole + TheRow().perTry) << target;
    }

    /// Runs until the failure panel stands, and presses its button.
    void Retry()
    {
        ASSERT_TRUE(Run([] { return static_cast<bool>(SceneObject::Find("UILocalMessagePanel")); }));
        StepFrames();
        User::Click(SceneObject::Find("Confirm"));
    }

    // The catalog road.

    static TestContent CatalogContent(const std::string& url, std::string_view main = "main text")
    {
        TestContent content;
        content
            .Settings(R"({"catalog": "c.json", "url": ")" + url +
                      R"(", "labels": {"Main": ["main"], "Preload": ["extra"]}})")
            .Add("a.txt", std::string(main), "main")
            .Add("b.txt", mc_Extra, "extra")
            .Add("c.txt", mc_Late, "late")
            .Add("d.txt", mc_Later, "later");
        return content;
    }

    void BuildCatalogRoad(std::string_view version = {})
    {
        BuildIn("ControlUrl", m_Server.Url("/") + "\n" + m_Server.Url("/"));
        BuildIn("UpgradeControlUrl", "-Android:ctl");
        BuildIn("UpgradeUrl", "-MiddleAndroid:mid\n-Android:up");
        UpgradeUrlManager::Initialize();
        AddressManager::Initialize();
        m_Server.Serve("/ctl/Android_middle2.4", {.body = "online"});
        m_Server.Serve("/up/Android_Version.txt",
                       {.body = version.empty() ? VersionText() : std::string(version)});
        CatalogContent(m_Server.Url("/a/P/")).Publish(m_Served.Path());
        m_Server.ServeFolder("/a/P/", m_Served.Path());
    }

    std::string VersionText() const
    {
        return "-upgradeswitch:true\n-clientversion:2.4.20\n-url:" + m_Server.Url("/") +
               "\n-addressurl:a\n-addresspath:P\n-addresscat:c.json\n";
    }

    std::string Served(std::string_view relative) const { return m_Served.Read(std::string(relative)); }

    Ref<AddressUpgrader> StartCatalogRoad() { return m_Driver->AddComponent<AddressUpgrader>(); }

    /// The road ends, and its content is whole: what the preload brought loads with no further request.
    void ExpectTheCatalogRoadWhole(const Ref<AddressUpgrader>& upgrader)
    {
        ASSERT_TRUE(Run([&] { return !upgrader; }));
        EXPECT_TRUE(m_Driver->GetComponent<GameInitializer>());
        const int requests = static_cast<int>(m_Server.Targets().size());
        EXPECT_EQ(LoadedText("b.txt"), mc_Extra);
        EXPECT_EQ(static_cast<int>(m_Server.Targets().size()), requests);
    }

    void RunCatalogRoad(bool panel)
    {
        const Ref<AddressUpgrader> upgrader = StartCatalogRoad();
        if (panel)
            Retry();
        ExpectTheCatalogRoadWhole(upgrader);
        ExpectOneRequestEachTry();
    }

    void PreloadBundle(bool dialog)
    {
        BuildCatalogRoad();
        if (dialog)
            AddressManager::SetRefusalDialog(&ContentUpgrader::OfferRetry);
        ServeFlaky("/a/P/extra.bundle", Served("extra.bundle"));
        RunCatalogRoad(true);
    }

    void LoadedBundle()
    {
        BuildCatalogRoad();
        AddressManager::SetRefusalDialog(&ContentUpgrader::OfferRetry);
        ServeFlaky("/a/P/late.bundle", Served("late.bundle"));
        const Ref<AddressUpgrader> upgrader = StartCatalogRoad();
        ASSERT_TRUE(Run([&] { return !upgrader; }));

        AssetHandle<TextAsset> handle = Addresses::LoadAsset<TextAsset>(std::string("c.txt"));
        const auto note = [&] {
            const DownloadStatus status = handle.GetDownloadStatus();
            NoteProgress(status.downloadedBytes, status.totalBytes);
            return handle.IsDone() || SceneObject::Find("UILocalMessagePanel");
        };
        ASSERT_TRUE(Run(note));
        EXPECT_FALSE(handle.IsDone()) << "the load waits for the answer to the dialog";
        Retry();
        ASSERT_TRUE(Run([&] { return note() && handle.IsDone(); }));
        ASSERT_TRUE(handle.Succeeded());
        EXPECT_EQ(handle.Result()->Text(), mc_Late);
        handle.Release();
        ExpectOneRequestEachTry();
    }

    static std::string LoadedText(const std::string& address)
    {
        AssetHandle<TextAsset> handle;
        const Ref<TextAsset> text = AddressManager::LoadAssetSync<TextAsset>({address}, handle);
        std::string result = text ? text->Text() : "(not loaded)";
        handle.Release();
        return result;
    }

    void MainLabelTries()
    {
        BuildCatalogRoad();
        // The check finds the catalog changed, and its "Main" has tries of its own.
        TemporaryFolder changed;
        CatalogContent(m_Server.Url("/a/P/"), "main text, changed").Publish(changed.Path());
        auto catalogs = std::make_shared<std::atomic<int>>(0);
        m_Server.Route("/a/P/c.json",
                       [catalogs, first = Served("c.json"),
                        second = changed.Read("c.json")](const ServedRequest&) -> HttpReply {
                           return {.body = ++*catalogs == 1 ? first : second};
                       });
        ServeFlaky("/a/P/main.bundle", changed.Read("main.bundle"));
        RunCatalogRoad(false);
        EXPECT_EQ(LoadedText("a.txt"), "main text, changed");
        ExpectOneRequestEachTry();
    }

    void RetryQueue()
    {
        BuildCatalogRoad();
        AddressManager::SetRefusalDialog(&ContentUpgrader::OfferRetry);
        ServeFlaky("/a/P/late.bundle", Served("late.bundle"));
        ServeFlaky("/a/P/later.bundle", Served("later.bundle"));
        const Ref<AddressUpgrader> upgrader = StartCatalogRoad();
        ASSERT_TRUE(Run([&] { return !upgrader; }));

        // Two refusals join one panel, whose one answer asks for both again.
        AssetHandle<TextAsset> late = Addresses::LoadAsset<TextAsset>(std::string("c.txt"));
        AssetHandle<TextAsset> later = Addresses::LoadAsset<TextAsset>(std::string("d.txt"));
        ASSERT_TRUE(Run([&] { return m_Console.Count("AddressManager cannot load the bundle") == 2; }));
        EXPECT_FALSE(late.IsDone() || later.IsDone());
        Retry();
        ASSERT_TRUE(Run([&] { return late.IsDone() && later.IsDone(); }));
        ASSERT_TRUE(late.Succeeded() && later.Succeeded());
        EXPECT_EQ(late.Result()->Text(), mc_Late);
        EXPECT_EQ(later.Result()->Text(), mc_Later);
        EXPECT_FALSE(SceneObject::Find("UILocalMessagePanel"));
        late.Release();
        later.Release();
        ExpectOneRequestEachTry();
    }

    void CatalogFile()
    {
        BuildCatalogRoad();
        ServeFlaky("/a/P/c.json", Served("c.json"));
        // A catalog that fails at the start offers the panel; its check tries again by itself.
        RunCatalogRoad(TheRow().path == Path::CatalogLoad);
    }

    void ControlOrVersionFile()
    {
        BuildCatalogRoad();
        if (TheRow().path == Path::ControlFile)
            ServeFlaky("/ctl/Android_middle2.4", "online");
        else
            ServeFlaky("/up/Android_Version.txt", VersionText());
        RunCatalogRoad(false);
    }

    void PackFile()
    {
        Device::SetPlatform(Platform::Android);
        const auto java = std::make_shared<JavaStandIn>();
        JavaSide::SetCurrent(java);
        ApplicationPackManager::Initialize(m_Driver);
        SystemSwitch::AutoPackOn();
        UpgradeAddressManager::SetPackLimit(std::int64_t{1} << 20);
        BuildCatalogRoad("-upgradeswitch:true\n-clientversion:2.5.0\n-pack:" +
                         Device::ApplicationIdentifier() + ",pkg/a.apk\n");
        const std::string pack(std::size_t{64} * 1024, 'p');
        ServeFlaky("/pkg/a.apk", pack);
        StartCatalogRoad();
        ASSERT_TRUE(Run([&] {
            return std::ranges::any_of(
                java->Calls(), [](const JavaCall& call) { return call.method == "InstallApplicationPack"; });
        }));
        EXPECT_EQ(m_Home.Read(Cache("Pack/Android_Pack_2.5.0.apk")), pack);
        ExpectOneRequestEachTry();
    }

    // The file-list road.

    void FileList()
    {
        BuildIn("UpgradeControlUrl", "-Android:" + m_Server.Url("/ctl"));
        BuildIn("UpgradeUrl", "-MiddleAndroid:" + m_Server.Url("/up"));
        m_Server.Serve("/ctl/Android_middle2.4", {.body = "middle"});
        m_Server.Serve("/up/Android_Verify.bytes", {.body = "12,20261228,x"});
        const std::string version = "-upgradeswitch:true\n-clientversion:2.4.30\n-resourcepath:Android_1\n"
                                    "-resourceurl:" +
                                    m_Server.Url("/res") + "\n-file:Json/x.json," + Digest::Md5Hex(mc_Plain) +
                                    "," + std::to_string(std::string_view(mc_Plain).size()) + "\n";
        m_Server.Serve("/up/Android_Version.txt", {.body = version});
        m_Server.Serve("/res/Android_1/Json/x.json", {.body = mc_Plain});
        if (TheRow().path == Path::ListVersionFile)
            ServeFlaky("/up/Android_Version.txt", version);
        else
            ServeFlaky("/res/Android_1/Json/x.json", mc_Plain);
        const Ref<UpgradeInitializer> initializer = m_Driver->AddComponent<UpgradeInitializer>();
        ASSERT_TRUE(Run([&] {
            NoteProgress(UpgradeManager::GetCurrentUpgradeSize(), UpgradeManager::GetTotalUpgradeSize());
            return !initializer;
        }));
        EXPECT_TRUE(m_Driver->GetComponent<GameInitializer>());
        EXPECT_EQ(m_Home.Read(Cache("Json/x.json")), mc_Plain);
        EXPECT_EQ(m_Home.Read(Cache("Android_Version.txt")), version);
        ExpectOneRequestEachTry();
    }

    // The download manager's list.

    void DownloadList()
    {
        DownloadManager& manager = DownloadManager::Instance();
        DownloadManager::Breakpoint = TheRow().path == Path::BreakpointTask;
        const std::string body(std::size_t{48} * 1024, 'd');
        ServeFlaky("/files/d.bin", body);
        std::atomic<int> finished = 0;
        std::atomic<int> errors = 0;
        auto task = std::make_shared<DownloadTask>();
        task->Url = m_Server.Url("/files/d.bin");
        task->Filename = m_Home.Path("files/d.bin");
        task->MD5 = Digest::Md5Hex(body);
        task->Error = [&](const DownloadError&) { ++errors; };
        task->TotalProgress = [&](int percent, std::int64_t, std::int64_t) { NoteProgress(percent, 100); };
        manager.tasks = std::make_shared<DownloadTaskList>(DownloadTaskList{task});
        manager.AllDownloadFinished = [&] { ++finished; };
        manager.CheckDownLoadList();
        // A try that fails on the way stops the list, and its owner checks it again.
        int checked = 0;
        ASSERT_TRUE(Run([&] {
            if (errors > checked)
            {
                ++checked;
                manager.CheckDownLoadList();
            }
            return finished > 0;
        }));
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(FileUtils::LoadFileText(task->Filename), body);
        EXPECT_FALSE(std::filesystem::exists(task->Filename + ".part"));
        ExpectOneRequestEachTry();
        manager.Dispose();
        manager.tasks = std::make_shared<DownloadTaskList>();
        manager.AllDownloadFinished = nullptr;
        DownloadManager::Breakpoint = true;
    }

    // The socket connector.

    /// Notes the frames of one id.
    struct FrameNotes final : NetBytesBaseReceiver
    {
        static constexpr std::uint16_t mc_ID = 11600;
        static inline std::vector<std::vector<std::uint8_t>> ms_Frames;

        void RegisterCallback() override
        {
            AddByteCallback(mc_ID, [](const NetBytes& frame) {
                ms_Frames.push_back(*frame);
                return true;
            });
        }
    };

    static std::vector<std::uint8_t> Frame()
    {
        std::vector<std::uint8_t> frame{42, 0, 0, 0, FrameNotes::mc_ID & 0xFF, FrameNotes::mc_ID >> 8};
        for (std::uint8_t index = 0; index < 40; ++index)
            frame.push_back(index);
        return frame;
    }

    /// The first connection sends half a frame and fails the case's way; the next sends the frame whole.
    void SocketReconnect()
    {
        constexpr int mc_Socket = NetworkConnectors::SOCKET_ID;
        EventDispatcher::Initialize();
        RoutineHost::SetHost(m_Driver->AddComponent<NetBytesReceiveManager>());
        NetBytesReceiveManager::AddReceiver<FrameNotes>();
        FrameNotes::ms_Frames.clear();
        NetConnectorManager::Register(mc_Socket, NetConnectType::Socket, 11551, 12261, "Socket");
        const std::vector<std::uint8_t> frame = Frame();
        const Way way = TheWay();
        std::atomic<int> connections = 0;
        Sample::LoopbackTcpServer server([&](TcpStream& stream) {
            std::array<std::uint8_t, 64> read{};
            if (++connections > 1)
                stream.Write(frame);
            else
            {
                stream.Write(std::span(frame).first(frame.size() / 2));
                if (way == Way::FinMidBody)
                    return;
                // A close with bytes unread resets the connection: the first of the heartbeat is read.
                if (way == Way::ResetMidBody)
                {
                    static_cast<void>(stream.Read(std::span(read).first(1)));
                    return;
                }
            }
            // Silent from here on, until the client goes.
            while (stream.Read(read) > 0)
            {
            }
        });
        NetConnectorManager::Connect(mc_Socket, {std::string("127.0.0.1"), server.Port(), true, true});
        // Heartbeats, their time-outs, the checks and the reconnect wait on the game clock.
        ASSERT_TRUE(Run([&] { return !FrameNotes::ms_Frames.empty() && connections == 2; }, 0.5));
        RunFrames(20, 0.5);
        EXPECT_THAT(FrameNotes::ms_Frames, testing::ElementsAre(frame));
        EXPECT_EQ(server.ConnectionCount(), 2);
        NetConnectorManager::Exit();
    }

    /// The first connection's first message stops half way, as a fragment, and the connection fails the
    /// case's way; the next connection gets the message whole.
    void WebSocketReconnect()
    {
        constexpr int mc_Connector = 4;
        EventDispatcher::Initialize();
        RoutineHost::SetHost(m_Driver->AddComponent<NetBytesReceiveManager>());
        NetBytesReceiveManager::AddReceiver<FrameNotes>();
        FrameNotes::ms_Frames.clear();
        NetConnectorManager::Register(mc_Connector, NetConnectType::WebSocketBytes, 20000, 21000, "bytes");
        // The connector gives up an attempt after 10 s of the game clock, which the test advances by half a
        // second a frame: the clock stands still while an attempt is on its way, so that a handshake slow in
        // real time is not given up for a third connection. A connect error ends the attempt, and the
        // connector's wait for the next one runs on the clock.
        auto attempting = std::make_shared<bool>(false);
        NetConnectorManager::AddReconnectBeginEvent(mc_Connector, [attempting] { *attempting = true; });
        NetConnectorManager::AddReconnectEndEvent(mc_Connector, [attempting] { *attempting = false; });
        // A failed connection is tried again where its owner answers so, as a game's does.
        NetConnectorManager::AddConnectErrorEvent(mc_Connector,
                                                  [attempting](const std::string&, bool& again) {
                                                      *attempting = false;
                                                      again = true;
                                                  });
        const auto run = [attempting](const std::function<bool()>& done) {
            return StepUntil(
                [&] {
                    TimerManager::Tick();
                    if (done())
                        return true;
                    StepFrames(1, *attempting ? 0.0 : 0.5);
                    return false;
                },
                0.0);
        };
        const std::vector<std::uint8_t> frame = Frame();
        const Sample::WebSocketMessage message{std::string(frame.begin(), frame.end()), false};
        const Way way = TheWay();
        const Sample::CutEnd cut = way == Way::ResetMidBody ? Sample::CutEnd::Reset
                                   : way == Way::Stall      ? Sample::CutEnd::Hold
                                                            : Sample::CutEnd::Close;
        // The server answers the client's heartbeats: the first with the cut message, the next with it whole.
        auto answers = std::make_shared<std::atomic<int>>(0);
        Sample::LoopbackWebSocketServer server(
            [answers, message, cut](const Sample::WebSocketMessage&) -> Sample::WebSocketReply {
                const int answer = ++*answers;
                if (answer == 1)
                    return {.messages = {message}, .cutAfter = message.bytes.size() / 2, .cut = cut};
                if (answer == 2)
                    return {.messages = {message}};
                return {};
            });
        NetConnectorManager::Connect(mc_Connector, {server.Address(), true});
        ASSERT_TRUE(run([&] { return !FrameNotes::ms_Frames.empty() && server.ConnectionCount() == 2; }));
        int frames = 0;
        ASSERT_TRUE(run([&] { return ++frames > 20; }));
        EXPECT_THAT(FrameNotes::ms_Frames, testing::ElementsAre(frame));
        EXPECT_EQ(server.ConnectionCount(), 2);
        NetConnectorManager::Exit();
    }

    std::unique_ptr<Window> m_Window;
    TemporaryFolder m_Served;
    const HttpSpeedFloor m_Floor = Http::SpeedFloor();
    const std::int64_t m_PackLimit = UpgradeAddressManager::PackLimit();
    std::vector<std::string> m_Targets;
    std::shared_ptr<std::atomic<int>> m_Stalls = std::make_shared<std::atomic<int>>(0);
    std::mutex m_ProgressLock;
    std::vector<std::string> m_Beyond;
};

TEST_P(RetryPathsTest, EndsWholeOnItsRetryWithOneRequestEachTryAndProgressWithinItsSize)
{
    switch (TheRow().path)
    {
    case Path::PreloadBundle:
        PreloadBundle(true);
        break;
    case Path::PreloadStep:
        PreloadBundle(false);
        break;
    case Path::LoadedBundle:
        LoadedBundle();
        break;
    case Path::MainLabelTries:
        MainLabelTries();
        break;
    case Path::RetryQueue:
        RetryQueue();
        break;
    case Path::SocketReconnect:
        SocketReconnect();
        break;
    case Path::WebSocketReconnect:
        WebSocketReconnect();
        break;
    case Path::CatalogLoad:
    case Path::CatalogCheck:
        CatalogFile();
        break;
    case Path::ControlFile:
    case Path::VersionFile:
        ControlOrVersionFile();
        break;
    case Path::PackFile:
        PackFile();
        break;
    case Path::ListVersionFile:
    case Path::ListUpdateFile:
        FileList();
        break;
    case Path::BreakpointTask:
    case Path::WholeFileTask:
        DownloadList();
        break;
    }
    ExpectProgressWithinItsSize();
}

INSTANTIATE_TEST_SUITE_P(EveryPathEveryWay, RetryPathsTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return fmt::format("{}_{}", info.param.row.path, info.param.way);
                         });

} // namespace

} // namespace Orvane::Tests
