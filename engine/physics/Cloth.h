#pragma once

#include "engine/scene/Component.h"

#include <optional>
#include <vector>

namespace Orvane::Engine
{

/// A shape on a bone that cloth keeps out of.
class ClothCollider final : public Component
{
    ORVANE_TYPE(ClothCollider, Component)
};

/// Cloth on a skinned part: which colliders it keeps out of, and whether its simulation has been built. This
/// engine does not simulate cloth; the component keeps what its owners set up, so that dressed characters can
/// share their colliders.
class Cloth final : public Component
{
public:
    /// Absent when the cloth collides with nothing; entries may be empty.
    std::optional<std::vector<Ref<ClothCollider>>> colliders;

    bool IsBuilt() const { return m_Built; }
    int Builds() const { return m_Builds; }
    void Initialize() { m_Initialized = true; }
    /// Builds the simulation from the colliders, once initialised.
    void BuildAndRun();

private:
    bool m_Initialized = false;
    bool m_Built = false;
    int m_Builds = 0;

    ORVANE_TYPE(Cloth, Component)
};

} // namespace Orvane::Engine
