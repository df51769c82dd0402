#include "engine/base/Console.h"
#include "engine/base/Device.h"
#include "engine/base/Text.h"
#include "engine/content/Catalogs.h"
#include "engine/content/Downloads.h"
#include "engine/ecs/Query.h"
#include "engine/input/Input.h"
#include "engine/render/Gpu.h"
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
#include "tests/app/StartupTest.h"
#include "tests/support/ConsoleCapture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

namespace fs = std::filesystem;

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

        // A run with the option leaves it set for the next one of the process.
        Device::SetLaunchOption("field", "");
        std::vector<std::string> more;
        if (!enter)
            more.emplace_back("--field");
        EXPECT_EQ(RunOnline(server.Url("/"), &server, more), code) << what;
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
            ThenWaitFor([&] { return FieldIsWhole(missing); }, 5, "the field is whole");
            // A bundle that neither the start nor the field asks for is asked for on demand.
            auto fetched = std::make_shared<AnyHandle>();
            Then([&, fetched] {
                *fetched = Downloads::Start({address});
                return true;
            });
            ThenWaitFor([fetched] { return fetched->IsDone(); }, 0, "the download on demand ends");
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
            ThenWaitFor(
                [&] {
                    computes = Gpu::CanCompute();
                    return !*computes ||
                           (m_Frames % 20 == 0 && Log().find("FieldSchoolSystem swims") != std::string::npos);
                },
                5, "the school swims");

            EXPECT_EQ(RunOnline(server.Url("/"), &server, {"--field"}), 0) << what;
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
