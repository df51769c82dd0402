/*
 * Turns asset names into paths, bundle names and files, and passes requests for counted records on
 * to the ResourceFactory instance. The lookups read one shared State: LoadManifest normally fills
 * its manifest and LoadPathFile its path table, so they have to run before names can be resolved.
 * BuildPathFile makes the same path table from the folders on disk and writes it as the key and
 * value pairs that FillPathFile reads back. Local assets take a separate route: ResourceRealSync
 * records sit in that State under their path, load on first use, and take themselves out when
 * their count runs out.
 */
#include "kernel/assets/ResourceManager.h"

#include "engine/base/Clone.h"
#include "engine/base/Device.h"
#include "engine/base/Immortal.h"
#include "engine/base/Text.h"
#include "engine/content/Resources.h"
#include "engine/content/TextAsset.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "kernel/assets/AssetCacheManager.h"
#include "kernel/assets/BundleFactory.h"
#include "kernel/assets/ResourceFactory.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/BinaryParser.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/MainThreadInvoker.h"
#include "kernel/data/xml/XmlParser.h"

#include <filesystem>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr char mc_ManifestBundle[] = "abManifest";

// Endings of paths that ScanFolder leaves out of the path table. IsFiltered lower-cases both
// sides, so an entry in mixed case such as ".physicMaterial" still matches.
const std::vector<std::string> mc_Filter = {
    "__",
    ".meta",
    ".cpp",
    ".shader",
    ".fbx",
    ".mask",
    ".bat",
    ".mat",
    ".physicMaterial",
    ".shadervariants",
    ".mixer",
    ".controller",
    ".overrideController",
    ".anim",
};
// HasExtensionOf lower-cases the name but not the entries of this list and the next, so a new
// entry must be in lower case and begin with its dot, or it can never match.
const std::vector<std::string> mc_ExportTypes = {".xml", ".json"};
const std::vector<std::string> mc_PackedTypes = {
    ".prefab", ".fbx", ".controller", ".png", ".exr",   ".tga",  ".tif",    ".asset", ".jpg",   ".jpeg",
    ".psd",    ".mp3", ".wav",        ".mat", ".scene", ".anim", ".shader", ".ttf",   ".bytes",
};

struct State
{
    // GetRelativePath looks names up in lower case, so the keys must be lower case as well, which
    // is how ScanFolder makes them.
    OrderedMap<std::string, std::string> resourcePath;
    std::optional<BundleManifest> manifest;
    // The release methods below do not consult this set. It only answers IsNoRelease, so whoever
    // wants to spare a name has to ask first.
    OrderedSet<std::string> noReleases;
    // The table shares ownership of each record with the coroutines that are loading it, so
    // erasing an entry does not end a record that is still in use there.
    OrderedMap<std::string, std::shared_ptr<ResourceRealSync>> localResources;
};

State& Tables()
{
    return Immortal<State>();
}

// Compares the text from the last dot on: "ui/Main.XML" gives ".xml", while "v1.2/readme" gives
// ".2/readme" and so matches nothing. A name without a dot is never a match.
bool HasExtensionOf(std::string_view name, const std::vector<std::string>& extensions)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    return std::ranges::count(extensions, ToLower(name.substr(dot))) > 0;
}

bool IsFiltered(std::string_view full)
{
    const std::string folded = ToLower(full);
    return std::ranges::any_of(mc_Filter,
                               [&](const std::string& suffix) { return folded.ends_with(ToLower(suffix)); });
}

// Works in one pass from left to right and does not look again at text it has put in: "aaa" with
// "aa" replaced by "a" becomes "aa", not "a".
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    // An empty pattern is found at every position, so the loop below would not end.
    if (from.empty())
        return text;
    // The search goes on behind the inserted text. Starting again at the same place would loop
    // forever whenever the new text contains the old one.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

