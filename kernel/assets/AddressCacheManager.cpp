/*
 * Loads scene object templates by numeric id and keeps them, so that later requests for an id are
 * served without loading. The id becomes an address through the shared prefix and postfix. Callers
 * that ask while a template loads wait in the id's element, and one load answers them all, each
 * with the template itself or with a new instance. Everything works on one shared state without
 * locks, and Clear drops both the templates and the waiting callers.
 */
#include "kernel/assets/AddressCacheManager.h"

#include "engine/base/Immortal.h"
#include "kernel/assets/AddressManager.h"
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

struct State
{
    std::string prefix = "Cache";
    std::string postfix = ".prefab";
    OrderedMap<int, Ref<SceneObject>> caches;

    /// Shared, so that a load that completes after `Clear` can tell that its element was dropped.
    OrderedMap<int, std::shared_ptr<AddressCacheManager::Element>> elements;
};

State& Caches()
{
    return Immortal<State>();
}

std::shared_ptr<AddressCacheManager::Element> ElementOf(int id)
{
    std::shared_ptr<AddressCacheManager::Element>& element = Caches().elements[id];
    if (!element)
        element = std::make_shared<AddressCacheManager::Element>();
    return element;
}

} // namespace

void AddressCacheManager::FuncGroup::Loaded(Ref<SceneObject> go)
{
    if (!m_Func)
        return;
    const Func func = std::exchange(m_Func, nullptr);
    func(m_Origin ? go : Instantiate(go));
}

void AddressCacheManager::Element::Loaded(Ref<SceneObject> go)
{
    // The waiting list is moved out and the loading flag cleared before the callbacks run, so a
    // callback may request or clear again without disturbing this loop.
    std::vector<FuncGroup> waiting = std::exchange(m_Group, {});
    m_Loading = false;
    for (FuncGroup& group : waiting)
        group.Loaded(go);
}

void AddressCacheManager::Element::Clear()
{
    m_Group.clear();
    m_Loading = false;
}

void AddressCacheManager::Initialize()
{
    DataSOManager::AsyncGet<GlobalSOConfig>([](const GlobalSOConfig& table) {
        const GlobalSOData* common = nullptr;
        if (table.TryCommon(common))
            SetCacheParameters(common->addressCachePrefix, common->addressCachePostfix);
    });
}

void AddressCacheManager::Clear()
{
    // With the elements gone from the map, a load that is still running finds on completion that
    // it was dropped.
    for (const auto& [id, element] : std::exchange(Caches().elements, {}))
        element->Clear();
    for (const auto& [id, cache] : std::exchange(Caches().caches, {}))
        AddressManager::Release(cache);
}

void AddressCacheManager::SetCacheParameters(std::string_view prefix, std::string_view postfix)
{
    Caches().prefix = prefix;
    Caches().postfix = postfix;
}

std::string AddressCacheManager::ConvertName(int id)
{
    // With the initial parameters, id 12 gives Cache12.prefab.
    return Caches().prefix + std::to_string(id) + Caches().postfix;
}

int AddressCacheManager::ConvertID(std::string_view name)
{
    std::string stem = FileUtils::GetFilenameWithoutExtension(name, '/');
    const std::string& prefix = Caches().prefix;
    // An empty prefix has to be skipped: find would match it at once and erase nothing, so the
    // loop would never end.
    if (!prefix.empty() && stem.starts_with(prefix))
    {
        for (std::size_t at = stem.find(prefix); at != std::string::npos; at = stem.find(prefix, at))
            stem.erase(at, prefix.size());
    }
    const std::string digits = StringConverter::ClearEndRN(stem);
    int id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // The whole rest must be a number: 12 passes, while 12b stops the parse early and throws, as
    // does a value too large for int.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw std::invalid_argument(fmt::format("\"{}\" holds no cache id.", name));
    return id;
}

bool AddressCacheManager::IsCached(int id)
{
    return Caches().caches.contains(id);
}

