#include "engine/base/Digest.h"
#include "engine/base/Text.h"
#include "engine/content/Catalogs.h"
#include "engine/content/Downloads.h"
#include "engine/ecs/Query.h"
#include "engine/net/Http.h"
#include "engine/render/Gpu.h"
#include "engine/scene/FrameTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/field/FlagComponents.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/MaterialSOConfig.h"
#include "kernel/data/tables/MeshesSOConfig.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/media/draw/MeshManager.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/server/LoopbackHttpServer.h"
#include "sample/server/SampleServer.h"
#include "tests/app/ScriptedAppTest.h"
#include "tests/support/ConsoleCapture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

namespace fs = std::filesystem;

constexpr char mc_Catalog[] = "content/Android_1/catalog_online.json";

/// The sample app online against the sample server in this process, which serves a copy of the folder that
/// the build lays out for it; its dialogs are answered with injected clicks.
class StartupTest : public ScriptedAppTest
{
protected:
    StartupTest()
    {
        fs::copy(ORVANE_SERVED, m_Folder.Path("served"), fs::copy_options::recursive);
        for (const char* name : mc_LocaleVariables)
        {
            const char* value = std::getenv(name);
            m_Locale.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }

    /// The locale that the test found, for the next one.
    ~StartupTest() override
    {
        for (const auto& [name, value] : m_Locale)
        {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    static constexpr const char* mc_LocaleVariables[] = {"LANG", "LC_ALL", "LC_MESSAGES", "ORVANE_LANGUAGE"};

    void StartServer(int port = 0)
    {
        m_Server = std::make_unique<Sample::SampleServer>(
            Sample::SampleServer::Settings{.folder = m_Folder.Path("served"), .httpPort = port},
            Sample::SocketPort::Services{});
    }

    int RunOnline(const std::string& url) { return Run({"--control-url", url}, 3000, false); }

    static std::string TextOf(std::string_view path)
    {
        const Ref<SceneObject> object = Find(path);
        const Ref<TextLabel> label = object ? object->GetComponent<TextLabel>() : nullptr;
        return label ? label->Text() : "";
    }

    static bool Shown(std::string_view path)
    {
        const Ref<SceneObject> object = Find(path);
        return object && object->IsActiveInHierarchy();
    }

    /// The texts of the message panel: title, message, and the label of each button that is shown.
    static std::vector<std::string> PanelTexts()
    {
        std::vector<std::string> texts{TextOf("UILocalMessagePanel/Box/Title"),
                                       TextOf("UILocalMessagePanel/Box/Message")};
        for (const char* button : {"Confirm", "Cancel"})
        {
            const std::string path = fmt::format("UILocalMessagePanel/Box/Buttons/{}", button);
            if (Shown(path))
                texts.push_back(TextOf(path + "/Label"));
        }
        return texts;
    }

    /// Starts against a dead update server and clicks the button of its dialog; the click must end the
    /// program with a failure, and leave the first-start state as the start found it.
    void QuitThrough(std::string_view button, const std::vector<std::string>& expected = {
                                                  "网络错误", "无法连接服务器，请检查网络。", "退出"})
    {
        for (const bool firstStart : {true, false})
        {
            constexpr char switches[] = "home/Cache/SystemSwitch.txt";
            constexpr char earlier[] = "ReleaseMode:true\nLocalMode:false\nHybridMode:true\n"
                                       "AutoUpgradePack:false\nLogMode:none\nUpgradeMode:online";
            fs::remove_all(m_Folder.Path("home"));
            if (!firstStart)
                m_Folder.Write(switches, earlier);
            NewScript();
            std::vector<std::string> texts;
            ThenWaitFor([] { return Find("UILocalMessagePanel/Box") != nullptr; });
            ThenClick(std::string(button), [&] { texts = PanelTexts(); });
            Then([] { return false; });

            EXPECT_EQ(RunOnline("http://127.0.0.1:1/"), EXIT_FAILURE) << firstStart;
            EXPECT_EQ(texts, expected);
            EXPECT_LT(m_Frames, 3000);
            EXPECT_THAT(Log(), testing::HasSubstr("-----Game Quit( "));
            if (firstStart)
                EXPECT_FALSE(m_Folder.Has(switches)) << "the next start is a first start again";
            else
                EXPECT_EQ(m_Folder.Read(switches), earlier);
        }
    }

    /// Serves the copied folder from `server`, as the sample server would, but with the bundle named
    /// `bundle` changed since the shipped one: a start has to download it. Gives the new bundle's path.
    std::string ServeWithChangedBundle(Sample::LoopbackHttpServer& server, std::string_view bundle)
    {
        const std::string version = "served/up/Android_Version.txt";
        m_Folder.Write(version, Replace(m_Folder.Read(version), "@HTTP_ROOT@", server.Url("/")));
        const std::string catalogPath = "served/" + std::string(mc_Catalog);
        nlohmann::json catalog = nlohmann::json::parse(m_Folder.Read(catalogPath));
        nlohmann::json bundles =
            nlohmann::json::parse(*FromBase64(catalog["m_ExtraDataString"].get<std::string>()));
        std::string changedPath;
        for (nlohmann::json& id : catalog["m_InternalIds"])
        {
            const std::string url = id.get<std::string>();
            const std::string file = url.substr(url.rfind('/') + 1);
            if (!file.starts_with(std::string(bundle) + "_"))
                continue;
            // The bytes after the archive's end leave its contents as they were.
            const std::string bytes = m_Folder.Read("served/content/Android_1/" + file) + "changed";
            const std::string hash = Digest::Sha256Hex(bytes);
            for (nlohmann::json& options : bundles)
                if (options["m_BundleName"] == bundle)
                {
                    options["m_Hash"] = hash;
                    options["m_BundleSize"] = bytes.size();
                }
            const std::string changed = fmt::format("{}_{}.bundle", bundle, hash.substr(0, 16));
            m_Folder.Write("served/content/Android_1/" + changed, bytes);
            id = url.substr(0, url.rfind('/') + 1) + changed;
            changedPath = "/content/Android_1/" + changed;
        }
        catalog["m_ExtraDataString"] = ToBase64(bundles.dump());
        m_Folder.Write(catalogPath, catalog.dump());
        server.ServeFolder("/", m_Folder.Path("served"));
        return changedPath;
    }

    /// Moves the labels of the assets of the bundle named `bundle` to those of `instead`, so that no preload
    /// downloads it.
    void Unlabel(std::string_view bundle, std::string_view instead)
    {
        const std::string catalogPath = "served/" + std::string(mc_Catalog);
        nlohmann::json catalog = nlohmann::json::parse(m_Folder.Read(catalogPath));
        const nlohmann::json& ids = catalog["m_InternalIds"];
        const auto isIn = [&](const nlohmann::json& asset, std::string_view name) {
            const std::string url = ids.at(asset["bundle"].get<std::size_t>()).get<std::string>();
            return url.substr(url.rfind('/') + 1).starts_with(std::string(name) + "_");
        };
        nlohmann::json labels = nlohmann::json::array();
        for (nlohmann::json& asset : catalog["m_Assets"])
            if (isIn(asset, bundle))
                labels = std::exchange(asset["labels"], nlohmann::json::array());
        for (nlohmann::json& asset : catalog["m_Assets"])
            if (isIn(asset, instead))
                asset["labels"] = labels;
        m_Folder.Write(catalogPath, catalog.dump());
    }

    std::unique_ptr<Sample::SampleServer> m_Server;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_Locale;
};

TEST_F(StartupTest, TheDownloadDialogsButtonSkipsItsCountdownAndNoFrameUpToTheFirstViewIsEmpty)
{
    StartServer();
    std::vector<int> empty;
    EveryFrame([&] {
        // The first frame runs before the start-up scene has drawn anything.
        if (m_Frames > 1 && !Finished() && !Shown("Logo/Title") && !Shown("EnterView/Title"))
            empty.push_back(m_Frames);
    });
    int shownAt = -1;
    int clickedAt = -1;
    ThenWaitFor([] { return Find("UIAssetPanel/Box/Confirm") != nullptr; });
    ThenClick("UIAssetPanel/Box/Confirm", [&] { shownAt = m_Frames; });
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
    for (const bool firstStart : {true, false})
    {
        NewScript();
        std::vector<float> shown;
        EveryFrame([&] {
            const Ref<SceneObject> fill = Find("Loading/Bar/Fill");
            if (fill && fill->IsActiveInHierarchy())
                shown.push_back(fill->GetComponent<Image>()->FillAmount());
        });
        if (firstStart)
        {
            ThenWaitFor([] { return Find("UIAssetPanel/Box/Confirm") != nullptr; });
            ThenClick("UIAssetPanel/Box/Confirm");
        }
        ThenWaitFor([] { return Find("EnterView/Enter") != nullptr; });

        EXPECT_EQ(RunOnline(m_Server->HttpRoot()), 0);
        EXPECT_TRUE(Finished()) << firstStart;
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
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("ORVANE_LANGUAGE");
    QuitThrough("UILocalMessagePanel/Box/Close",
                {"Network error", "The server cannot be reached. Please check the network.", "Quit"});
}

TEST_F(StartupTest, ACatalogThatFailsOffersARetryThatCompletesStartUpOnceItIsThere)
{
    const std::string catalog = m_Folder.Read("served/" + std::string(mc_Catalog));
    fs::remove(m_Folder.Path("served/" + std::string(mc_Catalog)));
    StartServer();
    std::vector<std::string> texts;
    ThenWaitFor([] { return Find("UILocalMessagePanel/Box") != nullptr; });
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
    for (; runs < mc_Runs && (runs < 5 || std::chrono::steady_clock::now() - start < mc_Budget); ++runs)
    {
        NewScript();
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
                texts = PanelTexts();
                refused = std::ranges::count(server.Targets(), bundle);
                entered = Find("EnterView") != nullptr;
                server.ServeFolder("/", m_Folder.Path("served"));
            });
            ThenWaitFor([] { return Find("EnterView/Enter") != nullptr; });
            std::string label;
            Then([&] {
                label = TextOf("EnterView/Enter/Label");
                return true;
            });

            EXPECT_EQ(RunOnline(server.Url("/")), 0) << what;
            EXPECT_TRUE(Finished()) << what << Log();
            EXPECT_THAT(texts, testing::ElementsAre("网络错误", "无法连接服务器，请检查网络。", "重试"))
                << what;
            EXPECT_FALSE(entered) << what << ": the start goes on only once it has the bundle";
            EXPECT_GE(refused, 1u) << what;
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
        server.Serve(ServeWithChangedBundle(server, name), {.status = 404});
        if (!preloaded)
            Unlabel(name, "guide");
        NewScript();
        bool entered = false;
        EveryFrame([&] { entered = entered || Find("EnterView") != nullptr; });
        ThenWaitFor([] { return Find("UILocalMessagePanel/Box") != nullptr; });
        ThenClick("UILocalMessagePanel/Box/Close");
        Then([] { return false; });

        EXPECT_EQ(RunOnline(server.Url("/")), EXIT_FAILURE) << name;
        EXPECT_THAT(Log(), testing::HasSubstr("The start ended on a dialog of its failure")) << name;
        EXPECT_FALSE(entered) << name;
        EXPECT_FALSE(m_Folder.Has("home/Cache/SystemSwitch.txt"))
            << name << ": the next start is a first start";
    }
}

TEST_F(StartupTest, AQuitAtARefusalsDialogReportsNothingThatItEndedAndEndsWithTheCodeOfHowItCame)
{
    // How the quit comes: the dialog's close button, the window's (which asks the main loop to quit), or a
    // signal, which the program's own handler takes here as it would from outside.
    enum class Quit
    {
        CloseButton,
        Window,
        Signal
    };
    // The field's bundle is wanted by the field, reached through the Enter view or opened at once, and the
    // interface's by the start itself.
    const struct
    {
        const char* bundle;
        bool enter;
        int status;
        Quit quit;
        int signal;
        int code;
    } cases[] = {
        {"field", true, 404, Quit::CloseButton, 0, EXIT_FAILURE},
        {"field", true, 503, Quit::CloseButton, 0, EXIT_FAILURE},
        {"field", false, 404, Quit::CloseButton, 0, EXIT_FAILURE},
        {"field", true, 404, Quit::Window, 0, EXIT_FAILURE},
        {"field", true, 404, Quit::Signal, SIGTERM, 128 + SIGTERM},
        {"field", false, 503, Quit::Signal, SIGINT, 128 + SIGINT},
        {"ui", false, 404, Quit::Signal, SIGTERM, 128 + SIGTERM},
    };
    for (const auto& [name, enter, status, quit, signal, code] : cases)
    {
        const std::string what =
            fmt::format("{} {} {} {} {}", name, enter, status, static_cast<int>(quit), signal);
        fs::remove_all(m_Folder.Path("home"));
        fs::remove_all(m_Folder.Path("served"));
        fs::copy(ORVANE_SERVED, m_Folder.Path("served"), fs::copy_options::recursive);
        Sample::LoopbackHttpServer server;
        const std::string bundle = ServeWithChangedBundle(server, name);
        server.Serve(bundle, {.status = status});

        NewScript();
        if (enter)
        {
            ThenWaitFor([] { return Shown("EnterView/Enter"); });
            ThenClick("EnterView/Enter");
        }
        ThenWaitFor([] { return Shown("UILocalMessagePanel/Box/Close"); });
        // From here on the terminal shows errors, as it does where the hide mode lets it: the log file is
        // closed before the last of the shutdown, and what comes after it would be seen there alone.
        const auto afterDialog = std::make_shared<ConsoleCapture>();
        Then([] {
            Console::SetEnabled(true);
            return true;
        });
        switch (quit)
        {
        case Quit::CloseButton:
            ThenClick("UILocalMessagePanel/Box/Close");
            Then([] { return false; });
            break;
        case Quit::Window:
            break;
        case Quit::Signal:
            Then([signal = signal] {
                std::raise(signal);
                return false;
            });
            break;
        }

        std::vector<std::string> options{"--control-url", server.Url("/")};
        // A run with the option leaves it set for the next one of the process.
        Device::SetLaunchOption("field", "");
        if (!enter)
            options.push_back("--field");
        EXPECT_EQ(Run(options, 3000, false), code) << what;
        EXPECT_THAT(afterDialog->Errors(), testing::IsEmpty()) << what;
        const std::string log = Log();
        const std::size_t refused = log.find(fmt::format("AddressManager cannot load the bundle {}: ", name));
        ASSERT_NE(refused, std::string::npos) << what << log;
        EXPECT_NE(log.find("-----Game Quit( ", refused), std::string::npos) << what << log;
        // The refusal is the one error of the log.
        std::istringstream lines(log.substr(refused));
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line))
            EXPECT_THAT(line, testing::Not(testing::AnyOf(testing::HasSubstr("[Error]"),
                                                          testing::HasSubstr("[Except]"))))
                << what;
    }
}