/// A name from the manifest stays inside the folder that it is looked up in.
bool IsContained(std::string_view name)
{
    const std::filesystem::path path(std::string(name), std::filesystem::path::generic_format);
    // A rooted name would replace the folder or leave it when joined. A backslash is refused on
    // every platform, because only some treat it as a separator and the check of the parts below
    // might not see it.
    if (path.has_root_path() || name.find('\\') != std::string_view::npos)
        return false;
    // Whole parts are compared, so "a/../b" is refused but "a..b" passes.
    return std::ranges::none_of(path, [](const std::filesystem::path& part) { return part == ".."; });
}

/// A manifest that cannot be read leaves the one read before in place.
void Adopt(std::optional<BundleManifest> manifest)
{
    if (manifest)
        ResourceManager::SetManifest(std::move(manifest));
}

// Null while no factory exists. The callers below then return null or do nothing, so they can be
// used before start-up has made one and after it is gone.
ResourceFactory* Factory()
{
    return ResourceFactory::Instance();
}

} // namespace

// Looks the lower-cased name up in the manifest for a bundle, or else in the path table. An empty
// name comes back as an empty string, not as nullopt, so a caller that tests only for a value must
// expect one.
std::optional<std::string> ResourceManager::GetRelativePath(std::string_view prefab, bool isBundle)
{
    if (prefab.empty())
        return std::string(prefab);
    const std::string name = ToLower(prefab);
    if (isBundle)
    {
        if (const BundleManifest* manifest = Manifest())
        {
            // An empty resource name in the manifest counts as not found and goes on to the
            // warning, like a missing one.
            if (std::optional<std::string> resource = manifest->GetKeyResourceName(name);
                resource && !resource->empty())
                return resource;
        }
    }
    else if (const std::string* path = Tables().resourcePath.TryGet(name))
        return *path;

    // A miss is reported only while this switch is off; the result is nullopt either way.
    if (!SystemSwitch::BundleOrResourceMode())
    {
        if (isBundle)
            LogManager::FormatWarning("Bundle( {0} ) is no relative path information...", name);
        else
            LogManager::FormatWarning("Resource( {0} ) is no relative path information...", name);
    }
    return std::nullopt;
}

std::optional<std::string> ResourceManager::GetBundlePath(std::string_view prefab)
{
    const BundleManifest* manifest = Manifest();
    if (prefab.empty() || !manifest)
        return std::nullopt;
    return manifest->GetKeyBundleName(prefab);
}

std::optional<std::string> ResourceManager::GetManifestResourceToBundle(std::string_view resName)
{
    const BundleManifest* manifest = Manifest();
    if (resName.empty() || !manifest)
        return std::nullopt;
    return manifest->GetResourceBundleName(resName);
}

std::vector<std::string> ResourceManager::GetBundleDependencies(std::string_view bundleName)
{
    const BundleManifest* manifest = Manifest();
    return manifest ? manifest->GetDependenciesNames(bundleName) : std::vector<std::string>();
}

// Gives the place where a bundle file really exists. The cache folder is asked first, so a file
// there takes precedence over one of the same name in the stream folder.
std::optional<std::string> ResourceManager::FindBundleFilename(std::string_view name)
{
    // Must come before the joins below, which would otherwise accept a name that leads out of both
    // folders.
    if (name.empty() || !IsContained(name))
        return std::nullopt;
    const std::string cached = FileUtils::PathCombine(SystemConfig::CacheFolder(), name);
    if (FileUtils::FileExists(cached))
        return cached;
    if (FileUtils::StreamAssetExists(name))
        return SystemConfig::StreamFolder() + std::string(name);
    return std::nullopt;
}

// The pointer leads into the shared State. Fetch it anew for each use and do not keep it across
// SetManifest, which replaces or removes the value behind it.
const BundleManifest* ResourceManager::Manifest()
{
    const std::optional<BundleManifest>& manifest = Tables().manifest;
    return manifest ? &*manifest : nullptr;
}

void ResourceManager::SetManifest(std::optional<BundleManifest> manifest)
{
    Tables().manifest = std::move(manifest);
}