void AddressCacheManager::Request(int id, Func func, bool origin)
{
    if (id <= 0 || !func)
        return;
    if (const Ref<SceneObject>* cache = Caches().caches.TryGet(id))
        func(origin ? *cache : Instantiate(*cache));
    else
        LoadCache(id, std::move(func), origin);
}

void AddressCacheManager::LoadCache(int id, Func func, bool origin)
{
    const std::shared_ptr<Element> element = ElementOf(id);
    element->Add(std::move(func), origin);
    if (element->IsLoading())
        return;
    element->LoadOn();
    const std::string address = ConvertName(id);
    const std::weak_ptr<Element> requested = element;
    const auto loaded = [id, address, requested](Ref<SceneObject> go,
                                                 const AssetHandle<SceneObject>& handle) {
        const std::shared_ptr<Element> current = requested.lock();
        const std::shared_ptr<Element>* entry = Caches().elements.TryGet(id);
        // The identity test matters when an id is cleared and requested again while its first load
        // runs: the map then holds a new element, which the old result must not answer.
        if (!current || !entry || *entry != current)
        {
            // Dropped by `Clear` while it loaded: nobody waits, and nothing keeps the template.
            handle.Release();
            return;
        }
        if (!go)
        {
            // After a failure the waiting callers are dropped without being called, and the next
            // request starts a new load.
            current->Clear();
            handle.Release();
            LogManager::Error("AddressCacheManager load asset( " + address + " ) failed.");
            return;
        }
        // Stored before the callbacks run, so one that asks for the same id gets it from the
        // cache.
        Caches().caches.insert_or_assign(id, go);
        current->Loaded(go);
        LogManager::Debug("AddressCacheManager load asset( " + address + " ) succeeded.");
    };
    AddressManager::LoadAssetAsync<SceneObject>(address, AddressManager::Loaded<Ref<SceneObject>>(loaded));
}

void AddressCacheManager::LoadSync(int id)
{
    if (id < 1 || IsCached(id))
        return;
    const std::shared_ptr<Element> element = ElementOf(id);
    // A load already in progress is left to fill the cache, so this can return with the id not yet
    // cached.
    if (element->IsLoading())
        return;
    element->LoadOn();
    const std::string address = ConvertName(id);
    AssetHandle<SceneObject> handle;
    if (const Ref<SceneObject> go = AddressManager::LoadAssetSync<SceneObject>(address, handle))
    {
        Caches().caches.insert_or_assign(id, go);
        LogManager::Debug("AddressCacheManager sync cache( " + address + " ) succeeded.");
    }
    else
        handle.Release();
    element->Clear();
}

void AddressCacheManager::Preload(Ref<Component> runner, const std::vector<int>& idList, Action<> finished,
                                  Action<int, int> progress)
{
    if (runner && runner->Owner().IsActiveInHierarchy() && !idList.empty())
    {
        runner->StartRoutine(LoadImpl(idList, std::move(finished), std::move(progress)));
        return;
    }
    if (progress)
        progress(1, 1);
    if (finished)
        finished();
}

// Loads one id per frame to spread out the blocking loads. Three ids report 1, 2 and 3 of 3,
// counting failed and already cached ones too, and finished follows a frame after the last. The
// list is taken by value because the routine outlives the call that starts it.
Routine AddressCacheManager::LoadImpl(std::vector<int> idList, Action<> finished, Action<int, int> progress)
{
    const int count = static_cast<int>(idList.size());
    co_await NextFrame{};
    for (int index = 0; index < count; ++index)
    {
        LoadSync(idList[index]);
        if (progress)
            progress(index + 1, count);
        co_await NextFrame{};
    }
    if (finished)
        finished();
}

void AddressCacheManager::RemoveCache(int id)
{
    // The reference is copied out because erasing the entry ends the life of what found points to.
    Ref<SceneObject> cache;
    if (const Ref<SceneObject>* found = Caches().caches.TryGet(id))
        cache = *found;
    else
        return;
    Caches().caches.erase(id);
    AddressManager::Release(cache);
}

} // namespace Orvane
