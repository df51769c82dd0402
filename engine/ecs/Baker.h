#pragma once

#include "engine/ecs/EntityManager.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{

class Scene;
class SceneConversion;

/// What the entity of a scene object needs of its pose. The largest wish among its bakers counts.
enum class TransformUsage
{
    None,
    Renderable, ///< A `LocalToWorld`.
    Dynamic,    ///< A `LocalTransform` too, and as its `Parent` the nearest dynamic entity above it.
};

class BakerBase
{
public:
    virtual ~BakerBase() = default;

    /// Runs every declared baker over the components of the scene's active objects, parents first, and
    /// returns the entities that they asked for. A baker's exception is logged, and the others go on.
    static std::vector<Entity> Convert(const Scene& scene, EntityManager& entities);

    /// While baking: the entity of the object that is being baked. It is made when it is first asked for.
    Entity GetEntity(TransformUsage usage) const;
    EntityManager& Entities() const;

private:
    friend class SceneConversion;

    virtual void Visit(const Component& component) = 0;

    SceneConversion* m_Conversion = nullptr;

    ORVANE_TYPE(BakerBase, void)
};

/// Turns an authoring component into components of an entity when a scene is loaded. A concrete baker is
/// found through its `ORVANE_TYPE(LanternBaker, BakerBase)`.
template <std::derived_from<Component> Authoring>
class Baker : public BakerBase
{
protected:
    virtual void Bake(const Authoring& authoring) = 0;

private:
    void Visit(const Component& component) final
    {
        if (const auto* const authoring = dynamic_cast<const Authoring*>(&component))
            Bake(*authoring);
    }
};

} // namespace Orvane::Engine
