#pragma once

#include "engine/ecs/System.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// Keeps the two per-world id counters of `IDGeneratorComponent` on the static entity. Does no work per
/// frame; `IdentifyManager` calls it. Without the counter component the reads give 0 and the changes do
/// nothing.
class IdentifySystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    void Reset();
    void SetIntNext(std::int32_t origin);
    void SetUIntNext(std::uint32_t origin);
    std::int32_t GetIntNext() const;
    std::uint32_t GetUIntNext() const;

    /// The counter moves on by one, from 2147483647 to -2147483648.
    std::int32_t GenerateIntID();
    std::uint32_t GenerateUIntID();

private:
    void OnCreate() override { Require<IDGeneratorComponent>(); }

    IDGeneratorComponent* Generator() const { return Entities().Singleton<IDGeneratorComponent>(); }
};

} // namespace Orvane
