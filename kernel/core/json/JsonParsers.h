#pragma once

#include "kernel/core/json/JsonTable.h"

namespace Orvane
{

using SharedJsonTable = std::shared_ptr<const JsonTable>;

/// Caches the tables at the addresses "Json/<key>.json", on the main thread. An empty key is ignored. A text
/// that is no table is logged, and nothing is cached.
class JsonAddressParser
{
public:
    JsonAddressParser() = delete;

    using LoadFunc = Engine::Action<const SharedJsonTable&>;

    static void Initialize() {}
    static void Exit() { Clear(); }
    static void Clear();

    /// These drop waiting callbacks without a call.
    static void ClearAwaits();
    static void ClearAwait(const std::string& key);

    /// Calls back inside the call when the table is cached. After a failed load the callback goes on waiting,
    /// for the next asynchronous load of the key.
    static void GetAsync(const std::string& key, const LoadFunc& loaded);

    /// Blocks unless the table is cached. Null when it cannot be loaded.
    static SharedJsonTable GetSync(const std::string& key);
    static bool TryGetSync(const std::string& key, SharedJsonTable& json);

    /// Drops the table, and whoever waits for it.
    static void Remove(const std::string& key);
};

/// Caches the tables among the resources of `AssetCacheManager`, by their path without ".json".
class JsonParser
{
public:
    JsonParser() = delete;

    static void Initialize() {}

    /// Loads the resource `name` + ".json" when the name is not cached; the table is named after the file,
    /// without folder and extension. Null, silently, when there is no such resource; a text that is no
    /// table is logged. Either way the next call tries again.
    static SharedJsonTable Get(const std::string& name);
    static bool TryGet(const std::string& name, SharedJsonTable& json);

    /// For tools: reads the file in the project's JSON folder anew at every call.
    static bool EditorTryGet(const std::string& name, SharedJsonTable& json);

    static void Remove(const std::string& name);
};

} // namespace Orvane
