#include "kernel/core/pools/SceneObjectPool.h"

#include "kernel/core/io/AssetLoads.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

SceneObjectPool::SceneObjectPool(std::string name, Ref<Transform> parent)
    : m_Name(std::move(name)), m_Parent(parent)
{
    if (m_Name.empty())
        LogManager::Error("SceneObjectPool object name is null!");
    else
        LoadTemplateAsync();
}

SceneObjectPool::~SceneObjectPool()
{
    Clear();
}

int SceneObjectPool::Count() const
{
    const std::lock_guard guard(m_Locker);
    return static_cast<int>(m_Pool.size());
}

Ref<SceneObject> SceneObjectPool::Borrow()
{
    const Ref<SceneObject> idle = TakeIdle();
    return idle ? idle : MakeCopy();
}

std::vector<Ref<SceneObject>> SceneObjectPool::Borrow(int count)
{
    if (count < 0)
        throw std::invalid_argument("A pool cannot lend a negative number of objects.");
    std::vector<Ref<SceneObject>> objects(static_cast<std::size_t>(count));
    std::ranges::generate(objects, [this] { return Borrow(); });
    return objects;
}

void SceneObjectPool::Revert(Ref<SceneObject> object)
{
    const std::lock_guard guard(m_Locker);
    if (object)
        m_Pool.push_back(object);
}

void SceneObjectPool::Revert(std::span<const Ref<SceneObject>> objects)
{
    for (const Ref<SceneObject>& object : objects)
        Revert(object);
}

void SceneObjectPool::Cache(int count)
{
    if (m_Async)
    {
        m_InitCache += std::max(count, 0);
        return;
    }
    for (; count > 0; --count)
        Revert(MakeCopy());
}

void SceneObjectPool::ClearPool()
{
    while (const Ref<SceneObject> idle = TakeIdle())
        Destroy(idle);
}

void SceneObjectPool::Clear()
{
    ClearPool();
    ReleaseTemplate();
}

void SceneObjectPool::LoadTemplateAsync()
{
    m_Async = true;
    const Ref<SceneObjectPool> pool = this;
    AssetLoads::LoadAssetAsync<SceneObject>(
        m_Name, [pool](Ref<SceneObject> loaded, const AssetHandle<SceneObject>& handle) {
            if (pool)
                pool->TemplateLoaded(loaded);
            if (!pool || !loaded)
                handle.Release();
        });
}

void SceneObjectPool::TemplateLoaded(Ref<SceneObject> loaded)
{
    m_Async = false;
    if (!loaded)
        return LogManager::FormatError("Async loading pool object( {0} ) failure!", m_Name);
    HoldTemplate(loaded);
    Cache(std::exchange(m_InitCache, 0));
}

void SceneObjectPool::LoadTemplateSync()
{
    AssetHandle<SceneObject> handle;
    if (const Ref<SceneObject> loaded = AssetLoads::LoadAssetSync<SceneObject>(m_Name, handle))
        return HoldTemplate(loaded);
    LogManager::FormatError("Sync loading pool object( {0} ) failure!", m_Name);
    handle.Release();
}

void SceneObjectPool::HoldTemplate(Ref<SceneObject> loaded)
{
    // When both loads deliver, the pool keeps one reference.
    ReleaseTemplate();
    m_Object = loaded;
    m_Object->SetActive(false);
}

void SceneObjectPool::ReleaseTemplate()
{
    if (const Ref<SceneObject> held = std::exchange(m_Object, nullptr))
        Addresses::Release(held);
}

Ref<SceneObject> SceneObjectPool::TakeIdle()
{
    const std::lock_guard guard(m_Locker);
    Ref<SceneObject> idle;
    // An idle copy dies with the scene that it lies in.
    for (; !idle && !m_Pool.empty(); m_Pool.pop_front())
        idle = m_Pool.front();
    return idle;
}

Ref<SceneObject> SceneObjectPool::MakeCopy()
{
    if (!m_Object && !m_Name.empty())
        LoadTemplateSync();
    const Ref<SceneObject> copy = m_Object ? Instantiate(m_Object, m_Parent) : nullptr;
    if (copy)
        copy->SetActive(false);
    return copy;
}

} // namespace Orvane
