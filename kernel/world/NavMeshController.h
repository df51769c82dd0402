#pragma once

#include "engine/navigation/Navigation.h"
#include "kernel/core/runtime/SingletonBehaviour.h"

#include <vector>

namespace Orvane
{

/// Keeps the navigation data of each scene and makes the current scene's the active one. The data are set on
/// the component, read once when it is created and forgotten when it is destroyed; the active data stay.
class NavMeshController final : public SingletonBehaviour<NavMeshController>
{
public:
    struct Data
    {
        int sceneID = -1;
        Engine::Ref<Engine::NavMeshData> data;

        ORVANE_TYPE(Data, void, sceneID, data)
    };

    std::vector<Data> m_NavMeshs;

    /// For a scene above 0 with data: replaces the active data by that scene's. Otherwise nothing.
    static void AddData(int sceneID);

    /// Takes the active data out of the navigation system.
    static void Remove();

    static bool HasData(int sceneID);
    static const Engine::NavMeshDataInstance& Handle();

protected:
    void InitInstance() override;
    void OnDestroy() override;

    ORVANE_TYPE(NavMeshController, SingletonBehaviour<NavMeshController>, m_NavMeshs)
};

} // namespace Orvane