// Starts from an empty table, so entries of an earlier load do not survive, even if the new
// content turns out to be empty or unreadable. The existence of the cached file decides which
// source is read; the two are not merged.
void ResourceManager::LoadPathFile()
{
    LogManager::Info("-----ResourceManager load path files-----");
    Tables().resourcePath.clear();
    const std::string cached = SystemConfig::CacheFolder() + mc_NoPathName + mc_Extension;
    if (FileUtils::FileExists(cached))
        FillPathFile(FileUtils::LoadFileText(cached));
    else
        FillPathFile(FindResourcesConfigFile(mc_NoPathName));
}

// Adds to the table without clearing it, so keys that are already present win over those in the
// content. Children are paired by position and their tags are not checked: the first is a key, the
// second its value.
void ResourceManager::FillPathFile(std::string_view content)
{
    if (content.empty())
        return;
    const std::optional<XmlElement> root = XmlParser::LoadXmlBySecurity(content);
    if (!root)
        return;
    // An unpaired last child is left out, and a repeated key keeps its first value.
    const std::vector<XmlElement>& children = root->children;
    // With five children the index takes 0 and 2, and the fifth is left. Writing the test as index
    // + 1 also keeps it right for no children, where size() - 1 would wrap around.
    for (std::size_t index = 0; index + 1 < children.size(); index += 2)
        Tables().resourcePath.try_emplace(children[index].text.value_or(""),
                                          children[index + 1].text.value_or(""));
}

const OrderedMap<std::string, std::string>& ResourceManager::ResourcePath()
{
    return Tables().resourcePath;
}

void ResourceManager::BuildPathFile()
{
    const std::string bundleFolder = Device::DataFolder() + "/" + SystemConfig::RES_BUNDLE_FOLDER;
    const std::string noBundleFolder = Device::DataFolder() + "/" + SystemConfig::RES_NOBUNDLE_FOLDER;
    LogManager::FormatInfo("-----ResourceManager build path folder ( {0} ) and ( {1} )-----", bundleFolder,
                           noBundleFolder);
    // Both scans write to the live table that GetRelativePath uses, so it has to be emptied first.
    // A file name found in both folders keeps its entry from the first scan, the bundle folder.
    Tables().resourcePath.clear();
    // The prefix is passed in lower case because ScanFolder cuts it from paths that it has already
    // lower-cased.
    ScanFolder(bundleFolder, ToLower(bundleFolder));
    ScanFolder(noBundleFolder, ToLower(noBundleFolder));

    XmlElement root = XmlElement::Create("root");
    for (const auto& [key, value] : Tables().resourcePath)
    {
        // Key and value must stay next to each other in this order, since FillPathFile relies on
        // position alone.
        root.children.push_back(XmlElement::Create("k", key));
        root.children.push_back(XmlElement::Create("v", value));
    }
    FileUtils::SaveText(SystemConfig::InfoFolder() + SystemConfig::RESOURCES_CONFIG_FOLDER + mc_NoPathName +
                            mc_Extension,
                        root.ToString());
}

