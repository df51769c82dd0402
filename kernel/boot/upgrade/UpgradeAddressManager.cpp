#include "kernel/boot/upgrade/UpgradeAddressManager.h"

#include "engine/base/Device.h"
#include "engine/base/Excerpt.h"
#include "engine/base/Immortal.h"
#include "engine/base/Text.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/boot/Driver.h"
#include "kernel/boot/upgrade/RunDownloads.h"
#include "kernel/boot/upgrade/UpgradeParameterManager.h"
#include "kernel/boot/upgrade/UpgradeUrlManager.h"
#include "kernel/boot/upgrade/UpgradeUtils.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/net/download/HttpDownloader.h"
#include "kernel/ui/prompts/UILocalMessages.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float mc_OldVersionTipSeconds = 5.0f;
constexpr std::int64_t mc_DefaultPackLimit = std::int64_t{512} << 20;
constexpr char mc_OldVersionTip[] = "当前版本低于运营版本\n请去商城或者官方地址下载新版本!";

struct State
{
    /// Counts the updates begun, so that the callbacks of an earlier one can tell that they are stale.
    int run = 0;
    int redownloadCount = 0;
    std::int64_t packLimit = mc_DefaultPackLimit;
    Ref<Component> owner;
    UpgradeAddressManager::Parameter callbacks;
    std::string packUrl;
    std::string packVersion;
    std::string packExtension;
    std::vector<std::string> catalogs;
    std::vector<std::string> mainCatalogs;
};

State& Upgrade()
{
    return Immortal<State>();
}

} // namespace

void UpgradeAddressManager::Initialize(Ref<Component> owner, Parameter parameter)
{
    State& state = Upgrade();
    ++state.run;
    state.owner = owner;
    state.callbacks = std::move(parameter);
    UpgradeConfigUtils::RegisterUpgradeProgress(state.callbacks.progressFunc);
    state.redownloadCount = 0;
    FillMainCatalogs();
    if (owner)
        owner->StartRoutine(InitialRoutine(state.run));
}

void UpgradeAddressManager::Exit()
{
    UpgradeParameterManager::Exit();
    UpgradeConfigUtils::RegisterUpgradeProgress({});
    Clear();
}

void UpgradeAddressManager::Clear()
{
    State& state = Upgrade();
    ++state.run;
    state.redownloadCount = 0;
    state.owner = nullptr;
    state.callbacks = {};
    state.packUrl.clear();
    state.packVersion.clear();
}

bool UpgradeAddressManager::IsCurrent(int run)
{
    return Upgrade().run == run && Upgrade().owner;
}

const std::vector<std::string>& UpgradeAddressManager::Catalogs()
{
    return Upgrade().catalogs;
}

const std::vector<std::string>& UpgradeAddressManager::MainCatalogs()
{
    return Upgrade().mainCatalogs;
}

void UpgradeAddressManager::FillCatalogs(const std::vector<std::string>& list)
{
    Upgrade().catalogs = list;
}

const std::vector<std::string>& UpgradeAddressManager::WarmupCatalogs()
{
    if (Upgrade().mainCatalogs.empty())
        FillMainCatalogs();
    return Upgrade().mainCatalogs;
}

void UpgradeAddressManager::FillMainCatalogs()
{
    std::vector<std::string>& list = Upgrade().mainCatalogs;
    list.clear();
    for (const std::string& line : Split(ResourceManager::FindResourcesConfigFile("MainCatalogs"), '\n'))
        if (const std::string name = StringConverter::ClearEndRN(line); !name.empty())
            list.push_back(fmt::format(fmt::runtime(UpgradeUtils::CATALOG_FORMAT), name));
}

std::int64_t UpgradeAddressManager::PackLimit()
{
    return Upgrade().packLimit;
}

void UpgradeAddressManager::SetPackLimit(std::int64_t bytes)
{
    Upgrade().packLimit = std::max<std::int64_t>(bytes, 1);
}

int UpgradeAddressManager::RedownloadCount()
{
    return Upgrade().redownloadCount;
}

const std::string& UpgradeAddressManager::PackExtension()
{
    return Upgrade().packExtension;
}

void UpgradeAddressManager::FailureInfo(const std::string& info)
{
    LogManager::Error(info);
    if (const auto failure = Upgrade().callbacks.failureFunc)
        failure(info);
}

