#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Orvane
{
inline namespace Data
{
struct SceneAreasSOData;
}

/// Streams the areas of a large scene around a followed position: the area that contains it, that area's
/// neighbours and every area whose centre lies within the load distance stay instantiated under the root
/// node; the others are destroyed. Areas are started every frame while they are wanted, so a failed one is
/// tried again in the next frame. Main thread only.
class SceneAreaManager
{
public:
    using LoadProgress = Engine::Action<float>;

    static constexpr std::string_view mc_RootName = "SceneAreaRoot";
    static constexpr float mc_DefaultLoadDistanceSq = 100.0f;

    SceneAreaManager() = delete;

    /// Takes the squared load distance from the common row of the global table.
    static void Initialize();
    static void Exit() { Clear(); }

    /// Starts the wanted areas and destroys those no longer wanted.
    static void Tick();

    /// Wants exactly the areas around the position.
    static void Refresh(const Engine::Vector3& position);

    static void LoadArea(int areaID);
    static void UnloadArea(int areaID);
    static void LoadDefaultArea();

    /// The first row, in table order, whose box holds the position; its faces belong to it.
    static const SceneAreasSOData* GetCurrentArea(const Engine::Vector3& position);
    static bool InAreaRange(const Engine::Vector3& position, const Engine::Vector3& center,
                            const Engine::Vector3& size);
    static void FillDistanceAreas(const Engine::Vector3& position);

    /// Forgets every area and stops the running instantiations, releasing what they have loaded. The
    /// instances of loaded areas are left to their scene.
    static void Clear();

    static void SetRootNode(Engine::Ref<Engine::Transform> root);
    static Engine::Ref<Engine::Transform> RootNode();
    static void GenerateRootNode();

    static void RegisterLoadProgress(LoadProgress progress);
    static void UnregisterLoadProgress(const LoadProgress& progress);
    static void AreaProgress(float progress);

    static float LoadDistanceSq();
    static bool IsWanted(int areaID);
    static bool IsLoaded(int areaID);
    static bool IsLoading(int areaID);
    static Engine::Ref<Engine::SceneObject> LoadedInstance(int areaID);

private:
    static void LoadAreas();
    static void UnloadAreas();
    static Engine::Routine AsyncLoad(int areaID);
};

/// The parent of the area instances: it runs the manager from its creation to its destruction.
class SceneAreaRootNode final : public Engine::Component
{
private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    ORVANE_TYPE(SceneAreaRootNode, Engine::Component)
};

/// Put on the followed object: refreshes the wanted areas whenever the object has moved.
class SceneAreaSynchronizer final : public Engine::Component
{
public:
    /// Moves shorter than this do not count.
    static constexpr float mc_MinMove = 0.001f;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    Engine::Ref<Engine::Transform> m_Transform;
    Engine::Vector3 m_LastPos{0.0f, 0.0f, 0.0f};

    ORVANE_TYPE(SceneAreaSynchronizer, Engine::Component)
};

} // namespace Orvane