// Goes down the tree depth first and keeps the prefix of the top folder throughout, so that values
// are relative to that folder. An exception is logged and ends only the folder where it occurred;
// the calling level continues with its next entry.
void ResourceManager::ScanFolder(const std::string& folder, const std::string& prefix)
{
    namespace fs = std::filesystem;
    try
    {
        std::vector<fs::directory_entry> folders;
        std::vector<fs::directory_entry> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            (entry.is_directory() ? folders : files).push_back(entry);
        // By name, so that the same folders always give the same file.
        std::ranges::sort(folders);
        std::ranges::sort(files);
        // Subfolders come before the files of the folder itself. As the first entry for a key
        // stays, a file deeper down wins over one of the same name above it.
        for (const fs::directory_entry& sub : folders)
        {
            if (!sub.path().filename().string().starts_with('.'))
                ScanFolder(sub.path().generic_string(), prefix);
        }
        for (const fs::directory_entry& file : files)
        {
            const std::string key = ToLower(file.path().filename().string());
            const std::string full = ToLower(ReplaceAll(file.path().string(), "\\", "/"));
            // The path file itself is left out, so a table that was written into a scanned folder
            // does not list itself.
            if (ToLower(file.path().stem().string()) == ToLower(mc_NoPathName) || IsFiltered(full))
                continue;
            // With the prefix "d:/data/res", the file "D:/Data/Res/UI/Main.prefab" has the key
            // "main.prefab" and here the value "/ui/main.prefab". Backslashes were turned into
            // slashes before, or the prefix would not match.
            const std::string value = ReplaceAll(full, prefix, "");
            // Keys are bare file names, so two files of the same name in different folders
            // collide. The later one is only reported.
            if (const std::string* exist = Tables().resourcePath.TryGet(key))
                LogManager::FormatWarning("File info repeat to add: key={0} value={1} full={2} exist={3}",
                                          key, value, full, *exist);
            else
                Tables().resourcePath.insert_or_assign(key, FileUtils::GetFilePathWithoutExtension(value));
        }
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("Get file info throw exception in the directory={0}, message={1}", folder,
                                error.what());
    }
}

std::string ResourceManager::FindResourcesConfigFile(std::string_view configFilename)
{
    if (configFilename.empty())
        return {};
    return FileUtils::LoadResourceText(SystemConfig::RESOURCES_CONFIG_FOLDER + std::string(configFilename));
}

// The cached copy is sought under the full file name, the built-in resource under the name without
// its extension.
std::string ResourceManager::FindCacheOrResourcesConfigFile(std::string_view filename)
{
    if (filename.empty())
        return {};
    const std::string cached = SystemConfig::CacheFolder() + std::string(filename);
    if (FileUtils::FileExists(cached))
        return FileUtils::LoadFileText(cached);
    return FindResourcesConfigFile(FileUtils::GetFilePathWithoutExtension(filename));
}

// Clears the caller's reference in every case, but frees only what is an asset. Scene objects and
// components are merely let go, a material is destroyed, and anything else is unloaded through the
// engine.
void ResourceManager::ReleaseAsset(Ref<Object>& obj)
{
    const bool isSceneObject = obj.As<SceneObject>() || obj.As<Component>();
    if (obj && !isSceneObject)
    {
        if (obj.As<Material>())
            Destroy(obj);
        else
            Engine::Resources::UnloadAsset(obj);
    }
    obj = nullptr;
}

void ResourceManager::ReleaseUnusedAssets()
{
    Engine::Resources::UnloadUnusedAssets();
}

Ref<SceneObject> ResourceManager::CastToGameObject(Ref<Object> obj)
{
    return obj.As<SceneObject>();
}

Ref<Component> ResourceManager::GetObjectComponent(Ref<Object> obj, const Type& type)
{
    const Ref<SceneObject> go = obj.As<SceneObject>();
    return go ? go->GetComponent(type) : nullptr;
}

void ResourceManager::AddNoReleaseResource(std::string_view name)
{
    if (!name.empty())
        Tables().noReleases.insert(std::string(name));
}

bool ResourceManager::IsNoRelease(std::string_view name)
{
    return Tables().noReleases.contains(name);
}

bool ResourceManager::IsExport(std::string_view name)
{
    return HasExtensionOf(name, mc_ExportTypes);
}

bool ResourceManager::IsPacked(std::string_view name)
{
    return HasExtensionOf(name, mc_PackedTypes);
}

// The returned record carries a reference that the caller has to give back, for instance through
// UnloadAsset with the same name. Null means that there is no factory or that the name was empty.
ResourcePtr ResourceManager::GetResourceSync(const std::string& name, const Type& type, bool autoBundle)
{
    return Factory() ? Factory()->LoadSingleSync(name, type, autoBundle) : nullptr;
}

ResourcePtr ResourceManager::GetResourceSync(const std::string& name, bool autoBundle)
{
    return GetResourceSync(name, TypeOf<Object>(), autoBundle);
}

