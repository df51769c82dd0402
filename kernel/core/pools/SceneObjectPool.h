#pragma once

#include "engine/scene/SceneObject.h"

#include <deque>
#include <mutex>
#include <span>

namespace Orvane
{

/// Keeps copies of one template, which it loads by address; the copy that has been idle longest goes first.
///
/// A new copy is inactive and under the pool's parent. A reverted one comes back exactly as it was given.
/// Any thread may count and revert; whatever makes or destroys copies belongs on the main thread.
class SceneObjectPool : public Engine::Mortal
{
public:
    /// Starts to load the template, and makes one copy when that has arrived.
    SceneObjectPool(std::string name, Engine::Ref<Engine::Transform> parent);
    ~SceneObjectPool() override;

    /// The idle copies.
    int Count() const;

    /// If a new copy is needed and there is no template yet, it is loaded on the spot. Empty if that fails.
    Engine::Ref<Engine::SceneObject> Borrow();

    /// Throws `std::invalid_argument` for a negative count.
    std::vector<Engine::Ref<Engine::SceneObject>> Borrow(int count);

    /// What is empty or destroyed is ignored.
    void Revert(Engine::Ref<Engine::SceneObject> object);
    void Revert(std::span<const Engine::Ref<Engine::SceneObject>> objects);

    /// Makes `count` more idle copies, now or when the template has arrived.
    void Cache(int count);

    /// Destroys the idle copies. `Clear` also gives the template back; the pool stays usable.
    void ClearPool();
    void Clear();

private:
    void LoadTemplateAsync();
    void TemplateLoaded(Engine::Ref<Engine::SceneObject> loaded);
    void LoadTemplateSync();
    void HoldTemplate(Engine::Ref<Engine::SceneObject> loaded);
    void ReleaseTemplate();
    Engine::Ref<Engine::SceneObject> TakeIdle();
    Engine::Ref<Engine::SceneObject> MakeCopy();

    bool m_Async = false;
    int m_InitCache = 1;
    std::string m_Name;
    Engine::Ref<Engine::Transform> m_Parent;
    Engine::Ref<Engine::SceneObject> m_Object;
    mutable std::mutex m_Locker;
    std::deque<Engine::Ref<Engine::SceneObject>> m_Pool;
};

} // namespace Orvane