/// Every bundle that the served catalog names, and whether the catalog calls it optional: whether the field
/// plays on without it.
std::vector<std::pair<std::string, bool>> CatalogBundles(const std::string& catalogText)
{
    const nlohmann::json catalog = nlohmann::json::parse(catalogText);
    const nlohmann::json bundles =
        nlohmann::json::parse(*FromBase64(catalog["m_ExtraDataString"].get<std::string>()));
    std::vector<std::pair<std::string, bool>> named;
    for (std::size_t index = 0; index < bundles.size(); ++index)
    {
        bool optional = false;
        for (const nlohmann::json& asset : catalog["m_Assets"])
        {
            const nlohmann::json& labels = asset["labels"];
            optional =
                optional || (asset["bundle"] == index &&
                             std::any_of(labels.begin(), labels.end(), [](const nlohmann::json& label) {
                                 return label.get<std::string>() == AddressManager::OPTIONAL_LABEL;
                             }));
        }
        named.emplace_back(bundles[index]["m_BundleName"].get<std::string>(), optional);
    }
    return named;
}

/// The address of the first asset of the bundle named `bundle`.
std::string FirstAddressIn(const std::string& catalogText, std::string_view bundle)
{
    const nlohmann::json catalog = nlohmann::json::parse(catalogText);
    const nlohmann::json& ids = catalog["m_InternalIds"];
    for (const nlohmann::json& asset : catalog["m_Assets"])
    {
        const std::string url = ids.at(asset["bundle"].get<std::size_t>()).get<std::string>();
        if (url.substr(url.rfind('/') + 1).starts_with(std::string(bundle) + "_"))
            return asset["address"].get<std::string>();
    }
    return "";
}