// Without a factory the callback is dropped and never runs, so the null result is the only sign
// that nothing will arrive.
ResourcePtr ResourceManager::GetResourceAsync(const std::string& name, const Type& type, AssetLoaded<> loaded,
                                              bool autoBundle)
{
    return Factory() ? Factory()->LoadSingleAsync(name, type, std::move(loaded), autoBundle) : nullptr;
}

ResourcePtr ResourceManager::GetResourceAsync(const std::string& name, AssetLoaded<> loaded, bool autoBundle)
{
    return GetResourceAsync(name, TypeOf<Object>(), std::move(loaded), autoBundle);
}

ResourcePtr ResourceManager::GetResourceAllSync(const std::string& name, const Type& type, bool autoBundle)
{
    return Factory() ? Factory()->LoadAllSync(name, type, autoBundle) : nullptr;
}

ResourcePtr ResourceManager::GetResourceAllSync(const std::string& name, bool autoBundle)
{
    return GetResourceAllSync(name, TypeOf<Object>(), autoBundle);
}

ResourcePtr ResourceManager::GetResourceAllAsync(const std::string& name, const Type& type,
                                                 AssetAllLoaded loaded, bool autoBundle)
{
    return Factory() ? Factory()->LoadAllAsync(name, type, std::move(loaded), autoBundle) : nullptr;
}

ResourcePtr ResourceManager::GetResourceAllAsync(const std::string& name, AssetAllLoaded loaded,
                                                 bool autoBundle)
{
    return GetResourceAllAsync(name, TypeOf<Object>(), std::move(loaded), autoBundle);
}

void ResourceManager::UnloadAsset(const std::string& prefab)
{
    if (!prefab.empty() && Factory())
        Factory()->Unload(prefab);
}

// The immediate form ignores references that others still hold and drops waiting callbacks. The
// other form gives back a single reference, just as UnloadAsset does.
void ResourceManager::ReleaseAsset(const std::string& prefab, bool immediate)
{
    if (prefab.empty() || !Factory())
        return;
    if (immediate)
        Factory()->ImmediateRelease(prefab);
    else
        Factory()->Unload(prefab);
}

// Each call with a name adds one reference to the record, to be returned through
// ReleaseLocalAsset. That includes calls that end in null because the load failed or the object is
// of another type.
Ref<Object> ResourceManager::LoadLocalAsset(const std::string& prefab, const Type& type)
{
    if (prefab.empty())
    {
        LogManager::Error("Load local asset name is null.");
        return nullptr;
    }
    // The subscript creates an empty entry for a new path, which the next step fills. The
    // reference lets that step write straight into the table.
    std::shared_ptr<ResourceRealSync>& record = Tables().localResources[prefab];
    if (!record)
    {
        record = std::make_shared<ResourceRealSync>();
        record->SetPath(prefab);
    }
    record->AddReferenceCount();
    const Ref<Object> object = record->Object();
    return object && object->GetType().Is(type) ? object : nullptr;
}

// The copy is independent of the record, but the reference taken by LoadLocalAsset stays until the
// caller releases the path.
Ref<Object> ResourceManager::LoadLocalInstance(const std::string& prefab, const Type& type)
{
    const Ref<Object> asset = LoadLocalAsset(prefab, type);
    return asset ? InstantiateObject(asset) : nullptr;
}

// Shares the record, and therefore the count, with LoadLocalAsset for the same path. Single object
// and list are loaded separately but released together.
ObjectList ResourceManager::LoadLocalAssetAll(const std::string& prefab)
{
    if (prefab.empty())
    {
        LogManager::Error("Load local assetAll name is null.");
        return {};
    }
    std::shared_ptr<ResourceRealSync>& record = Tables().localResources[prefab];
    if (!record)
    {
        record = std::make_shared<ResourceRealSync>();
        record->SetPath(prefab);
    }
    record->AddReferenceCount();
    return record->ObjectAll();
}

