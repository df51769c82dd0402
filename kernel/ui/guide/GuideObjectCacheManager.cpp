/*
 * Keeps one instantiated overlay per prefab name and hands it to callers through a callback.
 * `Guide` answers at once from the cache or loads asynchronously, stores the result and then
 * answers; `GuideInfo::Show` uses it to fill and start the overlay's guide element. `Clear`
 * destroys what is stored and then reports the end of the current guide.
 */
#include "kernel/ui/guide/GuideObjectCacheManager.h"

#include "engine/base/Immortal.h"
#include "engine/base/OrderedMap.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/extensions/SceneObjectExtension.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/ui/guide/GuideElement.h"
#include "kernel/ui/guide/GuideInfoManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

using Cache = OrderedMap<std::string, Ref<SceneObject>>;

Cache& Overlays()
{
    return Immortal<Cache>();
}

} // namespace

void GuideObjectCacheManager::Initialize()
{
    Overlays().clear();
}

Ref<SceneObject> GuideObjectCacheManager::Find(const std::string& prefab)
{
    const Ref<SceneObject>* stored = Overlays().TryGet(prefab);
    return stored ? *stored : nullptr;
}

void GuideObjectCacheManager::Guide(const std::string& prefab, Action<Ref<SceneObject>> show)
{
    if (prefab.empty() || !show)
        return;
    // A cached overlay is shown before this call returns; a loaded one is shown later, and after a
    // failed load `show` is not called.
    if (const Ref<SceneObject> stored = Find(prefab))
        return show(stored);

    // The cache key stays without the suffix: "a/b" is stored as "a/b" but loaded from
    // "a/b.prefab".
    const std::string address = prefab + ".prefab";
    AddressManager::InstantiateAsync(
        address, [prefab, address, show = std::move(show)](Ref<SceneObject> overlay) {
            if (!overlay)
                return LogManager::Error("GuideObjectCacheManager instantiate the guide( " + address +
                                         " ) failure!");
            // Of two loads that overlapped, the one that came first keeps its place on the screen.
            if (const Ref<SceneObject> storedMeanwhile = Find(prefab))
            {
                Destroy(overlay);
                return show(storedMeanwhile);
            }
            SceneObjectExtension::TrimCloneNameSuffix(*overlay);
            // Stored before `show` runs, so a nested request for the same prefab finds it.
            Overlays().insert_or_assign(prefab, overlay);
            show(overlay);
        });
}

void GuideObjectCacheManager::Clear()
{
    Cache& cache = Overlays();
    if (cache.empty())
        return;
    // Iterates over a copy, so the loop stays valid even if the cache changes while overlays are
    // destroyed.
    for (const auto& [prefab, overlay] : Cache(cache))
    {
        if (overlay)
            Destroy(overlay);
    }
    cache.clear();
    GuideInfoManager::CurrentGuideEnded();
}

void GuideInfo::Show(bool force) const
{
    if (prefab.empty())
        return;
    // The info is captured by value because the load may finish after this object is gone.
    GuideObjectCacheManager::Guide(prefab, [info = *this, force](Ref<SceneObject> overlay) {
        if (const Ref<GuideElement> element = overlay->GetComponent<GuideElement>())
        {
            element->FillInfo(info);
            element->Initialize(force);
        }
    });
}

} // namespace Orvane