std::size_t Occurrences(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

/// Whether the asset at `address` lies in the bundle named `bundle`.
bool LiesIn(const std::string& address, std::string_view bundle)
{
    for (const Location& location : Catalogs::Locate(address))
        if (location->bundle && location->bundle->Options().bundleName == bundle)
            return true;
    return false;
}

/// The field is open and holds all that its content gives: every mesh and every material of the tables, the
/// flags, and the effect pools; the assets of `missing`, an optional bundle that was refused, excepted.
bool FieldIsWhole(std::string_view missing)
{
    if (!SceneObject::Find("FieldJoystick/Background") || !EntityWorldManager::Initialized())
        return false;
    const MeshesSOConfig* meshes = DataSOManager::Get<MeshesSOConfig>();
    const MaterialSOConfig* materials = DataSOManager::Get<MaterialSOConfig>();
    if (!meshes || !materials)
        return false;
    for (const auto& row : meshes->datas)
    {
        Ref<Mesh> mesh;
        if (row && !LiesIn(row->resKey, missing) && !MeshManager::Get(row->id, mesh))
            return false;
    }
    for (const auto& row : materials->datas)
    {
        Ref<Material> material;
        if (row && !LiesIn(row->assetKey, missing) && !MaterialManager::Get(row->id, material))
            return false;
    }
    const QueryDescription flags{.all = {ComponentType::Of<FlagComponent>()}};
    if (EntityQuery(EntityWorldManager::GetEntityManager(), flags).IsEmpty())
        return false;
    return missing == "effects" || !EffectPoolManager::Pools().empty();
}

TEST_F(StartupTest,
       EveryBundleOfTheCatalogThatTheServerRefusesGivesItsDialogOrItsLineAndTheFieldIsWholeAfterRetry)
{
    const std::vector<std::pair<std::string, bool>> bundles =
        CatalogBundles(m_Folder.Read("served/" + std::string(mc_Catalog)));
    ASSERT_THAT(bundles, testing::Contains(std::pair<std::string, bool>("field", false)));
    ASSERT_THAT(bundles, testing::Contains(std::pair<std::string, bool>("effects", true)));
    // A refusal until the user's retry, and a passing one: the first two requests refused, the third served.
    const struct
    {
        int status;
        int refusals;
        std::string_view reason;
    } cases[] = {{404, 0, "(404) Not Found"}, {503, 2, "(503) Service Unavailable"}};
    for (const auto& [name, optional] : bundles)
        for (const auto& [status, refusals, reason] : cases)
        {
            const std::string what = fmt::format("{} {}", name, status);
            fs::remove_all(m_Folder.Path("home"));
            fs::remove_all(m_Folder.Path("served"));
            fs::copy(ORVANE_SERVED, m_Folder.Path("served"), fs::copy_options::recursive);
            Sample::LoopbackHttpServer server;
            const std::string bundle = ServeWithChangedBundle(server, name);
            const std::string folder = m_Folder.Path("served");
            struct Refusing
            {
                std::mutex lock;
                int asked = 0;
                bool served = false;
            };
            const auto refusing = std::make_shared<Refusing>();
            server.Route(bundle,
                         [=, status = status, refusals = refusals](const Sample::ServedRequest& request) {
                             const std::lock_guard guard(refusing->lock);
                             ++refusing->asked;
                             if (!refusing->served && (refusals == 0 || refusing->asked <= refusals))
                                 return Sample::HttpReply{.status = status};
                             const Sample::ServedFile file = Sample::ReadServedFile(folder, request.target);
                             return Sample::HttpReply{.status = file.status, .body = file.content};
                         });

            NewScript();
            const std::string missing = optional ? name : "";
            std::vector<std::vector<std::string>> dialogs;
            // The game server closes a connection that does not join within seconds: a field that waits on
            // its content connects only once it can join.
            bool registeredWhileWaiting = false;
            // Each dialog is answered with its Retry; a refusal until the retry is served from then on.
            auto pressed = std::make_shared<bool>(false);
            EveryFrame([&, pressed] {
                if (*pressed)
                {
                    Input::SendButton(PointerButton::Primary, false);
                    *pressed = false;
                    return;
                }
                if (!Shown("UILocalMessagePanel/Box/Buttons/Confirm"))
                    return;
                dialogs.push_back(PanelTexts());
                int uniqueID = 0;
                NetConnectType type{};
                registeredWhileWaiting =
                    registeredWhileWaiting ||
                    (!FieldIsWhole(missing) &&
                     NetConnectorManager::FindElement(msg::ID_SyncTransforms_C2S, uniqueID, type));
                if (refusals == 0)
                {
                    const std::lock_guard guard(refusing->lock);
                    refusing->served = true;
                }
                Input::SendPointerMove(User::CenterOf(Find("UILocalMessagePanel/Box/Buttons/Confirm")));
                Input::SendButton(PointerButton::Primary, true);
                *pressed = true;
            });
            const std::string address =
                FirstAddressIn(m_Folder.Read("served/" + std::string(mc_Catalog)), name);
            ThenWaitFor([&] { return FieldIsWhole(missing); });
            // A bundle that neither the start nor the field asks for is asked for on demand.
            auto fetched = std::make_shared<AnyHandle>();
            Then([&, fetched] {
                *fetched = Downloads::Start({address});
                return true;
            });
            ThenWaitFor([fetched] { return fetched->IsDone(); }, 0);
            bool fetchedWhole = false;
            Then([&, fetched] {
                fetchedWhole = fetched->Succeeded();
                fetched->Release();
                return true;
            });
            // The school that swims on the graphics device swims where the device runs compute shaders, which
            // is known once the window is open; elsewhere there is nothing to wait for, and the case says so.
            // The log is read every 20 frames only, since reading it takes long.
            std::optional<bool> computes;
            ThenWaitFor([&] {
                computes = Gpu::CanCompute();
                return !*computes ||
                       (m_Frames % 20 == 0 && Log().find("FieldSchoolSystem swims") != std::string::npos);
            });

            EXPECT_EQ(Run({"--control-url", server.Url("/"), "--field"}, 3000, false), 0) << what;
            EXPECT_TRUE(Finished()) << what << ": the field is whole and the school swims" << Log();
            if (computes == false)
                std::cout << what
                          << ": the graphics device runs no compute shaders, so nothing checks the school "
                             "that swims on it\n";
            const std::string log = Log();
            const std::string line = fmt::format("Cannot download {}: {}", server.Url(bundle), reason);
            int asked = 0;
            {
                const std::lock_guard guard(refusing->lock);
                asked = refusing->asked;
            }
            EXPECT_EQ(fetchedWhole, !optional) << what << ": on demand";
            if (optional)
            {
                EXPECT_THAT(dialogs, testing::IsEmpty()) << what;
                EXPECT_EQ(Occurrences(log, fmt::format("AddressManager goes on without the bundle {}: {}",
                                                       name, line)),
                          1u)
                    << what << log;
                // That line alone names the refusal.
                EXPECT_EQ(Occurrences(log, line), 1u) << what << log;
                EXPECT_EQ(asked, 1) << what << ": a refused optional bundle is not asked for again";
            }
            else
            {
                // One request for each answer: a dialog for each refusal, and the one that brought the
                // bundle.
                const std::size_t expected = refusals == 0 ? 1 : static_cast<std::size_t>(refusals);
                EXPECT_EQ(dialogs.size(), expected) << what;
                for (const std::vector<std::string>& texts : dialogs)
                    EXPECT_THAT(texts,
                                testing::ElementsAre("网络错误", "无法连接服务器，请检查网络。", "重试"))
                        << what;
                EXPECT_EQ(asked, static_cast<int>(expected) + 1) << what;
                EXPECT_FALSE(registeredWhileWaiting) << what;
                EXPECT_THAT(log, testing::HasSubstr(line)) << what;
            }
            EXPECT_THAT(log, testing::Not(testing::HasSubstr("is released once too often"))) << what;
            EXPECT_THAT(log, testing::Not(testing::HasSubstr("load mesh asset is null"))) << what;
            EXPECT_THAT(log, testing::Not(testing::HasSubstr("load material is null"))) << what;
        }
}

} // namespace
} // namespace Orvane::Tests
