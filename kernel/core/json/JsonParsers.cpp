/*
 * Loads JSON tables by name and caches them in two separate maps, one for assets loaded by address
 * and one for resource files. A lookup tries the cache first, then loads, parses and stores; an
 * asynchronous one also parks its callback under the key until a load succeeds. Failures are not
 * cached, so a later request tries again. Editor files bypass both caches.
 */
#include "kernel/core/json/JsonParsers.h"

#include "engine/base/Device.h"
#include "engine/base/Event.h"
#include "engine/base/Immortal.h"
#include "engine/content/TextAsset.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/AssetLoads.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/json/JsonUtils.h"
#include "kernel/core/log/LogManager.h"

#include <unordered_map>

namespace Orvane
{

using namespace Engine;

namespace
{

using Tables = std::unordered_map<std::string, SharedJsonTable>;

struct State
{
    std::unordered_map<std::string, Event<const SharedJsonTable&>> awaits;
    Tables byAddress;
    Tables byResource;
};

SharedJsonTable Find(const Tables& tables, const std::string& key)
{
    const auto found = tables.find(key);
    return found != tables.end() ? found->second : nullptr;
}

/// Null for the empty text, and with a log line for one that is no table.
SharedJsonTable Parse(const std::string& name, std::string_view text)
{
    try
    {
        return text.empty() ? nullptr : std::make_shared<JsonTable>(name, text);
    }
    catch (const JsonError& error)
    {
        LogManager::Except(error);
        return nullptr;
    }
}

std::string AddressOf(const std::string& key)
{
    return JsonUtils::ADDRESS_PREFIX + key + SystemConfig::DATA_JSON_EXTENSION;
}

SharedJsonTable Store(const std::string& key, Ref<TextAsset> asset, std::string_view mode)
{
    if (!asset)
    {
        LogManager::FormatError("JsonAddressParser {0} load json file failed: {1}", mode, AddressOf(key));
        return nullptr;
    }

    SharedJsonTable table = Parse(key, asset->Text());
    if (table)
    {
        Immortal<State>().byAddress[key] = table;
        LogManager::FormatDebug("JsonAddressParser {0} load json file succeeded: {1}", mode, AddressOf(key));
    }
    return table;
}

void HandleAwait(const std::string& key, const SharedJsonTable& table)
{
    // Taking the entry out first means that a callback may call `Remove` or `GetAsync` for this
    // key without touching the event being raised, and that a second load of the key does not
    // raise it again.
    if (const auto waiting = Immortal<State>().awaits.extract(key))
        RunGuarded([&] { waiting.mapped().Raise(table); });
}

} // namespace

void JsonAddressParser::Clear()
{
    // Loads under way are not cancelled: their callbacks are gone, but a table that arrives later
    // is still cached.
    ClearAwaits();
    Immortal<State>().byAddress.clear();
}

void JsonAddressParser::ClearAwaits()
{
    Immortal<State>().awaits.clear();
}

void JsonAddressParser::ClearAwait(const std::string& key)
{
    Immortal<State>().awaits.erase(key);
}

void JsonAddressParser::GetAsync(const std::string& key, const LoadFunc& loaded)
{
    if (!loaded || key.empty())
        return;
    // A cached table is handed over before `GetAsync` returns, so callers must be ready for an
    // immediate callback.
    if (const SharedJsonTable table = Find(Immortal<State>().byAddress, key))
        return loaded(table);

    // Registered before the load starts, so that even a load that finishes at once finds the
    // callback. Two calls for one key before a table arrives start two loads: the first to succeed
    // serves both callbacks, and the second finds none waiting.
    Immortal<State>().awaits[key].Add(loaded);
    AssetLoads::LoadAssetAsync<TextAsset>(AddressOf(key),
                                          [key](Ref<TextAsset> asset, const AssetHandle<TextAsset>& handle) {
                                              if (const SharedJsonTable table = Store(key, asset, "async"))
                                                  HandleAwait(key, table);
                                              // Released after `Store`, which still reads the
                                              // asset's text.
                                              handle.Release();
                                          });
}

SharedJsonTable JsonAddressParser::GetSync(const std::string& key)
{
    SharedJsonTable table = Find(Immortal<State>().byAddress, key);
    // An empty key gives null here without a load or a log line.
    if (table || key.empty())
        return table;

    AssetHandle<TextAsset> handle;
    table = Store(key, AssetLoads::LoadAssetSync<TextAsset>(AddressOf(key), handle), "sync");
    handle.Release();
    return table;
}

bool JsonAddressParser::TryGetSync(const std::string& key, SharedJsonTable& json)
{
    json = GetSync(key);
    return json != nullptr;
}

void JsonAddressParser::Remove(const std::string& key)
{
    // Whoever holds the shared table keeps it; the next request loads anew.
    Immortal<State>().byAddress.erase(key);
    ClearAwait(key);
}

SharedJsonTable JsonParser::Get(const std::string& name)
{
    SharedJsonTable table = Find(Immortal<State>().byResource, name);
    if (table)
        return table;

    const std::string path = name + SystemConfig::DATA_JSON_EXTENSION;
    // The table keeps the parsed text.
    AssetLoads::ReadResourceText(path, [&](Ref<TextAsset> asset) {
        // `table` is captured by reference, so this has to run before `ReadResourceText` returns.
        // The cache key is the whole `name`, while the table itself is named after the file
        // without its extension.
        if (asset)
            table = Parse(FileUtils::GetFilenameWithoutExtension(path), asset->Text());
        if (table)
        {
            Immortal<State>().byResource[name] = table;
            LogManager::FormatDebug("JsonParser load resource json file( {0} ) finish.", path);
        }
    });
    return table;
}

bool JsonParser::TryGet(const std::string& name, SharedJsonTable& json)
{
    json = Get(name);
    return json != nullptr;
}

bool JsonParser::EditorTryGet(const std::string& name, SharedJsonTable& json)
{
    const std::string path =
        Device::DataFolder() + "/" + JsonUtils::EDITOR_SUBFOLDER + name + SystemConfig::DATA_JSON_EXTENSION;
    // Read from disk on each call, so an edited file shows up the next time.
    json = FileUtils::FileExists(path) ? Parse(name, FileUtils::LoadFileText(path)) : nullptr;
    return json != nullptr;
}

void JsonParser::Remove(const std::string& name)
{
    Immortal<State>().byResource.erase(name);
}

} // namespace Orvane
