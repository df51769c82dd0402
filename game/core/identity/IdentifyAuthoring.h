#pragma once

#include "engine/ecs/Baker.h"

#include <cstdint>

namespace Orvane
{

/// Gives the entity of an authored object its ids.
class IdentifyAuthoring final : public Engine::Component
{
public:
    /// Below 0: no `TagIDComponent`.
    std::int32_t tagID = -1;
    std::uint32_t uniqueID = 0;
    std::uint32_t verifyID = 0;

private:
    ORVANE_TYPE(IdentifyAuthoring, Engine::Component, tagID, uniqueID, verifyID)
};

/// Makes the authored object a dynamic entity with its unique, verify and player ids.
class IdentifyBaker final : public Engine::Baker<IdentifyAuthoring>
{
    void Bake(const IdentifyAuthoring& authoring) override;

    ORVANE_TYPE(IdentifyBaker, Engine::BakerBase)
};

} // namespace Orvane
