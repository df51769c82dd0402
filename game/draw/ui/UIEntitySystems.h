#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/draw/ui/UIEntityComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// Asks for a refresh of each entity's view every `interval` seconds, with the entity's world position, in
/// the mailbox of the static entity. Nothing is asked in a step whose time step is not above 0.
class UIEntitySystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// Whether a refresh is due; the timer restarts at 0 when it is.
    struct CheckJob
    {
        float deltaTime = 0.0f;

        bool Run(UIEntityComponent& timer) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<const UniqueIDComponent, const Engine::LocalToWorld, UIEntityComponent,
                  Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
    Engine::Query<UIEntityBufElement> m_MailboxQuery{*this, Engine::Required};
};

/// Hands the queued refreshes to the views, in order. Waits while the world is paused.
class UIUpdateSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    UIUpdateSystem();

private:
    void OnUpdate() override;

    Engine::Query<StaticParamComponent> m_ParamQuery{*this, Engine::Required};
    Engine::Query<UIEntityBufElement> m_MailboxQuery{*this, Engine::Required};
};

/// Destroys the views whose removal is queued.
class UIRemoveSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<UIRemoveBufElement> m_MailboxQuery{*this, Engine::Required};
};

/// Queues the removal of the views of entities that are gone, for the next frame, and lets their shells go.
class UIEntityCleanupSystem final : public Engine::System
{
public:
    using UpdateInGroup = CleanupSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<const UIEntityCleanupComponent, Engine::Absent<BaseTag, UIEntityComponent>> m_Query{
        *this, Engine::Required};
    Engine::Query<UIRemoveBufElement> m_MailboxQuery{*this};
};

/// Makes and destroys plain test entities at once, while the world is initialised.
class TestManager
{
public:
    /// A game entity at `position`, drawn with the mesh of `drawID` when that is above 0, and an obstacle
    /// for flocks. Null while the world is not initialised.
    static Engine::Entity CreateEntity(const Engine::Vector3& position, std::int32_t drawID);
    static void DestroyEntity(Engine::Entity entity);
};

/// Keeps no state; its operations do nothing.
class NetworkMessageManager
{
public:
    static void Initialize() {}
    static void Exit() {}
};

} // namespace Orvane
