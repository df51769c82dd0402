#pragma once

#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/System.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/targets/TargetComponents.h"

#include <span>

namespace Orvane
{

/// Makes entities targets and finders, and keeps the world-wide target point. Main thread only. Each birth
/// records into the caller's command buffer or applies at once through the entity manager, with the same
/// effect.
class TargetManager final
{
public:
    TargetManager() = delete;

    /// An empty buffer of further targets, then a target component with nothing in it.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity);
    static void BornTag(Engine::EntityWriterRef writer, Engine::Entity entity);
    static void BornLayer(Engine::EntityWriterRef writer, Engine::Entity entity, TargetLayer layers);

    /// A range finder of radius `findDist`, which waits until its find tag is switched on.
    static void BornFind(Engine::EntityWriterRef writer, Engine::Entity entity, float findDist);

    /// Empties the buffer of further targets at once.
    static void Reset(Engine::Entity entity);

    /// Kept here also while no world runs, and copied into the world's singleton when one does.
    static void AdjustTargetPoint(TargetState state, Engine::Entity target, const Engine::Vector3& point);
    static TargetPointComponent TargetPoint() { return ms_TargetPoint; }

private:
    static inline TargetPointComponent ms_TargetPoint{};
};

class TargetUtils final
{
public:
    TargetUtils() = delete;

    /// The union of the layers; none for an empty list.
    static TargetLayer ConvertLayer(std::span<const TargetLayer> layers);
    static TargetLayer ConvertLayer(std::span<const int> layers);
};

/// The way by which the target point reaches the world singleton; it does nothing per frame.
class TargetManageSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    /// Copies the point into the singleton and returns its entity; null when there is none.
    Engine::Entity AdjustTargetPoint(const TargetPointComponent& targetPoint);

private:
    Engine::Query<const TargetPointComponent> m_Query{*this, Engine::Required};
};

} // namespace Orvane
