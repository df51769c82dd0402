#pragma once

#include "engine/ecs/Baker.h"
#include "engine/ecs/System.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// For a while after an entity first shows up, it carries `addTypes` and lacks `removeTypes`; then both
/// changes are undone and this component goes.
struct TagEmendationComponent
{
    bool once = false;
    /// On the real-time clock, in seconds since start-up.
    float emendationTime = 0.0f;
    Engine::ComponentTypes addTypes;
    Engine::ComponentTypes removeTypes;
};

/// Authors a timed change of an object's entity: nothing when `duration` is not above 0. The two sets name
/// component types in full, as `ComponentType::Find` takes them ("Orvane.HiddenTag"); a name that no
/// component type has is reported when the scene is baked and left out.
class TagEmendationAuthoring final : public Engine::Component
{
public:
    float duration = 0.0f;
    std::vector<std::string> addTypes;
    std::vector<std::string> removeTypes;

private:
    ORVANE_TYPE(TagEmendationAuthoring, Engine::Component, duration, addTypes, removeTypes)
};

class TagEmendationBaker final : public Engine::Baker<TagEmendationAuthoring>
{
    void Bake(const TagEmendationAuthoring& authoring) override;

    ORVANE_TYPE(TagEmendationBaker, Engine::BakerBase)
};

/// Gives the baked entity of each `Authoring` a default `Tag`.
template <std::derived_from<Engine::Component> Authoring, class Tag>
class TagBaker : public Engine::Baker<Authoring>
{
protected:
    void Bake(const Authoring& /*authoring*/) override
    {
        Engine::BakerBase::Entities().Add(Engine::BakerBase::GetEntity(Engine::TransformUsage::Dynamic),
                                          Tag{});
    }
};

/// Applies the timed changes at the start of the simulation: the first update that meets an entity makes
/// them, the first one at or past its time undoes them. The game-logic module creates it.
class TagEmendationSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    struct EmendationJob
    {
        float realTime = 0.0f;

        void Run(Engine::Entity entity, int sortKey, TagEmendationComponent& emendation,
                 const Engine::ParallelCommands& parallelCmd) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<TagEmendationComponent, Engine::Without<RemoveTag>> m_Query{*this, Engine::Required};
};

} // namespace Orvane
