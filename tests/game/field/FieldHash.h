#pragma once

#include "engine/ecs/EntityManager.h"

#include <cstdint>
#include <string>

namespace Orvane::Tests
{

/// The state of the field in one number: position, rotation and health of every unit, in the order of
/// their unique ids.
///
/// Floats enter by their bit patterns. So -0.0 and 0.0 differ, as they do on a client that divides by them,
/// and a NaN is no value to agree on: it is reported in `fault` (the first one, with its unit), and hashes
/// as the one pattern 0x7FC00000 so that the hash itself stays comparable.
struct FieldHash
{
    std::uint64_t value = 0;
    std::string fault;

    static FieldHash Of(Engine::EntityManager& entities);

    /// Folds the hash of a frame into that of the frames before it.
    static std::uint64_t Combine(std::uint64_t hash, std::uint64_t frame);
};

} // namespace Orvane::Tests
