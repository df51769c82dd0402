#pragma once

#include "engine/ecs/System.h"
#include "game/ground/DieTag.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/movement/SpeedComponents.h"
#include "kernel/Kernel.h"

#include <cstdint>

namespace Orvane
{

/// Draws the base and obstacle values of each entity with `SpeedRangeComponent` once, then removes the range.
class SpeedRangeSystem final : public System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// The frame's seed: elapsed time in 1/10000 s, keeping the low 32 bits so that it never leaves the
    /// range.
    static std::uint32_t Seed(double elapsedSeconds);

private:
    void OnUpdate() override;

    Query<SpeedComponent, const SpeedRangeComponent, Without<RemoveTag, DieTag>> m_Query{*this, Required};
};

/// Turns each speed request into a permanent change or a timed element, and empties the request buffer.
class SpeedAdjustSystem final : public System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    SpeedAdjustSystem();

private:
    void OnUpdate() override;

    Query<SpeedComponent, SpeedAdjustBufElement, SpeedAccelBufElement, SpeedDecelBufElement,
          SpeedFixMoveBufElement, SpeedFixTurnBufElement, Without<RemoveTag, DieTag>>
        m_Query{*this, Required};
};

/// Ages every timed speed element that still counts.
class SpeedBufferSystem final : public System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    SpeedBufferSystem();

private:
    void OnUpdate() override;

    Query<SpeedAccelBufElement, SpeedDecelBufElement, SpeedFixMoveBufElement, SpeedFixTurnBufElement,
          Without<RemoveTag, DieTag>>
        m_Query{*this, Required};
};

/// Computes the current move and turn speeds from the record and the timed elements that count.
class SpeedSystem final : public System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Query<SpeedComponent, const SpeedAccelBufElement, const SpeedDecelBufElement,
          const SpeedFixMoveBufElement, const SpeedFixTurnBufElement, Without<RemoveTag, DieTag>>
        m_Query{*this, Required};
};

/// Removes the timed speed elements whose time has run out, at the end of the frame's logic.
class SpeedBufferClearSystem final : public System
{
public:
    using UpdateInGroup = LastSystemGroup;

private:
    void OnUpdate() override;

    Query<SpeedAccelBufElement, SpeedDecelBufElement, SpeedFixMoveBufElement, SpeedFixTurnBufElement,
          Without<RemoveTag, DieTag>>
        m_Query{*this, Required};
};

} // namespace Orvane
