/*
 * Lends out copies of effect prefabs and takes them back, with one template per effect id that
 * holds the loaded asset, the free copies and the lent ones. An install fills the id and name maps
 * from the pool's elements and the effect-pool table, then initializes the templates; until then a
 * template drops borrows. A borrow runs at once when the asset is held, else it waits in the
 * template's queue until `Arrive` has the asset. The copy reaches the borrower's callback
 * inactive, is then activated, and comes back through `Revert`, which finds the template by the id
 * stored on the copy. Load callbacks hold their template weakly, and an asset that arrives after
 * `Exit` is released.
 */
#include "kernel/media/effects/EffectPool.h"

#include "kernel/assets/AddressManager.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/EffectPoolSOConfig.h"
#include "kernel/media/effects/EffectReverts.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::string_view mc_PrefabExtension = ".prefab";
constexpr std::string_view mc_OnBorrow = "OnBorrow";
constexpr std::string_view mc_OnRevert = "OnRevert";

// Copies can be destroyed from outside while a list still holds them; the lists are swept with
// this before they are used.
bool IsDead(const Ref<Transform>& copy)
{
    return !copy;
}

} // namespace

EffectPool::Template::Template(Ref<Transform> pool, int id, int cacheBase, EffectCacheMode mode,
                               std::string name)
{
    // On this path the id stays -1 and there is no mount, so `Load` and `NewCopy` both return
    // without doing anything.
    if (name.empty())
    {
        LogManager::Error(fmt::format("EffectPool template parameter is invalid: {}", id));
        return;
    }
    m_ID = id;
    // A negative base counts as 0: -3 still loads the asset but makes no copies ahead.
    m_Base = std::max(0, cacheBase);
    m_Mode = mode;
    m_Name = std::move(name);
    m_Mount = SceneObject::Create(m_Name);
    m_Mount->GetTransform().SetParent(pool, KeepPose::World);
}

void EffectPool::Template::Initialize()
{
    // Set before `Load`, because `Arrive` releases an asset that reaches a template which is not
    // initialized.
    m_Init = true;
    if (m_Mode == EffectCacheMode::Forever || m_Mode == EffectCacheMode::ByClear)
        Load(m_Base);
}

// Drops the queued borrows without calling them, then destroys the free and the lent copies before
// the asset is released. With `m_Init` false, a load still under way ends in `Arrive` releasing
// its handle.
void EffectPool::Template::Exit()
{
    m_Init = false;
    m_Await.clear();
    UnloadCache();
    Unload();
    if (m_Mount)
        Destroy(m_Mount);
    m_Mount = nullptr;
}

// `UnloadCache` destroys lent copies as well as free ones, so a borrower may find its copy gone
// after a clear. `ByClear` keeps the asset, and its next borrow makes a new copy without a load.
void EffectPool::Template::Clear()
{
    switch (m_Mode)
    {
    case EffectCacheMode::Forever:
        break;
    case EffectCacheMode::ByClear:
        UnloadCache();
        break;
    case EffectCacheMode::ByLoad:
    case EffectCacheMode::Never:
        UnloadCache();
        Unload();
        break;
    }
}

// Starts the asset load; `count` is the number of free copies to make when it arrives. With the
// asset already held the call does nothing, `count` included.
void EffectPool::Template::Load(int count)
{
    if (m_Name.empty() || m_Obj)
        return;
    // Requests made during one load merge into the largest: 3, then 5, then 0 gives 5 copies, not
    // 8. A negative count has no effect, since the pending number never falls below 0.
    m_PendingCount = std::max(m_PendingCount, count);
    // One load at a time: a borrow during the load only queues its request.
    if (m_Loading)
        return;
    m_Loading = true;
    // The pool may drop the template before the load ends. The callback then only gives the handle
    // back, and otherwise `self` keeps the template alive for the whole of `Arrive`.
    const std::weak_ptr<Template> weak = m_Self;
    AddressManager::LoadAssetAsync<SceneObject>(
        m_Name + std::string(mc_PrefabExtension),
        AddressManager::Loaded<Ref<SceneObject>>(
            [weak](Ref<SceneObject> effect, const AssetHandle<SceneObject>& handle) {
                if (const std::shared_ptr<Template> self = weak.lock())
                    self->Arrive(effect, handle);
                else
                    handle.Release();
            }));
}

