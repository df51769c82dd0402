#pragma once

#include "engine/scene/SceneObject.h"
#include "kernel/Kernel.h"

#include <deque>
#include <mutex>
#include <span>

namespace Orvane
{

/// Keeps copies of one template, which it loads by address; the copy that has been idle longest goes first.
///
/// A new copy is inactive and under the pool's parent. A reverted one comes back exactly as it was given.
/// Any thread may count and revert; whatever makes or destroys copies belongs on the main thread.
class SceneObjectPool : public Mortal
{
public:
    /// Starts to load the template, and makes one copy when that has arrived.
    SceneObjectPool(std::string name, Ref<Transform> parent);
    ~SceneObjectPool() override;

    /// The idle copies.
    int Count() const;

    /// If a new copy is needed and there is no template yet, it is loaded on the spot. Empty if that fails.
    Ref<SceneObject> Borrow();

    /// Throws `std::invalid_argument` for a negative count.
    std::vector<Ref<SceneObject>> Borrow(int count);

    /// What is empty or destroyed is ignored.
    void Revert(Ref<SceneObject> object);
    void Revert(std::span<const Ref<SceneObject>> objects);

    /// Makes `count` more idle copies, now or when the template has arrived.
    void Cache(int count);

    /// Destroys the idle copies. `Clear` also gives the template back; the pool stays usable.
    void ClearPool();
    void Clear();

private:
    void LoadTemplateAsync();
    void TemplateLoaded(Ref<SceneObject> loaded);
    void LoadTemplateSync();
    void HoldTemplate(Ref<SceneObject> loaded);
    void ReleaseTemplate();
    Ref<SceneObject> TakeIdle();
    Ref<SceneObject> MakeCopy();

    bool m_Async = false;
    int m_InitCache = 1;
    std::string m_Name;
    Ref<Transform> m_Parent;
    Ref<SceneObject> m_Object;
    mutable std::mutex m_Locker;
    std::deque<Ref<SceneObject>> m_Pool;
};

} // namespace Orvane
