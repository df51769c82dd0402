/*
 * Writes the components that make an entity a centre, a target or a finder, and switches finders
 * on and off. `WithModeTag` is the one place that maps a mode to its tag type; `Born` and both
 * `Switch` overloads go through it, so adding and switching agree. Switching expects the mode that
 * the entity was born with, since it only enables or disables a tag and does not add one.
 */
#include "game/targets/InspectionManager.h"

namespace Orvane
{

namespace
{

/// Calls `visit` with a value of the mode's finder tag; nothing for a mode without one.
template <class Visit>
void WithModeTag(InspectionMode mode, const Visit& visit)
{
    switch (mode)
    {
    // Only the type of the empty value counts: the visitor's template lambda deduces `Tag` from
    // it.
    case InspectionMode::QuadrantFind:
        visit(QuadrantFindTag{});
        break;
    case InspectionMode::QuadrantMatching:
        visit(QuadrantMatchingTag{});
        break;
    case InspectionMode::TargetUniqueMatching:
        visit(TargetUniqueMatchingTag{});
        break;
    // `HealMatching` ends here, so `Born` gives such a finder its mode component alone and
    // switching it records nothing.
    default:
        break;
    }
}

void Switch(Engine::EntityWriterRef writer, const Engine::Entity& entity, InspectionMode mode, bool on)
{
    WithModeTag(mode, [&]<class Tag>(Tag) { writer.SetEnabled<Tag>(entity, on); });
}

void Switch(const Engine::ParallelCommands& writer, int sortKey, const Engine::Entity& entity,
            InspectionMode mode, bool on)
{
    WithModeTag(mode, [&]<class Tag>(Tag) { writer.SetEnabled<Tag>(sortKey, entity, on); });
}

} // namespace

void InspectionManager::InspectionSrc(Engine::EntityWriterRef writer, const Engine::Entity& entity,
                                      float radius)
{
    writer.Add<InspectionTag>(entity);
    writer.Add(entity, InspectionComponent{radius});
}

void InspectionManager::InspectionDest(Engine::EntityWriterRef writer, const Engine::Entity& entity)
{
    writer.Add(entity, InspectionResultComponent{InspectionResult::Unknown});
    writer.Add<InspectionTargetTag>(entity);
}

void InspectionManager::Born(Engine::EntityWriterRef writer, const Engine::Entity& entity,
                             InspectionMode mode, bool find)
{
    writer.Add(entity, InspectionModeComponent{mode});
    WithModeTag(mode, [&]<class Tag>(Tag) {
        // Added before it is switched, as the switch needs the tag to be on the entity. With
        // `find` false the finder carries its tag switched off until `InspectionOn`.
        writer.Add<Tag>(entity);
        writer.SetEnabled<Tag>(entity, find);
    });
}

void InspectionManager::InspectionOn(Engine::EntityWriterRef writer, const Engine::Entity& entity,
                                     InspectionMode mode)
{
    Switch(writer, entity, mode, true);
}

void InspectionManager::InspectionOff(Engine::EntityWriterRef writer, const Engine::Entity& entity,
                                      InspectionMode mode)
{
    Switch(writer, entity, mode, false);
}

void InspectionManager::InspectionOn(const Engine::ParallelCommands& writer, int entityIndexInQuery,
                                     const Engine::Entity& entity, InspectionMode mode)
{
    Switch(writer, entityIndexInQuery, entity, mode, true);
}

void InspectionManager::InspectionOff(const Engine::ParallelCommands& writer, int entityIndexInQuery,
                                      const Engine::Entity& entity, InspectionMode mode)
{
    Switch(writer, entityIndexInQuery, entity, mode, false);
}

} // namespace Orvane
