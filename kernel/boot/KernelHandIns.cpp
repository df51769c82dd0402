/*
 * Connects the kernel's lower floors to the higher ones by filling their slots with functions,
 * when the library loads, and empties them when it unloads. `Install` and `Uninstall` share one
 * flag, which keeps them paired. Small adapters here fit the asset managers and the XML writer to
 * the signatures that the slots take, and give loaded resources back after reading.
 */
#include "kernel/boot/KernelHandIns.h"

#include "engine/base/AtLoad.h"
#include "engine/base/ConsoleRecorder.h"
#include "engine/base/Immortal.h"
#include "engine/content/TextAsset.h"
#include "engine/scene/Asset.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/assets/AssetCacheManager.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/assets/Resources.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemParameter.h"
#include "kernel/core/io/AssetLoads.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/LanguageUtils.h"
#include "kernel/data/tables/LanguageSOConfig.h"
#include "kernel/data/xml/XmlAddressParser.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/media/avatar/CharacterHead.h"
#include "kernel/media/camera/CameraMover.h"
#include "kernel/ui/UILayerManager.h"
#include "kernel/ui/UIUtils.h"

#include <stdexcept>
#include <utility>

namespace Orvane
{

using namespace Engine;

namespace
{

struct Installed
{
    bool installed = false;
};

template <class T>
void InstallAddressLoads()
{
    // The cast spells out the exact function type, which selects the matching form of
    // `LoadAssetAsync` for the slot.
    AssetLoads::Install<T>(&AddressManager::LoadAssetSync<T>,
                           static_cast<AssetLoads::LoadAsync<T>>(&AddressManager::LoadAssetAsync<T>));
}

template <class T>
void UninstallAddressLoads()
{
    AssetLoads::Install<T>(nullptr, nullptr);
}

void ReadBundled(std::string_view name, const AssetLoads::TextRead& read)
{
    // `read` is called in either case, with null when the resource is missing. The asset is
    // unloaded right after the call, so a reader must copy what it wants to keep.
    const ResourcePtr resource = ResourceManager::GetResourceSync<TextAsset>(std::string(name), true);
    read(resource ? resource->Asset<TextAsset>() : nullptr);
    if (resource)
        resource->Unload();
}

void ReadResource(std::string_view name, const AssetLoads::TextRead& read)
{
    ResourcePtr record;
    // The load fills `record` as a side result, and `read` finishes before the record is unloaded
    // below. The text is therefore valid only inside the callback.
    read(AssetCacheManager::GetResourceSync<TextAsset>(name, record));
    // The record's reference is given back also when it holds no text asset.
    if (record)
        record->Unload();
}

void SaveSettingFile(std::string_view filename, const LocalSetting& setting)
{
    XmlAddressParser::SaveXml(filename, setting, "root");
}

void InstallAssetLoads()
{
    // The kinds of asset that the files, the JSON tables, the data tables and the pools read.
    InstallAddressLoads<TextAsset>();
    // A type added here needs its counterpart in `UninstallAssetLoads`, or its slot keeps pointing
    // at the asset managers after the uninstall.
    InstallAddressLoads<DataAsset>();
    InstallAddressLoads<SceneObject>();
    AssetLoads::InstallTextReads(&ReadBundled, &ReadResource);
}

void UninstallAssetLoads()
{
    UninstallAddressLoads<TextAsset>();
    UninstallAddressLoads<DataAsset>();
    UninstallAddressLoads<SceneObject>();
    AssetLoads::InstallTextReads(nullptr, nullptr);
}

// Since this object installs at load, an explicit `Install` later throws unless `Uninstall` has
// run first.
const AtLoad installed{&KernelHandIns::Install, &KernelHandIns::Uninstall};

} // namespace

void KernelHandIns::Install()
{
    // The flag is tested and set before any slot is touched. On a second call it was true already
    // and stays true, so the throw leaves the installed state as it was.
    if (std::exchange(Immortal<Installed>().installed, true))
        throw std::logic_error("The kernel's hand-ins are installed already");

    // The console hears every thread, and the first line may come from any of them: its recorder is the first
    // slot filled and the last emptied.
    SetConsoleRecorder(&LogManager::ProcessExceptionCallback);
    InstallAssetLoads();
    LanguageUtils::SetTable(LanguageSOConfig::Words());
    SystemConfig::SetSettingFile(&XmlAddressParser::LoadFileXml<LocalSetting>, &SaveSettingFile);
    ClientConfig::SetVersionListener(
        [] { EventDispatcher::TriggerEvent(Events::SystemEvent::RefreshVersion); });
    SystemParameter::SetRefreshListener(
        [] { EventDispatcher::TriggerEvent(Events::SystemEvent::RefreshSysParams); });
    CameraMover::SetInterfaceGate(&UILayerManager::CheckUIRaycast);
    CharacterHead::SetLoads(&UIUtils::LoadRenderMaterial, &UIUtils::LoadMaterialTexture);
}

void KernelHandIns::Uninstall()
{
    // An uninstall without an install, or a second one, does nothing. Clearing the flag here lets
    // `Install` run again later.
    if (!std::exchange(Immortal<Installed>().installed, false))
        return;

    // The slots are emptied in the reverse order of `Install`, which leaves the console recorder
    // in place until the others are gone. Keep both lists mirrored when adding a slot.
    CharacterHead::SetLoads(nullptr, nullptr);
    CameraMover::SetInterfaceGate(nullptr);
    SystemParameter::SetRefreshListener({});
    ClientConfig::SetVersionListener({});
    SystemConfig::SetSettingFile(nullptr, nullptr);
    LanguageUtils::SetTable(nullptr);
    UninstallAssetLoads();
    SetConsoleRecorder(nullptr);
}

bool KernelHandIns::IsInstalled()
{
    return Immortal<Installed>().installed;
}

} // namespace Orvane
