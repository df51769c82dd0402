#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityWriter.h"
#include "game/targets/InspectionComponents.h"

namespace Orvane
{

/// Makes entities inspection centres, inspected targets and finders of an inspection mode, and switches
/// finders on and off. Each operation records into the caller's command buffer or applies at once through
/// the entity manager; `InspectionOn` and `InspectionOff` also record into a parallel writer, for jobs.
class InspectionManager final
{
public:
    InspectionManager() = delete;

    static void InspectionSrc(Engine::EntityWriterRef writer, const Engine::Entity& entity, float radius);

    /// The result reads `Unknown` until inspection has run.
    static void InspectionDest(Engine::EntityWriterRef writer, const Engine::Entity& entity);

    /// The mode, and the mode's finder tag switched as `find`; `HealMatching` has no tag.
    static void Born(Engine::EntityWriterRef writer, const Engine::Entity& entity, InspectionMode mode,
                     bool find);

    /// Switch the tag that `Born` added; nothing for a mode without a tag.
    static void InspectionOn(Engine::EntityWriterRef writer, const Engine::Entity& entity,
                             InspectionMode mode);
    static void InspectionOff(Engine::EntityWriterRef writer, const Engine::Entity& entity,
                              InspectionMode mode);
    static void InspectionOn(const Engine::ParallelCommands& writer, int entityIndexInQuery,
                             const Engine::Entity& entity, InspectionMode mode);
    static void InspectionOff(const Engine::ParallelCommands& writer, int entityIndexInQuery,
                              const Engine::Entity& entity, InspectionMode mode);
};

} // namespace Orvane
