#pragma once

#include "engine/scene/SceneObject.h"

#include <optional>

namespace Orvane
{

/// Object templates numbered by id and named with a prefix ("Cache12.prefab"), loaded from the built-in
/// resources on first request and kept until they are removed or the prefix changes.
class GameObjectCacheManager
{
public:
    GameObjectCacheManager() = delete;

    static constexpr std::string_view DEFAULT_PREFIX = "Cache";
    static constexpr std::string_view EXTENSION = ".prefab";

    /// Takes the prefix of the global table's common row once it has arrived.
    static void Initialize();
    static void Exit() { Clear(); }
    /// A new prefix empties the cache; an empty one is ignored.
    static void SetCacheParameters(std::string_view prefix);
    static const std::string& Prefix();

    static bool ExistCache(int id);
    /// A new copy of the template, or null.
    static Engine::Ref<Engine::SceneObject> GetCache(int id);
    static Engine::Ref<Engine::SceneObject> GetOriginCache(int id);
    static void RemoveCache(int id);
    static void Clear();

    static bool IsCacheFile(std::string_view name);
    static std::string ConvertName(int id);
    /// The id of a template's file name; empty when the rest is no decimal number.
    static std::optional<int> ConvertID(std::string_view name);
    static bool LoadFile(std::string_view name);

private:
    static Engine::Ref<Engine::SceneObject> GetGameObjectImpl(int id);
};

} // namespace Orvane
