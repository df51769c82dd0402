#pragma once

#include "engine/math/Vector.h"
#include "engine/physics/Colliders.h"
#include "kernel/core/runtime/Singleton.h"
#include "kernel/events/messages/Message.h"
#include "kernel/states/StateSlots.h"
#include "kernel/states/StateTable.h"

#include <string>

namespace Orvane
{

/// A named state of the owners `T`, shared by every `SimpleStateMachine<T>`: it keeps nothing of an owner and
/// reads the owner from each call. An input hook answers whether it handled the input.
template <class T>
class SimpleState
{
public:
    explicit SimpleState(std::string name) : m_Name(std::move(name)) {}
    virtual ~SimpleState() = default;

    const std::string& Name() const { return m_Name; }

    /// Called once the state is registered.
    virtual void Initialize() {}

    /// Called when the factory is cleared.
    virtual void Release() {}

    virtual void Enter(T /*owner*/) {}
    virtual void Exit(T /*owner*/) {}
    virtual void Update(T /*owner*/) {}
    virtual void FixedUpdate(T /*owner*/) {}

    virtual bool CollisionEnter(T /*owner*/, const Engine::Collision& /*collision*/) { return false; }
    virtual bool CollisionExit(T /*owner*/, const Engine::Collision& /*collision*/) { return false; }
    virtual bool TriggerEnter(T /*owner*/, Engine::Collider& /*collider*/) { return false; }
    virtual bool TriggerExit(T /*owner*/, Engine::Collider& /*collider*/) { return false; }
    virtual bool ClickDown(T /*owner*/, const Engine::Vector3& /*worldPos*/) { return false; }
    virtual bool ClickDrag(T /*owner*/, const Engine::Vector3& /*worldPos*/) { return false; }
    virtual bool ClickUp(T /*owner*/, const Engine::Vector3& /*worldPos*/) { return false; }
    virtual bool Message(T /*owner*/, const MessageBody& /*message*/) { return false; }

private:
    const std::string m_Name;
};

/// The one registry of the simple states of owners `T`, by name. It logs nothing.
template <class T>
class SimpleStateFactory : public Singleton<SimpleStateFactory<T>>,
                           public StateTable<std::string, SimpleState<T>>
{
public:
    SimpleStateFactory() = default;

    /// Stores and initialises the state; a null state or a taken name is ignored.
    void RegisterState(std::shared_ptr<SimpleState<T>> state)
    {
        if (state && this->Add(state->Name(), state))
            state->Initialize();
    }

    /// Null for a name that is not registered.
    std::shared_ptr<SimpleState<T>> GetState(const std::string& stateName) const
    {
        return this->Find(stateName);
    }

    /// Releases every state in the order of registration, and then forgets them.
    void Clear()
    {
        this->ReleaseAll([](SimpleState<T>& state) { state.Release(); });
    }
};

/// A machine of one owner that hands the owner to every hook. It ticks the global state before the current
/// one, and routes input the other way round: to the current state, and to the global one only when the
/// current one does not handle it. A revert swaps the last two states. Nothing is logged.
template <class T>
class SimpleStateMachine : public GlobalStateSlots<SimpleState<T>>
{
public:
    using StateType = SimpleState<T>;
    using Factory = SimpleStateFactory<T>;

    SimpleStateMachine() = default;
    explicit SimpleStateMachine(T owner) : m_Owner(std::move(owner)) {}

    /// Later hooks receive `owner`; the states are not told.
    void Affiliation(T owner) { m_Owner = std::move(owner); }

    /// "Null" without a current state.
    std::string GetCurrentStateName() const { return this->m_Current ? this->m_Current->Name() : "Null"; }

    bool IsCurrentState(std::string_view stateName) const
    {
        return this->m_Current && this->m_Current->Name() == stateName;
    }

    /// Nothing for an empty, current or unregistered name.
    void ChangeState(const std::string& stateName)
    {
        if (stateName.empty() || IsCurrentState(stateName))
            return;
        if (std::shared_ptr<StateType> state = Factory::Instance().GetState(stateName))
            Change(std::move(state));
    }

    /// Changes back to the previous state, which the state left then replaces.
    void RevertState()
    {
        if (this->m_Previous && !IsCurrentState(this->m_Previous->Name()))
            Change(this->m_Previous);
    }

    void Update()
    {
        this->TickAll([this](StateType& state) { state.Update(m_Owner); });
    }

    void FixedUpdate()
    {
        this->TickAll([this](StateType& state) { state.FixedUpdate(m_Owner); });
    }

    bool CollisionEnter(const Engine::Collision& collision)
    {
        return Route(&StateType::CollisionEnter, collision);
    }
    bool CollisionExit(const Engine::Collision& collision)
    {
        return Route(&StateType::CollisionExit, collision);
    }
    bool TriggerEnter(Engine::Collider& collider) { return Route(&StateType::TriggerEnter, collider); }
    bool TriggerExit(Engine::Collider& collider) { return Route(&StateType::TriggerExit, collider); }
    bool ClickDown(const Engine::Vector3& worldPos) { return Route(&StateType::ClickDown, worldPos); }
    bool ClickDrag(const Engine::Vector3& worldPos) { return Route(&StateType::ClickDrag, worldPos); }
    bool ClickUp(const Engine::Vector3& worldPos) { return Route(&StateType::ClickUp, worldPos); }
    bool HandleMessage(const MessageBody& message) { return Route(&StateType::Message, message); }

private:
    void Change(std::shared_ptr<StateType> state)
    {
        this->Switch(
            std::move(state), [this](StateType& left) { left.Exit(m_Owner); },
            [this](StateType& entered) { entered.Enter(m_Owner); });
    }

    template <class Input>
    bool Route(bool (StateType::*hook)(T, Input&), Input& input)
    {
        if (const std::shared_ptr<StateType> current = this->m_Current;
            current && ((*current).*hook)(m_Owner, input))
            return true;
        const std::shared_ptr<StateType> global = this->m_Global;
        return global && ((*global).*hook)(m_Owner, input);
    }

    T m_Owner{};
};

} // namespace Orvane
