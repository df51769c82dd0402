#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/math/Color.h"

#include <cstdint>

namespace Orvane
{

/// The colour of an entity's team, for the debug views.
struct DebugComponent
{
    std::uint32_t encoded = 0; ///< RGBA, red in the lowest byte.
    Engine::Color32 src;
    Engine::Color dest;
};

/// Gives entities their team colour for the debug views.
class DebugManager
{
public:
    struct Parameter
    {
        std::uint8_t influence = 0;
    };

    DebugManager() = delete;

    static void Debug(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter)
    {
        writer.Add(entity, Make(parameter));
    }

    static DebugComponent Make(const Parameter& parameter);
};

} // namespace Orvane
