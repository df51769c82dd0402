#pragma once

#include "engine/base/Digest.h"
#include "engine/base/Text.h"
#include "engine/ui/TextLabel.h"
#include "sample/server/LoopbackHttpServer.h"
#include "sample/server/SampleServer.h"
#include "tests/app/ScriptedAppTest.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane::Tests
{

inline constexpr char mc_Catalog[] = "content/Android_1/catalog_online.json";

/// The sample app online against the sample server in this process, which serves a copy of the folder that
/// the build lays out for it; its dialogs are answered with injected clicks.
class StartupTest : public ScriptedAppTest
{
protected:
    StartupTest()
    {
        std::filesystem::copy(ORVANE_SERVED, m_Folder.Path("served"),
                              std::filesystem::copy_options::recursive);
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

    /// Runs the app online against the update server at `url`, with `more` options. A start waits on
    /// downloads, which a busy machine slows, and on the seconds between retries, but never on a count of
    /// frames: its guard counts none, and where the test serves the start from `server`, each request that
    /// reaches it shows that the start moves on.
    int RunOnline(const std::string& url, const Sample::LoopbackHttpServer* server = nullptr,
                  std::vector<std::string> more = {})
    {
        if (server)
            WatchProgress([server] { return server->Targets().size(); });
        std::vector<std::string> options{"--control-url", url};
        options.insert(options.end(), more.begin(), more.end());
        return Run(std::move(options), 0, false);
    }

    static std::string TextOf(std::string_view path)
    {
        const Engine::Ref<Engine::SceneObject> object = Find(path);
        const Engine::Ref<Engine::TextLabel> label =
            object ? object->GetComponent<Engine::TextLabel>() : nullptr;
        return label ? label->Text() : "";
    }

    static bool Shown(std::string_view path)
    {
        const Engine::Ref<Engine::SceneObject> object = Find(path);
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
            std::filesystem::remove_all(m_Folder.Path("home"));
            if (!firstStart)
                m_Folder.Write(switches, earlier);
            NewScript();
            std::vector<std::string> texts;
            ThenWaitFor([] { return Find("UILocalMessagePanel/Box") != nullptr; });
            ThenClick(std::string(button), [&] { texts = PanelTexts(); });
            Then([] { return false; });

            EXPECT_EQ(RunOnline("http://127.0.0.1:1/"), EXIT_FAILURE) << firstStart;
            EXPECT_EQ(texts, expected);
            EXPECT_FALSE(Hung()) << "the click ended the run";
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
        m_Folder.Write(version, Engine::Replace(m_Folder.Read(version), "@HTTP_ROOT@", server.Url("/")));
        const std::string catalogPath = "served/" + std::string(mc_Catalog);
        nlohmann::json catalog = nlohmann::json::parse(m_Folder.Read(catalogPath));
        nlohmann::json bundles =
            nlohmann::json::parse(*Engine::FromBase64(catalog["m_ExtraDataString"].get<std::string>()));
        std::string changedPath;
        for (nlohmann::json& id : catalog["m_InternalIds"])
        {
            const std::string url = id.get<std::string>();
            const std::string file = url.substr(url.rfind('/') + 1);
            if (!file.starts_with(std::string(bundle) + "_"))
                continue;
            // The bytes after the archive's end leave its contents as they were.
            const std::string bytes = m_Folder.Read("served/content/Android_1/" + file) + "changed";
            const std::string hash = Engine::Digest::Sha256Hex(bytes);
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
        catalog["m_ExtraDataString"] = Engine::ToBase64(bundles.dump());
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

} // namespace Orvane::Tests