void EffectPool::Template::Arrive(Ref<SceneObject> effect, const AnyHandle& handle)
{
    // Cleared ahead of the checks, so that a later request can start a new load after a failed
    // one.
    m_Loading = false;
    if (!effect)
    {
        handle.Release();
        LogManager::Error(
            fmt::format("EffectPool load effect( {} -> {}{} ) failure!", m_ID, m_Name, mc_PrefabExtension));
        return;
    }
    // The template was left during the load, or already has its asset; the handle just received is
    // not needed.
    if (!m_Init || m_Obj)
        return handle.Release();
    m_Obj = effect;
    m_Handle = handle;
    // The cached copies are made before the queued requests run. The pending number goes back to
    // 0, so that a load after a later `Unload` starts its own count.
    LoadCache(std::exchange(m_PendingCount, 0));
    // The queue is moved out first: a request calls borrower code, which may borrow again or leave
    // the pool, and neither may change the vector being walked.
    for (const Request& request : std::exchange(m_Await, {}))
        request();
}

void EffectPool::Template::Unload()
{
    m_Obj = nullptr;
    // The member is empty before the release, so the same handle is not released again by a second
    // `Unload`.
    std::exchange(m_Handle, {}).Release();
}

void EffectPool::Template::LoadCache(int count)
{
    if (!m_Obj)
        return;
    for (int index = 0; index < count; ++index)
    {
        if (const Ref<Transform> copy = NewCopy())
            m_List.push_back(copy);
    }
}

// Empties the list before the first copy is destroyed, so whatever the destruction sets off finds
// no dying copy in it.
void EffectPool::Template::DestroyAll(std::vector<Ref<Transform>>& copies)
{
    for (const Ref<Transform>& copy : std::exchange(copies, {}))
    {
        if (copy)
            DestroyNow(&copy->Owner());
    }
}

void EffectPool::Template::UnloadCache()
{
    DestroyAll(m_Occupied);
    DestroyAll(m_List);
}

void EffectPool::Template::ManualLoad(int count)
{
    // Copies that exist already, free or lent, count towards the request: 5 wanted with 2 free and
    // 1 lent asks `Load` for 2. A result below 0 adds no copies, but the asset is still loaded if
    // it is not held.
    if (m_Mode == EffectCacheMode::ByLoad)
        Load(count - Count() - OccupiedCount());
}

void EffectPool::Template::ManualUnload()
{
    if (m_Mode != EffectCacheMode::ByLoad)
        return;
    // The copies go before the asset they were made from.
    UnloadCache();
    Unload();
}

// Makes an inactive copy under the mount, or returns null without an asset or a mount. The copy is
// in neither list yet; the caller decides whether it is tracked.
Ref<Transform> EffectPool::Template::NewCopy() const
{
    if (!m_Obj || !m_Mount)
        return nullptr;
    const Ref<SceneObject> copy = Engine::Instantiate(m_Obj, Placement{.parent = &m_Mount->GetTransform(),
                                                                       .position = Vector3(0.0f),
                                                                       .rotation = Quaternion(1, 0, 0, 0)});
    if (!copy)
        return nullptr;
    copy->SetName(m_Name);
    // `Revert` reads this id to find the way back. A prefab that already carries the component has
    // its id overwritten.
    copy->GetOrAddComponent<EffectIdentify>()->id = m_ID;
    copy->SetActive(false);
    return &copy->GetTransform();
}

// Removes a free copy from the list and returns it, or makes a new one when none is left. The
// search starts at the end, so the copy given back last is lent first.
Ref<Transform> EffectPool::Template::TakeFree()
{
    std::erase_if(m_List, &IsDead);
    // The test comes before the decrement, so the unsigned index stops after 0 instead of
    // wrapping: a list of 3 is visited as 2, 1, 0.
    for (std::size_t index = m_List.size(); index-- > 0;)
    {
        // A listed copy that something else has switched on is in use, so it stays where it is.
        if (!m_List[index]->Owner().IsActiveSelf())
        {
            const Ref<Transform> copy = m_List[index];
            m_List.erase(m_List.begin() + std::ptrdiff_t(index));
            return copy;
        }
    }
    return NewCopy();
}

void EffectPool::Template::WhenLoaded(Request request)
{
    if (m_Obj)
        return request();
    // Queued before `Load`, so that the request is in place however soon the asset arrives. The 0
    // asks for the asset alone and leaves a larger pending count as it is.
    m_Await.push_back(std::move(request));
    Load(0);
}

