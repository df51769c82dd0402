#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// Gives an entity what the instanced drawing needs of it, in one call. Each operation records into a command
/// buffer or changes the entity at once.
class DrawParamManager
{
public:
    struct Parameter
    {
        std::uint8_t animIndex = 0;
        std::uint8_t animSpeed = 0;
        float originTime = 0.0f;
        std::int32_t drawID = 0;
        /// Below 1: no shadow.
        std::int32_t shadowDrawID = 0;
        Engine::Vector3 shadowOffset{0.0f};
        Engine::Vector3 boundSize{0.0f};
    };

    struct AnimParameter
    {
        std::uint8_t animSpeed = 0;
        float originTime = 0.0f;
    };

    DrawParamManager() = delete;

    /// The culling record, the draw id, the animation and, with a shadow id, the shadow.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// A culling box of `scale` on each side.
    static void BornCheck(Engine::EntityWriterRef writer, Engine::Entity entity, float scale);

    /// The first animation, from the shader time `originTime`.
    static void BornAnim(Engine::EntityWriterRef writer, Engine::Entity entity,
                         const AnimParameter& parameter);
};

} // namespace Orvane