Routine UpgradeAddressManager::InitialRoutine(int run)
{
    LogManager::Info("UpgradeAddressManager initialize...");
    co_await NextFrame{};
    if (IsCurrent(run))
        DownloadControlFile();
    co_await NextFrame{};
}

std::string UpgradeAddressManager::ServerUrl(const std::string& path)
{
    const std::string base = UpgradeUrlManager::GetControlUrl();
    return base.empty() || path.empty() ? std::string() : base + path;
}

bool UpgradeAddressManager::DownloadTextFile(std::string_view kind, const std::string& url,
                                             void (*use)(const std::string& text, int run), void (*retry)(),
                                             void (*failed)())
{
    const int run = Upgrade().run;
    return RunDownloads::Text(
        {"UpgradeAddressManager", kind, &FailureInfo, &IsCurrent}, run, url,
        [use, run](const std::string& text) { use(text, run); }, [retry] { RedownloadFile(retry); }, failed);
}

void UpgradeAddressManager::DownloadControlFile()
{
    const std::string url = ServerUrl(UpgradeConfigUtils::GetControlUpgradeUrl());
    const auto use = [](const std::string& text, int /*run*/) {
        // A portal's page or an encoded body names no mode: what it holds is not logged, as it may not be
        // text.
        const std::optional<UpgradeMode> mode = FindUpgradeMode(text);
        if (!mode)
        {
            FailureInfo(fmt::format("UpgradeAddressManager download control file is unusable: its {} bytes "
                                    "name no upgrade mode",
                                    text.size()));
            RedownloadFile(&DownloadControlFile);
            return;
        }
        LogManager::Info("UpgradeAddressManager download control file finished( " + Excerpt(text) + " )");
        Upgrade().redownloadCount = 0;
        SystemSwitch::SwitchUpgradeMode(*mode);
        SystemSwitch::SaveSwitch();
        DownloadVersionFile();
    };
    // A control file out of reach is asked of the next base URL at once; after the last, the start is over.
    const auto nextBase = [] {
        if (!UpgradeUrlManager::ChangeControlIndex())
            DownloadControlFile();
        else
            Driver::NotReachableNetwork(Action<>(&Driver::Exit));
    };
    if (DownloadTextFile("control", url, use, &DownloadControlFile, nextBase))
        LogManager::Debug("UpgradeAddressManager start the download control file: " + url);
}

void UpgradeAddressManager::DownloadVersionFile()
{
    const std::string url = ServerUrl(UpgradeConfigUtils::GetVersionUpgradeUrl());
    const auto use = [](const std::string& text, int run) {
        LogManager::Info("UpgradeAddressManager download version file finished length( " +
                         std::to_string(Utf16Length(text)) + " )");
        std::optional<VersionData> data = VersionAddressComparer::CreateVersionData(text);
        if (!data)
        {
            FailureInfo("UpgradeAddressManager download version file is unusable!");
            RedownloadFile(&DownloadVersionFile);
            return;
        }
        // A file cut short or followed by other bytes parses; what it fails to name tells it, before anything
        // of it is used.
        const bool newer = UpgradeConfigUtils::CompareApplicationVersion(data->clientVersion);
        if (const std::string lack = data->Lack(newer && data->upgradeSwitch); !lack.empty())
        {
            FailureInfo("UpgradeAddressManager download version file is unusable: it names " + lack);
            RedownloadFile(&DownloadVersionFile);
            return;
        }
        Upgrade().redownloadCount = 0;
        Upgrade().owner->StartRoutine(CompareRoutine(run, std::move(*data), newer));
    };
    if (DownloadTextFile("version", url, use, &DownloadVersionFile,
                         [] { RedownloadFile(&DownloadVersionFile); }))
        LogManager::Info("UpgradeAddressManager start the download version file: " + url);
}

Routine UpgradeAddressManager::CompareRoutine(int run, VersionData data, bool newer)
{
    LogManager::Info("UpgradeAddressManager compare server version...");
    co_await NextFrame{};
    if (const auto report = Upgrade().callbacks.switchFunc)
        report(data.upgradeSwitch);
    co_await NextFrame{};
    if (newer)
    {
        if (data.upgradeSwitch)
        {
            ApplyUpgradePack(data);
            co_return;
        }
        UITips::Show(mc_OldVersionTip, mc_OldVersionTipSeconds);
    }
    if (!data.ConcatCatalogs(Upgrade().catalogs))
    {
        FailureInfo("UpgradeAddressManager version file gives no catalog url!");
        RedownloadFile(&DownloadVersionFile);
        co_return;
    }
    co_await NextFrame{};
    DetachDataToCacheFile(data);
    co_await NextFrame{};
    if (const auto finished = Upgrade().callbacks.finishedFunc; finished && IsCurrent(run))
        finished();
}

