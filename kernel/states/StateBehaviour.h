#pragma once

#include "engine/scene/Component.h"

namespace Orvane
{

/// A state that lives on a scene component; its owner calls it.
class IState
{
public:
    virtual ~IState() = default;

    virtual void Initialize() = 0;
    virtual void Release() = 0;
    virtual void Enter() = 0;
    virtual void Exit() = 0;
    virtual void Tick() = 0;
    virtual void FixedTick() = 0;
};

/// A component that some owner `T`, a handle such as `Ref<Hero>`, uses as a state. It initialises when the
/// component is created and releases, and forgets its owner, when it is destroyed; nothing else calls it.
/// Whoever overrides `OnCreate` or `OnDestroy` calls the base.
template <class T>
class StateBehaviour : public Engine::Component, public IState
{
public:
    /// Replaces any earlier owner.
    void Attach(T owner) { m_Owner = std::move(owner); }

    /// Only the current owner can detach itself.
    void Detach(const T& owner)
    {
        if (owner == m_Owner)
            m_Owner = T{};
    }

    void Initialize() override {}
    void Release() override {}
    void Enter() override {}
    void Exit() override {}
    void Tick() override {}
    void FixedTick() override {}

protected:
    StateBehaviour() = default;

    void OnCreate() override { Initialize(); }

    void OnDestroy() override
    {
        Release();
        m_Owner = T{};
    }

    T m_Owner{};

    ORVANE_TYPE(StateBehaviour, Engine::Component)
};

} // namespace Orvane
