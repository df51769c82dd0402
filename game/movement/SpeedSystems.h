#pragma once

#include "engine/ecs/System.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/movement/SpeedComponents.h"

#include <cstdint>

namespace Orvane
{

/// Draws the base and obstacle values of each entity with `SpeedRangeComponent` once, then removes the range.
class SpeedRangeSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// The frame's seed: elapsed time in 1/10000 s, keeping the low 32 bits so that it never leaves the
    /// range.
    static std::uint32_t Seed(double elapsedSeconds);

private:
    void OnUpdate() override;

    Engine::Query<SpeedComponent, const SpeedRangeComponent, InPlay> m_Query{*this, Engine::Required};
};

/// Turns each speed request into a permanent change or a timed element, and empties the request buffer.
class SpeedAdjustSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    SpeedAdjustSystem();

private:
    void OnUpdate() override;

    Engine::Query<SpeedComponent, SpeedAdjustBufElement, SpeedAccelBufElement, SpeedDecelBufElement,
                  SpeedFixMoveBufElement, SpeedFixTurnBufElement, InPlay>
        m_Query{*this, Engine::Required};
};

/// Ages every timed speed element that still counts.
class SpeedBufferSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    SpeedBufferSystem();

private:
    void OnUpdate() override;

    Engine::Query<SpeedAccelBufElement, SpeedDecelBufElement, SpeedFixMoveBufElement, SpeedFixTurnBufElement,
                  InPlay>
        m_Query{*this, Engine::Required};
};

/// Computes the current move and turn speeds from the record and the timed elements that count.
class SpeedSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<SpeedComponent, const SpeedAccelBufElement, const SpeedDecelBufElement,
                  const SpeedFixMoveBufElement, const SpeedFixTurnBufElement, InPlay>
        m_Query{*this, Engine::Required};
};

/// Removes the timed speed elements whose time has run out, at the end of the frame's logic.
class SpeedBufferClearSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<SpeedAccelBufElement, SpeedDecelBufElement, SpeedFixMoveBufElement, SpeedFixTurnBufElement,
                  InPlay>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
