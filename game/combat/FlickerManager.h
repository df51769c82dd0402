#pragma once

#include "engine/ecs/EntityWriter.h"
#include "game/ground/combat/FlickerComponents.h"

namespace Orvane
{

/// Gives entities the flicker.
class FlickerManager final
{
public:
    struct Parameter
    {
        float prepareTime = 0.0f;
        float backTime = 0.0f;
        float recoverTime = 0.0f;
    };

    /// The hit tag switched off and a flicker that starts shown.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// Sets the flicker anew through the entity access facade, without the hit tag; a hidden entity is first
    /// put back where it stood.
    static void ToolAddData(Engine::Entity entity, const Parameter& parameter);

    /// Takes the flicker away through the facade; a hidden entity is first put back where it stood.
    static void ToolRemoveData(Engine::Entity entity);

    static FlickerComponent Flicker(const Parameter& parameter);

private:
    static void ShowNow(Engine::Entity entity);
};

} // namespace Orvane
