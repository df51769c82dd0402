/*
 * Finds templates by number: the id becomes a file name, LoadFile parses the id back out of that
 * name, and the loaded object goes into one shared map. Lookups pass through GetGameObjectImpl,
 * which answers from the map or loads. Since the prefix is part of the name, changing it empties
 * the map.
 */
#include "kernel/media/caches/GameObjectCacheManager.h"

#include "engine/base/Immortal.h"
#include "engine/content/Resources.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GlobalSOConfig.h"

#include <charconv>

namespace Orvane
{

using namespace Engine;

namespace
{

struct TemplateState
{
    std::string prefix{GameObjectCacheManager::DEFAULT_PREFIX};
    std::map<int, Ref<SceneObject>> templates;
};

TemplateState& Templates()
{
    return Immortal<TemplateState>();
}

} // namespace

void GameObjectCacheManager::Initialize()
{
    // Requests made before the table arrives use the default prefix; SetCacheParameters drops what
    // they loaded.
    DataSOManager::AsyncGet<GlobalSOConfig>([](const GlobalSOConfig& table) {
        if (const GlobalSOData* common = table.Common(); common && !common->objectCachePrefix.empty())
            SetCacheParameters(common->objectCachePrefix);
    });
}

void GameObjectCacheManager::SetCacheParameters(std::string_view prefix)
{
    if (prefix.empty())
        return;
    Clear();
    Templates().prefix = prefix;
}

const std::string& GameObjectCacheManager::Prefix()
{
    return Templates().prefix;
}

// Asking also loads: after a true answer the template is in the cache.
bool GameObjectCacheManager::ExistCache(int id)
{
    return static_cast<bool>(GetGameObjectImpl(id));
}

Ref<SceneObject> GameObjectCacheManager::GetCache(int id)
{
    const Ref<SceneObject> original = GetGameObjectImpl(id);
    // Changes to the copy leave the template as it is, whereas GetOriginCache hands out the shared
    // template itself.
    return original ? Instantiate(original) : nullptr;
}

Ref<SceneObject> GameObjectCacheManager::GetOriginCache(int id)
{
    return GetGameObjectImpl(id);
}

void GameObjectCacheManager::RemoveCache(int id)
{
    Templates().templates.erase(id);
}

void GameObjectCacheManager::Clear()
{
    Templates().templates.clear();
}

bool GameObjectCacheManager::IsCacheFile(std::string_view name)
{
    return name.starts_with(Prefix());
}

std::string GameObjectCacheManager::ConvertName(int id)
{
    return fmt::format("{}{}{}", Prefix(), id, EXTENSION);
}

std::optional<int> GameObjectCacheManager::ConvertID(std::string_view name)
{
    std::string bare = FileUtils::GetFilenameWithoutExtension(name, '/');
    const std::string& prefix = Prefix();
    // Each occurrence of the prefix goes: with "Cache", both "Cache12" and "CacheCache12" leave
    // "12". An empty prefix must stay out, because find would match it again and again and the
    // loop would not end.
    if (!prefix.empty() && bare.starts_with(prefix))
    {
        for (std::size_t at = bare.find(prefix); at != std::string::npos; at = bare.find(prefix, at))
            bare.erase(at, prefix.size());
    }
    const std::string digits = StringConverter::ClearEndRN(bare);
    int id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // The whole rest must be a number that fits an int: "12a" stops before the end, and too large
    // a value sets the error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return id;
}

bool GameObjectCacheManager::LoadFile(std::string_view name)
{
    const std::optional<int> id = ConvertID(name);
    if (!id)
        return false;
    const std::string path = FileUtils::GetFilePathWithoutExtension(name);
    Ref<SceneObject> loaded;
    LogManager::Guard([&] { loaded = Resources::Load<SceneObject>(path); });
    if (!loaded)
        return false;
    Templates().templates[*id] = loaded;
    LogManager::Debug(fmt::format("GameObjectCacheManager load resource file( {}=>{} ) finish.", *id, name));
    return true;
}

Ref<SceneObject> GameObjectCacheManager::GetGameObjectImpl(int id)
{
    auto& templates = Templates().templates;
    // A stored reference that has become null is loaded again. Failures are not stored, so the
    // next request tries once more.
    if (const auto found = templates.find(id); found != templates.end() && found->second)
        return found->second;
    if (!LoadFile(ConvertName(id)))
        return nullptr;
    const auto found = templates.find(id);
    return found != templates.end() ? found->second : nullptr;
}

} // namespace Orvane