void ResourceManager::ReleaseLocalAsset(const std::string& prefab)
{
    if (prefab.empty())
    {
        LogManager::Error("Release local asset name is null.");
        return;
    }
    // A path without a record is ignored. The last release erases the table entry that this
    // pointer leads to, so it must not be used after the call.
    if (const std::shared_ptr<ResourceRealSync>* record = Tables().localResources.TryGet(prefab))
        (*record)->SubReferenceCount();
}

void ResourceManager::RemoveLocalResource(const std::string& name)
{
    Tables().localResources.erase(name);
}

const ResourceRealSync* ResourceManager::LocalResource(const std::string& prefab)
{
    const std::shared_ptr<ResourceRealSync>* record = Tables().localResources.TryGet(prefab);
    return record ? record->get() : nullptr;
}

// Reads the manifest from the cache file if that exists, or else from the manifest bundle.
// Callback and progress follow on failure too, so a caller has to check Manifest() to learn the
// outcome.
void ResourceManager::LoadManifest(Action<> callback, const Action<int, int>& progress)
{
    const std::string cached =
        SystemConfig::CacheFolder() + mc_ManifestBundle + SystemConfig::DATA_BINARY_EXTENSION;
    if (FileUtils::FileExists(cached))
    {
        LogManager::FormatInfo("ResourceManager load cache manifest file( {0} )", cached);
        const FileUtils::OptionalBytes bytes = FileUtils::LoadFileBytes(cached);
        // Bytes that could not be read are passed on as an empty span, which leaves the decision
        // to the parser and to Adopt.
        Adopt(
            BinaryParser::LoadManifestByMemory(bytes ? std::span(*bytes) : std::span<const std::uint8_t>()));
    }
    else
    {
        LogManager::FormatInfo("ResourceManager load bundle manifest file( {0} -> {1} )", mc_ManifestBundle,
                               SystemConfig::ManifestBinary());
        if (const BundlePtr bundle = BundleFactory::Instance().LoadImpl(mc_ManifestBundle, true))
        {
            if (const Ref<TextAsset> text =
                    bundle->LoadAssetSingleSync<TextAsset>(SystemConfig::ManifestBinary()))
                Adopt(BinaryParser::LoadManifestByMemory(text->Bytes()));
            // Gives the bundle back only after the text has been parsed, since the parser reads
            // the bytes of an asset that came from it.
            bundle->Unload();
        }
    }

    // Tests whether there is a manifest at all, not whether this load succeeded: after a failed
    // reload the earlier one is still in place and no error is logged here.
    if (!Manifest())
        LogManager::FormatError("ResourceManager LoadManifest Failure: {0}", SystemConfig::ManifestBinary());
    else if (SystemSwitch::ShowResInfo())
        Manifest()->Log();

    // Comes after the manifest step, so that the loader starts with the manifest already set if
    // there is one.
    if (IAssetLoader* loader = AssetCacheManager::AssetLoader())
        loader->Initialize();
    if (callback)
        MainThreadInvoker::Invoke(std::move(callback));
    if (progress)
        progress(1, 1);
}

// Copies a scene object, a component or an asset; anything else gives null. A component cannot be
// copied alone, so its whole owner is cloned and the matching component of the clone is returned.
Ref<Object> ResourceManager::InstantiateObject(Ref<Object> original)
{
    if (!original)
        return nullptr;
    if (const Ref<SceneObject> go = original.As<SceneObject>())
        return Instantiate(go);
    if (const Ref<Component> component = original.As<Component>())
    {
        const std::vector<Component*>& siblings = component->Owner().Components();
        // The position among the owner's components identifies the counterpart: the third
        // component has index 2 and maps to entry 2 of the clone. The size check below covers a
        // clone with fewer components.
        const auto index = std::ranges::find(siblings, component.Get()) - siblings.begin();
        const Ref<SceneObject> copy = Instantiate(Ref<SceneObject>(component->Owner()));
        if (!copy || index >= static_cast<std::ptrdiff_t>(copy->Components().size()))
            return nullptr;
        return Ref<Object>(copy->Components()[index]);
    }
    const Ref<Asset> asset = original.As<Asset>();
    const Ref<Asset> copy = asset ? Asset::Create(asset->GetType()) : nullptr;
    if (!copy)
        return nullptr;
    Cloner().Copy(TypedPointer::To(*asset), TypedPointer::To(*copy));
    copy->SetName(asset->Name() + "(Clone)");
    return copy;
}

