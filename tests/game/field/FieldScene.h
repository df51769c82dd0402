#pragma once

#include "engine/ecs/EntityManager.h"
#include "engine/math/Random.h"

#include <cstdint>
#include <span>

namespace Orvane::Tests
{

/// A fixed play field that runs the same way every time: units born through the managers' public `Born`
/// operations, and fed, frame by frame, with what the server and the player would send. Its systems come from
/// the parts in `FieldScene.cpp`, one line each.
class FieldScene
{
public:
    static constexpr int mc_Units = 512;
    static constexpr int mc_Frames = 600;
    static constexpr double mc_Step = 1.0 / 60.0;

    /// What one system of the field adds: its share of the world, of each unit, and of each frame's input.
    /// Every draw comes from the generator it is given, so that a part never changes the draws of another.
    struct Part
    {
        const char* name;
        void (*prepare)(Engine::EntityManager& entities);
        void (*born)(Engine::EntityManager& entities, Engine::Entity unit, std::uint32_t uniqueID,
                     Engine::Xorshift& random);
        void (*feed)(Engine::EntityManager& entities, int frame, Engine::Xorshift& random);
    };

    static std::span<const Part> Parts();

    /// Makes the battle world and the units; the world of `EntityWorldManager` must be initialised.
    FieldScene();

    /// Hands the frame's input to the parts; the caller then steps the main loop.
    void Feed(int frame) const;
};

} // namespace Orvane::Tests
