#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "game/draw/render/Entity2DTypes.h"
#include "game/ground/HealthBarComponents.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Orvane
{

/// Makes mesh bars: entities drawn by the entity mesh renderer with a quad of their type's size and a
/// material of the 2D material table, whose fill and visibility the shader takes from the bar's
/// `HPropertyHealthComponent` ("_Health") and `HPropertyShowComponent` ("_Show"). A bar made for an owner is
/// its child, so it moves and scales with it. Main thread only; the world changes at once.
class HealthBarEntityCreator
{
public:
    using BarType = Orvane::BarType;

    struct InitParameter
    {
        int playerMatID = 0;
        int generalMatID = 0;
        int eliteMatID = 0;
        Entity2DKey playerKey;
        Entity2DKey generalKey;
        Entity2DKey eliteKey;
    };

    /// A registered bar type.
    struct BarParameter
    {
        int meshIndex = 0;
        int materialID = 0;
        Entity2DKey key;
        /// Centred on the origin, half the key's size.
        Engine::Bounds bound;
    };

    /// One bar.
    struct Parameter
    {
        BarType barType = BarType::Player;
        /// From the owner, in its local space.
        Engine::Vector3 position{0.0f};
    };

    HealthBarEntityCreator() = delete;

    /// Registers the three types, `Player`, `General` and `Elite`; a type that is registered already keeps
    /// its first registration, with an error logged.
    static void Initialize(const InitParameter& parameter);

    /// Forgets the types and their meshes; bars made earlier keep theirs.
    static void Exit();

    /// A bar of the type, full and hidden until the health bar systems first write it. It stays empty when
    /// the type is not registered or its material is missing.
    static Engine::Entity CreateHealthBarEntity(const Parameter& parameter);

    /// The same as a child of `parent`, which is marked with `HealthUITag`, also when the bar stays empty.
    static Engine::Entity AddHealthBarEntity(Engine::Entity parent, const Parameter& parameter);

    static const BarParameter* FindParameter(BarType barType);
    static std::span<const Engine::Ref<Engine::Mesh>> Meshes();

private:
    static void AddParameter(BarType barType, int materialID, const Entity2DKey& key);
    static void AddData(Engine::Entity entity, const Parameter& parameter);
};

} // namespace Orvane