// Loads on first use and keeps the result. A failed load leaves null, so the next call tries
// again; ObjectAll does the same for an empty list.
Ref<Object> ResourceRealSync::Object()
{
    if (!m_Object)
        LoadObject(false);
    return m_Object;
}

const ObjectList& ResourceRealSync::ObjectAll()
{
    if (m_ObjectAll.empty())
        LoadObjectAll(false);
    return m_ObjectAll;
}

// An exception is logged and does not reach the caller. The flag adds a warning for a load that
// merely found nothing, which the coroutines ask for and the direct getters do not.
void ResourceRealSync::LoadObject(bool warn)
{
    try
    {
        m_Object = Engine::Resources::Load(m_Path);
    }
    catch (const std::exception& error)
    {
        LogManager::Except(error, m_Path);
        return;
    }
    if (warn && !m_Object)
        LogManager::Warning("ResourceRealSync null object: " + m_Path);
}

void ResourceRealSync::LoadObjectAll(bool warn)
{
    try
    {
        m_ObjectAll = Engine::Resources::LoadAll(m_Path);
    }
    catch (const std::exception& error)
    {
        LogManager::Except(error, m_Path);
        return;
    }
    if (warn && m_ObjectAll.empty())
        LogManager::Warning("ResourceRealSync null objectAll: " + m_Path);
}

// Counts down and, once nothing is left, frees the objects and takes the record out of the table.
// From a count of 2 the first call only lowers it to 1; the second releases.
void ResourceRealSync::SubReferenceCount()
{
    if (--m_ReferenceCount > 0)
        return;
    ResourceManager::ReleaseAsset(m_Object);
    // The type is qualified because plain Object names the method of this class here.
    for (Ref<Engine::Object>& object : m_ObjectAll)
        ResourceManager::ReleaseAsset(object);
    m_ObjectAll.clear();
    // Has to be the last step: erasing the entry may destroy this record. The path is passed as a
    // copy so that the erase does not work with a string that dies with it.
    ResourceManager::RemoveLocalResource(std::string(m_Path));
}

Routine ResourceRealSync::GetObject(AssetLoaded<> loaded)
{
    // Works only for a record that a shared_ptr owns, as those made by LoadLocalAsset are. No
    // reference is counted for the caller.
    return LoadLater(shared_from_this(), std::move(loaded));
}

Routine ResourceRealSync::GetObjectAll(AssetAllLoaded loaded)
{
    return LoadAllLater(shared_from_this(), std::move(loaded));
}

// A static coroutine that takes the record by value: the parameter lives in the coroutine's frame
// and keeps the record alive across the waits, even if it leaves the table meanwhile.
Routine ResourceRealSync::LoadLater(std::shared_ptr<ResourceRealSync> self, AssetLoaded<> loaded)
{
    // An object that is already there goes to the callback without waiting. Otherwise the load
    // stands between two frame waits, and the callback receives null if it failed.
    if (!self->m_Object)
    {
        co_await NextFrame{};
        self->LoadObject(true);
        co_await NextFrame{};
    }
    // The second argument is null because a local record is not one of the factory's resources.
    if (loaded)
        loaded(self->m_Object, nullptr);
}

Routine ResourceRealSync::LoadAllLater(std::shared_ptr<ResourceRealSync> self, AssetAllLoaded loaded)
{
    if (self->m_ObjectAll.empty())
    {
        co_await NextFrame{};
        self->LoadObjectAll(true);
        co_await NextFrame{};
    }
    if (loaded)
        loaded(self->m_ObjectAll, nullptr);
}

} // namespace Orvane