// Lends one copy and records it as occupied. `func` receives null if no copy could be made, and is
// not called at all if the template goes before the asset arrives.
void EffectPool::Template::Borrow(Lent func)
{
    if (!func || !m_Init)
        return;
    const std::weak_ptr<Template> weak = m_Self;
    // Taken at the time of the call: a borrow that had to wait gets a copy of its own and leaves
    // the cached ones free. With a base of 2 and one borrow during the load there are 3 copies
    // afterwards, 2 free and 1 lent.
    const bool held = static_cast<bool>(m_Obj);
    WhenLoaded([weak, held, func = std::move(func)] {
        const std::shared_ptr<Template> self = weak.lock();
        if (!self)
            return;
        const Ref<Transform> copy = held ? self->TakeFree() : self->NewCopy();
        std::erase_if(self->m_Occupied, &IsDead);
        // Recorded before `func` runs, because `func` may give the copy back at once and `Revert`
        // must then find it here.
        if (copy)
            self->m_Occupied.push_back(copy);
        func(copy);
    });
}

// Lends up to `count` copies in a single callback. With 1 free copy and a count of 4, one comes
// from the list and three are new; copies that fail are left out, so the vector may be shorter
// than `count`.
void EffectPool::Template::Borrows(int count, LentMany func)
{
    if (!func || count <= 0 || !m_Init)
        return;
    const std::weak_ptr<Template> weak = m_Self;
    const bool held = static_cast<bool>(m_Obj);
    WhenLoaded([weak, held, count, func = std::move(func)] {
        const std::shared_ptr<Template> self = weak.lock();
        if (!self)
            return;
        std::vector<Ref<Transform>> copies;
        for (int index = 0; index < count; ++index)
        {
            if (const Ref<Transform> copy = held ? self->TakeFree() : self->NewCopy())
                copies.push_back(copy);
        }
        std::erase_if(self->m_Occupied, &IsDead);
        self->m_Occupied.insert(self->m_Occupied.end(), copies.begin(), copies.end());
        func(copies);
    });
}

// Makes a new copy each time and does not record it as occupied, so `UnloadCache` does not reach
// it. It still carries the id, and a later `Revert` can put it among the free copies.
void EffectPool::Template::Instantiate(Lent func)
{
    if (!func || !m_Init)
        return;
    const std::weak_ptr<Template> weak = m_Self;
    WhenLoaded([weak, func = std::move(func)] {
        if (const std::shared_ptr<Template> self = weak.lock())
            func(self->NewCopy());
    });
}

void EffectPool::Template::Instantiates(int count, LentMany func)
{
    if (!func || count <= 0 || !m_Init)
        return;
    const std::weak_ptr<Template> weak = m_Self;
    WhenLoaded([weak, count, func = std::move(func)] {
        const std::shared_ptr<Template> self = weak.lock();
        if (!self)
            return;
        std::vector<Ref<Transform>> copies;
        for (int index = 0; index < count; ++index)
        {
            if (const Ref<Transform> copy = self->NewCopy())
                copies.push_back(copy);
        }
        func(copies);
    });
}

void EffectPool::Template::Revert(Ref<Transform> effect)
{
    if (!effect)
        return;
    if (m_Init)
    {
        // Searched from the back, where the latest loans are.
        const auto lent = std::ranges::find(m_Occupied.rbegin(), m_Occupied.rend(), effect);
        // A reverse iterator's `base()` points one element further on, hence the step first. In
        // [A, B, C] with B found, `base()` alone gives C and `std::next(lent).base()` gives B.
        if (lent != m_Occupied.rend())
            m_Occupied.erase(std::next(lent).base());
    }
    const Ref<EffectIdentify> identify = effect->Owner().GetComponent<EffectIdentify>();
    // Only a copy with this template's id may join the free list; otherwise a later borrower would
    // receive the wrong effect.
    if (!m_Init || !identify || identify->id != m_ID || !m_Mount)
        return DestroyNow(&effect->Owner());
    // `TakeFree` passes over active copies, so one that stayed active here would not be lent
    // again. The borrower may have moved it to another parent; the mount takes it back.
    effect->Owner().SetActive(false);
    effect->SetParent(&m_Mount->GetTransform(), KeepPose::World);
    // A copy given back twice is listed once.
    if (std::ranges::find(m_List, effect) == m_List.end())
        m_List.push_back(effect);
}

void EffectPool::Initialize()
{
    m_NoCache = false;
    // The handle is kept so that `Exit` can stop an install that is spread over frames.
    if (m_Delay)
        m_Install = StartRoutine(InstallStepByStep());
    else
        InstallAtOnce();
}