void UpgradeAddressManager::ApplyUpgradePack(const VersionData& data)
{
    State& state = Upgrade();
    state.packVersion = data.clientVersion;
    LogManager::FormatInfo("Upgrade pack( {0} ) auto={1}", Excerpt(data.clientVersion),
                           SystemSwitch::AutoUpgradePack());
    const std::string identifier = Device::ApplicationIdentifier();
    std::string entry;
    if (!data.FindPackUrl(identifier, entry) || entry.empty())
    {
        FailureInfo("UpgradeAddressManager can't find the android pack file download url: " + identifier);
        return;
    }
    state.packUrl = UpgradeUrlManager::GetControlUrl() + entry;
    state.packExtension = FileUtils::GetFileExtension(entry);
    if (SystemSwitch::AutoUpgradePack())
    {
        LogManager::FormatInfo("UpgradeAddressManager start the download {0} android pack file: {1}",
                               identifier, Excerpt(state.packUrl));
        DownloadPackFile();
    }
    else if (const auto show = state.callbacks.packUrlFunc)
        show(entry);
}

void UpgradeAddressManager::DownloadPackFile()
{
    const State& state = Upgrade();
    const std::string url = state.packUrl;
    if (url.empty())
    {
        FailureInfo("UpgradeAddressManager can't find the pack file download url!");
        return;
    }
    const std::string path = UpgradeConfigUtils::PreparePackFile(state.packVersion, state.packExtension);
    if (path.empty())
        return RedownloadFile(&DownloadPackFile);
    const int run = state.run;
    HttpDownloader::DownloadToFile(
        url, path, PackLimit(),
        RunDownloads::Written(
            run,
            [path](std::int64_t length) {
                if (length == 0)
                {
                    FailureInfo("UpgradeAddressManager download pack file is empty!");
                    FileUtils::DeleteFile(path);
                    RedownloadFile(&DownloadPackFile);
                    return;
                }
                LogManager::Info("UpgradeAddressManager download pack file finished length( " +
                                 std::to_string(length) + " )");
                Upgrade().redownloadCount = 0;
                if (const auto saved = Upgrade().callbacks.packSavedFunc)
                    saved(path);
            },
            &IsCurrent),
        RunDownloads::FileFailure(
            run,
            [](const std::string& info, bool tooLarge) {
                FailureInfo("UpgradeAddressManager download pack file failure: " + info);
                // Another try would bring the same body.
                if (tooLarge)
                    EndRedownloads();
                else
                    RedownloadFile(&DownloadPackFile);
            },
            &IsCurrent));
}

void UpgradeAddressManager::RestartFromVersionFile()
{
    if (!Upgrade().owner)
        return;
    Upgrade().redownloadCount = 0;
    DownloadVersionFile();
}

void UpgradeAddressManager::EndRedownloads()
{
    LogManager::Error("UpgradeAddressManager failed to download file limit( " +
                      std::to_string(mc_RedownloadLimit) + " )");
    Driver::NotReachableNetwork(Action<>(&Driver::Exit));
    Upgrade().redownloadCount = 0;
}

void UpgradeAddressManager::RedownloadFile(const Action<>& downloadFunc)
{
    State& state = Upgrade();
    if (state.redownloadCount >= mc_RedownloadLimit)
        return EndRedownloads();
    ++state.redownloadCount;
    LogManager::Warning("UpgradeAddressManager redownload file count( " +
                        std::to_string(state.redownloadCount) + " )");
    TimerManager::AddTimer(mc_RedownloadInterval, [run = state.run, downloadFunc] {
        if (IsCurrent(run) && downloadFunc)
            downloadFunc();
    });
}

void UpgradeAddressManager::DetachDataToCacheFile(const VersionData& data)
{
    std::string url;
    if (data.ConcatDownloadUrl(0, url))
        AddressManager::SetLoadUrl(url);
    UpgradeParameterManager::Initialize();
    ClientConfig::InitVersion(data.clientVersion);
    ClientConfig::InitServerInfo(data.serverIPs, data.serverPorts);
}

} // namespace Orvane
