#pragma once

#include "engine/scene/Component.h"

namespace Orvane
{

/// Marks every birth point of the map with the grid's hint effect and its row id in red, for checking.
class SceneMapBornDebuger final : public Engine::Component
{
private:
    void OnStart() override;

    ORVANE_TYPE(SceneMapBornDebuger, Engine::Component)
};

} // namespace Orvane
