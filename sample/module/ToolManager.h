#pragma once

#include "engine/base/Type.h"
#include "engine/ecs/Entity.h"
#include "engine/scene/Component.h"

namespace Orvane
{

/// The entry of the tool build's flow: the map editor on the sample's grid. Space makes a building in the
/// middle of the view; dragged with the primary button it snaps from cell to cell, and let go over free cells
/// it is placed. Enter saves the map, and each start loads the saved map again.
class ToolManager
{
public:
    static void Initialize();

    ORVANE_TYPE(ToolManager, void)
    ORVANE_METHODS(Initialize)
};

/// Follows the keys and the held building each frame.
class ToolEditorInput final : public Engine::Component
{
private:
    void OnUpdate() override;
    /// The app ends: the editor is taken down, and a later start begins it anew.
    void OnDestroy() override;

    void Prepare();
    void Follow();

    Engine::Entity m_Preview;
    bool m_Dragging = false;

    ORVANE_TYPE(ToolEditorInput, Engine::Component)
};

} // namespace Orvane
