/*
 * Decides where bundle files are loaded from and what happens when a bundle is refused. Initialize
 * sets the cache folder, then installs CustomizeFunc and Refused as hooks for the catalog and
 * download code to call back. The upgrade flag and the load URL steer CustomizeFunc, and the
 * optional label decides which way Refused goes. All methods share one State, and Exit removes the
 * refusal handler and empties the refusal records.
 */
#include "kernel/assets/AddressManager.h"

#include "engine/base/Excerpt.h"
#include "engine/base/Immortal.h"
#include "engine/content/BundleCache.h"
#include "engine/content/BundleOperations.h"
#include "engine/content/Catalogs.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"

#include <fmt/format.h>

#include <unordered_set>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr const char* ShippedFolder = "bundles/";

struct State
{
    std::atomic<bool> upgrade = false;
    std::string loadUrl;
    Handle<Locator> initialization;
    AddressManager::RefusalDialog refusalDialog;
    // True only while Exit runs, so code called during its cleanup can tell shutdown from an
    // ordinary failure.
    bool exiting = false;
    /// The optional bundles whose refusal has been named, and the errors that named them.
    std::unordered_set<std::string> named;
    std::unordered_set<std::string> namedErrors;
};

bool IsOptional(const std::string& bundleName)
{
    for (const Location& location : Catalogs::Locate(std::string(AddressManager::OPTIONAL_LABEL)))
    {
        // A location that names no bundle is taken as the bundle itself.
        const ResourceLocation& bundle = location->bundle ? *location->bundle : *location;
        if (bundle.options && bundle.options->bundleName == bundleName)
            return true;
    }
    return false;
}

std::string LoadUrlText()
{
    const std::string& url = Immortal<State>().loadUrl;
    return url.empty() ? "Null" : Excerpt(url);
}

} // namespace

void AddressManager::Initialize()
{
    ChangeCachePath();
    LogManager::Info("AddressManager initialize load url: " + LoadUrlText());
    Catalogs::SetInternalIdTransform(&CustomizeFunc);
    BundleDownload::SetRefusalHandler(Action<BundleRefusal>(&AddressManager::Refused));
    if (SystemSwitch::LocalMode())
        InitHandle();
}

Handle<Locator> AddressManager::InitHandle()
{
    Handle<Locator>& handle = Immortal<State>().initialization;
    // The new initialization is requested before the earlier handle is released, and the stored
    // handle is the latest from then on.
    const Handle<Locator> earlier = std::exchange(handle, Catalogs::Initialize());
    if (earlier.IsValid())
        earlier.Release();
    return handle;
}

bool AddressManager::Initialized()
{
    // Every status but None counts, so true does not prove success.
    return Immortal<State>().initialization.Status() != OperationStatus::None;
}

void AddressManager::Exit()
{
    State& state = Immortal<State>();
    state.exiting = true;
    Catalogs::Clear();
    // The handler goes first, so the loads failed by the next call cannot come back to Refused.
    BundleDownload::SetRefusalHandler({});
    BundleDownload::FailRefused();
    BundleDownload::ForgetRefusals();
    state.named.clear();
    state.namedErrors.clear();
    state.exiting = false;
}

bool AddressManager::IsNamedRefusal(const std::string& error)
{
    return Immortal<State>().namedErrors.contains(error);
}

bool AddressManager::Exiting()
{
    return Immortal<State>().exiting;
}

void AddressManager::SetRefusalDialog(RefusalDialog dialog)
{
    Immortal<State>().refusalDialog = std::move(dialog);
}

void AddressManager::ChangeCachePath()
{
    const std::string folder = SystemConfig::CacheBundlePath();
    std::error_code reportedBelow;
    // With an error code this does not throw on a filesystem error; the result of SetFolder
    // decides what is logged.
    std::filesystem::create_directories(folder, reportedBelow);
    if (BundleCache::SetFolder(folder))
        LogManager::Info("The custom cache directory: " + folder);
    else
        LogManager::Error("Change cache directory is invalid: " + folder);
}

void AddressManager::SetUpgrade(bool upgrade)
{
    Immortal<State>().upgrade = upgrade;
    LogManager::FormatInfo("AddressManager set upgrade: {0}", upgrade);
}

void AddressManager::SetLoadUrl(std::string url)
{
    Immortal<State>().loadUrl = std::move(url);
    LogManager::Info("AddressManager set load url: " + LoadUrlText());
}

// Example: a remote id ending in "/a/hero.bundle" becomes StreamFolder() + "bundles/hero.bundle"
// if upgrade is off and that file exists. Otherwise a load URL of "U/" gives "U/hero.bundle", and
// an empty one leaves the id unchanged. The URL is joined without a separator, so it has to end in
// one.
std::string AddressManager::CustomizeFunc(const ResourceLocation& location)
{
    const std::string& id = location.internalId;
    if (!id.starts_with(REMOTE_PREFIX))
        return id;

    const auto& state = Immortal<State>();
    const std::string name = FileUtils::GetFilename(id, '/');
    if (!state.upgrade && FileUtils::StreamAssetExists(ShippedFolder + name))
        return SystemConfig::StreamFolder() + ShippedFolder + name;
    return state.loadUrl.empty() ? id : state.loadUrl + name;
}

void AddressManager::Refused(const BundleRefusal& refusal)
{
    State& state = Immortal<State>();
    if (IsOptional(refusal.bundleName))
    {
        if (state.named.insert(refusal.bundleName).second)
            LogManager::Warning(fmt::format("AddressManager goes on without the bundle {0}: {1}",
                                            Excerpt(refusal.bundleName), refusal.error));
        // Recorded even for a bundle already warned about, because IsNamedRefusal matches the
        // exact error text, which can differ between refusals.
        state.namedErrors.insert(refusal.error);
        return refusal.giveUp();
    }
    LogManager::Error(fmt::format("AddressManager cannot load the bundle {0}: {1}",
                                  Excerpt(refusal.bundleName), refusal.error));
    if (!state.refusalDialog)
        return refusal.fail();
    // Copied, since the dialog may answer after the refusal is gone.
    const Action<> retry = refusal.retry;
    state.refusalDialog(Action<>([retry] {
        BundleDownload::ForgetRefusals();
        retry();
    }));
}

} // namespace Orvane
