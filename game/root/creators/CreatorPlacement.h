#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// What the entity creators share: the temporary command buffer of a call or batch and the placement of a
/// group around a point.
namespace CreatorPlacement
{

/// One call's or batch's buffer, released on every path; a failed batch plays nothing back.
class TemporaryCommands
{
public:
    TemporaryCommands() = default;
    TemporaryCommands(const TemporaryCommands&) = delete;
    ~TemporaryCommands() { m_Buffer.Release(); }

    const Engine::CommandBuffer& Buffer() const { return m_Buffer; }
    void Playback(Engine::EntityManager& entities, std::span<Engine::Entity> placeholders = {}) const
    {
        m_Buffer.Playback(entities, placeholders);
    }

private:
    Engine::CommandBuffer m_Buffer;
};

/// Marsaglia's xorshift, seeded per entity so that parallel batches draw the same values.
class XorShift
{
public:
    explicit XorShift(std::uint32_t state) : m_State(state) { Step(); }

    /// In [0, 1).
    float Next();

    /// A unit vector, or zero when the draw is too short to be turned into one.
    Engine::Vector3 Direction();

private:
    void Step();

    std::uint32_t m_State;
};

/// The low 32 bits of the date and time in units of 100 ns since the start of year 1.
std::uint32_t TimeSeed();

/// The generator of the entity or job with this index.
XorShift GeneratorFor(std::uint32_t seed, std::uint32_t index);

/// Entity `index` of `count` evenly on a ring, in radians.
float RingAngle(int index, int count);

float Cos(float angle);
float Sin(float angle);

} // namespace CreatorPlacement

} // namespace Orvane