void EffectPool::Clear()
{
    for (const auto& [id, entry] : m_Templates)
        entry->Clear();
}

// The raised install number makes table callbacks still under way return without adding templates,
// and the stopped routine adds none either. Both maps end up empty.
void EffectPool::Exit()
{
    ++m_Installs;
    m_Elements.clear();
    m_Install.Stop();
    for (const auto& [id, entry] : std::exchange(m_Templates, {}))
        entry->Exit();
    m_Indexes.clear();
}

// Registers a template under its id and its bare name, not yet initialized. Names are unique
// across ids: "A/Hit" and "B/Hit" both become "Hit", so the second is refused even with an id of
// its own.
void EffectPool::AddTemplate(int id, int cacheBase, EffectCacheMode mode, std::string_view prefab)
{
    std::string name;
    if (id <= 0 || !CheckEffectName(prefab, name))
        return;
    // The first entry of an id or a name holds.
    if (m_Templates.contains(id) || m_Indexes.contains(name))
        return;
    const auto entry = std::make_shared<Template>(&GetTransform(), id, cacheBase, mode, name);
    // Loads and borrows reach the template through this pointer, so it has to be set before either
    // can start.
    entry->m_Self = entry;
    m_Templates.emplace(id, entry);
    m_Indexes.emplace(std::move(name), id);
}

// Replaces all templates with new ones that are not yet initialized. The elements are added before
// the table is asked for, so an element wins over a table row with the same id or name.
void EffectPool::FillTemplates()
{
    ++m_Installs;
    for (const auto& [id, entry] : std::exchange(m_Templates, {}))
        entry->Exit();
    m_Indexes.clear();
    for (const EffectPoolElement& element : m_Elements)
        AddTemplate(element.id, element.cacheBase, element.cacheMode, element.prefab);
    // The number this fill belongs to. If `Initialize` or `Exit` runs before the table arrives,
    // `m_Installs` has moved on and the callback does nothing.
    const std::uint64_t install = m_Installs;
    DataSOManager::AsyncGet<EffectPoolSOConfig>({this, [this, install](const EffectPoolSOConfig& table) {
                                                     if (install != m_Installs)
                                                         return;
                                                     for (const auto& row : table.datas)
                                                     {
                                                         if (row)
                                                             AddTemplate(row->id, row->count, row->mode,
                                                                         row->prefabName);
                                                     }
                                                 }});
}

// An id that `AddTemplate` refused is not in the map and is passed over here.
void EffectPool::InitializeTemplate(int id)
{
    if (const auto found = m_Templates.find(id); found != m_Templates.end())
        found->second->Initialize();
}

// Installs everything without waiting for frames. Templates from the elements start loading in
// this call, those from the table once it arrives.
void EffectPool::InstallAtOnce()
{
    FillTemplates();
    for (const EffectPoolElement& element : m_Elements)
    {
        if (element.id > 0)
            InitializeTemplate(element.id);
    }
    // The templates hold their own values by now. A further install has only the table to go by
    // unless `SetPoolElements` is called first.
    m_Elements.clear();
    const std::uint64_t install = m_Installs;
    // `FillTemplates` has asked for the same table first. This callback needs those rows to be
    // added already, since `InitializeTemplate` ignores unknown ids.
    DataSOManager::AsyncGet<EffectPoolSOConfig>({this, [this, install](const EffectPoolSOConfig& table) {
                                                     if (install != m_Installs)
                                                         return;
                                                     for (const auto& row : table.datas)
                                                     {
                                                         if (row && row->id > 0)
                                                             InitializeTemplate(row->id);
                                                     }
                                                 }});
}

// Spreads the install over frames, one template initialized in each, so that the loads do not all
// start together. The elements come first, then the table rows.
Routine EffectPool::InstallStepByStep()
{
    FillTemplates();
    co_await NextFrame{};
    // Walks a copy, because `SetPoolElements` may replace the vector while the routine waits
    // between frames.
    for (const EffectPoolElement& element : std::vector(m_Elements))
    {
        if (element.id <= 0 || !m_Templates.contains(element.id))
            continue;
        InitializeTemplate(element.id);
        co_await NextFrame{};
    }
    co_await NextFrame{};
    m_Elements.clear();
    co_await NextFrame{};
    const EffectPoolSOConfig* table = DataSOManager::Get<EffectPoolSOConfig>();
    if (!table || table->datas.empty())
        co_return;
    // The copied pointers keep the rows alive across the waits, whatever happens to the table
    // meanwhile.
    const std::vector<std::shared_ptr<EffectPoolSOData>> rows = table->datas;
    co_await NextFrame{};
    for (const auto& row : rows)
    {
        if (!row || row->id <= 0)
            continue;
        // Does nothing for a row that the callback of `FillTemplates` has already added; the row
        // is initialized either way.
        AddTemplate(row->id, row->count, row->mode, row->prefabName);
        InitializeTemplate(row->id);
        co_await NextFrame{};
    }
}

