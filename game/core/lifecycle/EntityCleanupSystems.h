#pragma once

#include "engine/ecs/System.h"
#include "game/core/lifecycle/CleanupPairs.h"
#include "game/ground/SystemGroups.h"

#include <memory>
#include <vector>

namespace Orvane
{

/// Gives each entity that holds data of a registered cleanup pair the cleanup component that keeps it until
/// the entity is gone, at the end of the simulation. An entity whose `RemoveTag` is on gets none.
class EntityAddCleanupSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

private:
    void OnCreate() override;
    void OnUpdate() override;

    std::vector<std::unique_ptr<CleanupJob>> m_Jobs;
};

/// Frees what the cleanup components of destroyed entities hold, and removes those components at the start
/// of the next presentation phase, which lets the shells go.
class EntityDataCleanupSystem final : public Engine::System
{
public:
    using UpdateInGroup = CleanupSystemGroup;

private:
    void OnCreate() override;
    void OnUpdate() override;

    std::vector<std::unique_ptr<CleanupJob>> m_Jobs;
};

} // namespace Orvane