bool EffectPool::FindTemplate(int identify, std::shared_ptr<Template>& result) const
{
    const auto found = m_Templates.find(identify);
    result = found != m_Templates.end() ? found->second : nullptr;
    return result != nullptr;
}

// Looks the name up without folders and extension, so "Fx/Hit.prefab" and "Hit" find the same
// template. On failure `result` is null, not what the caller passed in.
bool EffectPool::FindTemplate(std::string_view name, std::shared_ptr<Template>& result) const
{
    result = nullptr;
    std::string bare;
    if (!CheckEffectName(name, bare))
        return false;
    const auto found = m_Indexes.find(bare);
    return found != m_Indexes.end() && FindTemplate(found->second, result);
}

// Leaves `result` empty whenever it returns false.
bool EffectPool::CheckEffectName(std::string_view name, std::string& result)
{
    result.clear();
    if (name.empty())
        return false;
    result = FileUtils::GetFilenameWithoutExtension(name, '/');
    return !result.empty();
}

void EffectPool::Activate(Ref<Transform> copy, const std::optional<Action<>>& reverted)
{
    copy->Owner().SetActive(true);
    copy->Owner().BroadcastMessage(mc_OnBorrow);
    // A listener of the message may have destroyed the copy, so it is tested again before its
    // components are read.
    if (!reverted || !copy)
        return;
    // A copy without an `EffectRevert` has nothing to hold the action, which is then dropped.
    if (const Ref<EffectRevert> revert = copy->Owner().GetComponent<EffectRevert>())
        revert->SetRevertedFunc(*reverted);
}

// Common path of the borrows by id. An id of 0 or less is ignored silently, an unknown one is
// logged; in neither case is `preActivated` called.
void EffectPool::Lend(int identify, std::optional<Action<>> reverted, Lent preActivated)
{
    if (identify <= 0)
        return;
    std::shared_ptr<Template> found;
    if (!FindTemplate(identify, found))
        return LogManager::Error(fmt::format("Effect {} isn't in pool( {} )", identify, m_PoolName));
    const Lent arrived = [reverted = std::move(reverted),
                          preActivated = std::move(preActivated)](Ref<Transform> copy) {
        if (!copy)
            return;
        preActivated(copy);
        // `preActivated` is the borrower's code and may have destroyed the copy.
        if (copy)
            Activate(copy, reverted);
    };
    if (m_NoCache)
        found->Instantiate(arrived);
    else
        found->Borrow(arrived);
}

// A name without a template is still served: the prefab is instantiated directly, outside the
// pool. Such an object gets no id from a template, so unless its prefab carries a known one,
// `Revert` destroys it.
void EffectPool::LendByName(std::string_view name, std::optional<Action<>> reverted, Lent preActivated)
{
    if (name.empty())
        return LogManager::Error(fmt::format("Effect null name isn't in pool( {} )", m_PoolName));
    std::shared_ptr<Template> found;
    if (FindTemplate(name, found))
        return Lend(found->ID(), std::move(reverted), std::move(preActivated));
    AddressManager::InstantiateAsync(
        std::string(name) + std::string(mc_PrefabExtension),
        Action<Ref<SceneObject>>([reverted = std::move(reverted),
                                  preActivated = std::move(preActivated)](Ref<SceneObject> object) {
            if (!object)
                return;
            // Switched off first, so that `preActivated` sees an inactive object here just as it
            // does with a pooled copy.
            object->SetActive(false);
            preActivated(&object->GetTransform());
            if (object)
                Activate(&object->GetTransform(), reverted);
        }));
}

// Common path of the borrows of several copies. `preActivated` runs once with all of them, and
// only then is each one activated.
void EffectPool::LendMany(int identify, int count, std::optional<Action<>> reverted, LentMany preActivated)
{
    if (count < 1)
    {
        return LogManager::Error(
            fmt::format("Borrows count of effect {} is less than 1 in pool( {} )", identify, m_PoolName));
    }
    if (identify <= 0)
        return;
    std::shared_ptr<Template> found;
    if (!FindTemplate(identify, found))
        return LogManager::Error(fmt::format("Effect {} isn't in pool( {} )", identify, m_PoolName));
    const LentMany arrived = [reverted = std::move(reverted), preActivated = std::move(preActivated)](
                                 const std::vector<Ref<Transform>>& copies) {
        preActivated(copies);
        for (const Ref<Transform>& copy : copies)
        {
            // Every copy with an `EffectRevert` gets the same action, so the action has to allow
            // for being set on several copies.
            if (copy)
                Activate(copy, reverted);
        }
    };
    if (m_NoCache)
        found->Instantiates(count, arrived);
    else
        found->Borrows(count, arrived);
}

// Unlike `LendByName`, this does not instantiate an unknown name directly; it logs an error and
// lends nothing.
void EffectPool::LendManyByName(std::string_view name, int count, std::optional<Action<>> reverted,
                                LentMany preActivated)
{
    if (name.empty())
        return LogManager::Error(fmt::format("Effect null name isn't in pool( {} )", m_PoolName));
    if (count < 1)
    {
        return LogManager::Error(
            fmt::format("Borrows count of effect {} is less than 1 in pool( {} )", name, m_PoolName));
    }
    std::shared_ptr<Template> found;
    if (!FindTemplate(name, found))
        return LogManager::Error(fmt::format("Effect {} isn't in pool( {} )", name, m_PoolName));
    LendMany(found->ID(), count, std::move(reverted), std::move(preActivated));
}

// The action is passed on even if it is empty. The overloads without it pass no value, and
// `Activate` then leaves the copy's `EffectRevert` untouched.
void EffectPool::Borrow(int identify, Action<> reverted, Lent preActivated)
{
    Lend(identify, std::move(reverted), std::move(preActivated));
}

void EffectPool::Borrow(std::string_view name, Action<> reverted, Lent preActivated)
{
    LendByName(name, std::move(reverted), std::move(preActivated));
}

void EffectPool::Borrow(int identify, Lent preActivated)
{
    Lend(identify, std::nullopt, std::move(preActivated));
}

void EffectPool::Borrow(std::string_view name, Lent preActivated)
{
    LendByName(name, std::nullopt, std::move(preActivated));
}

void EffectPool::Borrows(int identify, int count, Action<> reverted, LentMany preActivated)
{
    LendMany(identify, count, std::move(reverted), std::move(preActivated));
}

void EffectPool::Borrows(std::string_view name, int count, Action<> reverted, LentMany preActivated)
{
    LendManyByName(name, count, std::move(reverted), std::move(preActivated));
}

void EffectPool::Borrows(int identify, int count, LentMany preActivated)
{
    LendMany(identify, count, std::nullopt, std::move(preActivated));
}

void EffectPool::Borrows(std::string_view name, int count, LentMany preActivated)
{
    LendManyByName(name, count, std::nullopt, std::move(preActivated));
}

void EffectPool::Revert(Ref<Transform> effect)
{
    if (!effect)
        return;
    effect->Owner().BroadcastMessage(mc_OnRevert);
    // The listeners of the message may have destroyed the copy.
    if (!effect)
        return;
    const Ref<EffectIdentify> identify = effect->Owner().GetComponent<EffectIdentify>();
    std::shared_ptr<Template> found;
    if (m_NoCache || !identify || !FindTemplate(identify->id, found))
        return DestroyNow(&effect->Owner());
    found->Revert(effect);
}

// Has an effect only on a `ByLoad` template, since `ManualLoad` ignores the other modes. The asset
// is kept only if the template is initialized when it arrives.
void EffectPool::LoadEffect(const LoadParameter& parameter)
{
    std::shared_ptr<Template> found;
    if (!m_NoCache && parameter.identify > 0 && FindTemplate(parameter.identify, found))
        found->ManualLoad(parameter.count);
}

void EffectPool::LoadEffects(std::span<const LoadParameter> parameters)
{
    for (const LoadParameter& parameter : parameters)
        LoadEffect(parameter);
}

// Destroys the lent copies of a `ByLoad` effect together with the free ones, then releases its
// asset.
void EffectPool::UnloadEffect(int identify)
{
    std::shared_ptr<Template> found;
    if (!m_NoCache && identify > 0 && FindTemplate(identify, found))
        found->ManualUnload();
}

void EffectPool::UnloadEffects(std::span<const int> identifies)
{
    for (const int identify : identifies)
        UnloadEffect(identify);
}

} // namespace Orvane
