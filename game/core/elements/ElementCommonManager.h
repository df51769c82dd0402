#pragma once

#include "engine/ecs/Entity.h"
#include "engine/scene/SceneObject.h"
#include "kernel/states/InstanceStateMachine.h"
#include "kernel/states/StateArgs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvane
{

class IdentifyStorer;

/// What an element of the registry stands for.
enum class InstanceMode : std::int32_t
{
    Entity = 0,
    Link = 1,
    GameObject = 2,
};

/// The registry that turns a unique id into its entity, its scene object or the link of both. Every element
/// carries a machine of named states; a state change for an id that is not registered yet waits for it.
///
/// Registration, removal and `Clear` may come from any thread; the lookups, the state operations and the
/// destruction of scene objects belong to the main thread.
class ElementCommonManager
{
public:
    class Element;
    using ElementMachine = InstanceStateMachine<Element*>;
    using ElementState = InstanceState<Element*>;

    /// One registered thing. The registry owns it; a reference stays a valid object after its removal.
    class Element
    {
    public:
        Element(std::uint32_t uniqueID, Engine::Ref<Engine::SceneObject> obj);
        Element(std::uint32_t uniqueID, Engine::Entity entity);
        Element(std::uint32_t uniqueID, Engine::Entity entity, Engine::Ref<Engine::SceneObject> obj);

        Element(const Element&) = delete;
        Element& operator=(const Element&) = delete;

        std::uint32_t GetUniqueID() const { return m_UniqueID; }
        /// The slot of the entity without its version; -1 for a scene object alone.
        std::int32_t GetEntityIndex() const { return m_EntityIndex; }
        InstanceMode GetMode() const { return m_Mode; }
        Engine::Entity GetEntity() const { return m_Entity; }
        const Engine::Ref<Engine::SceneObject>& GetObj() const { return m_Obj; }
        const Engine::Ref<IdentifyStorer>& GetData() const { return m_Data; }
        ElementMachine& GetMachine() { return *m_Machine; }

        bool IsEntity() const { return m_Mode == InstanceMode::Entity; }
        bool IsLink() const { return m_Mode == InstanceMode::Link; }
        bool IsGameObject() const { return m_Mode == InstanceMode::GameObject; }

        /// The entity index, "Link_<index>_<object name>" or the object name; a destroyed object's name is
        /// empty.
        std::string Name() const;

        /// 0 without a live storer.
        std::uint32_t GetDataVerifyID() const;
        void DataVerifyID(std::uint32_t verifyID);
        void DataSignature(std::int32_t tag = -1, std::uint32_t verifyID = 0);

        void DestroyGameObject();
        void DetachEntity() { m_Entity = {}; }

        void ChangeState(const std::string& stateName, StateArgs args = {});
        void RevertState();
        bool IsCurrentState(std::string_view stateName) const;

    private:
        void FindStorer();

        std::uint32_t m_UniqueID = 0;
        std::int32_t m_EntityIndex = -1;
        InstanceMode m_Mode = InstanceMode::Entity;
        Engine::Entity m_Entity;
        Engine::Ref<Engine::SceneObject> m_Obj;
        Engine::Ref<IdentifyStorer> m_Data;
        std::unique_ptr<ElementMachine> m_Machine;
    };

    /// A state change that waits for its id.
    struct StateElement
    {
        std::string state;
        std::vector<Engine::Value> args;
    };

    ElementCommonManager() = delete;

    /// Hears "StateEvent.ChangeElementState" and "StateEvent.RevertElementState".
    static void Initialize();
    static void Exit();

    /// Forgets every element and pending state, and destroys the live scene objects of the elements.
    static void Clear();

    /// These return the element registered for the id, which is the earlier one when the id was taken, or
    /// none for a missing entity or object. With `autoRelease`, a refused scene object is destroyed at the
    /// next timer tick.
    static std::shared_ptr<Element> RegisterGameObject(std::uint32_t uniqueID,
                                                       Engine::Ref<Engine::SceneObject> go,
                                                       bool autoRelease = true);
    static std::shared_ptr<Element> RegisterEntity(std::uint32_t uniqueID, Engine::Entity entity,
                                                   bool autoRelease = true);
    static std::shared_ptr<Element> RegisterLink(std::uint32_t uniqueID, Engine::Entity entity,
                                                 Engine::Ref<Engine::SceneObject> go,
                                                 bool autoRelease = true);

    /// Forgets the id only; the link of its entity index stays.
    static void UnregisterLink(std::uint32_t unregisterID);
    static void UnregisterElement(std::uint32_t uniqueID, bool destroyGameObject = false,
                                  bool removeElement = true);

    static std::shared_ptr<Element> GetElement(std::uint32_t uniqueID);
    static bool ExistElement(std::uint32_t uniqueID);

    /// The object of the first link registered for the entity's index, whatever its version.
    static Engine::Ref<Engine::SceneObject> GetLinkObj(Engine::Entity entity);

    /// False when the id has no element; the change then waits for it, replacing an earlier one.
    static bool ChangeElementState(std::uint32_t uniqueID, const std::string& stateName, StateArgs args = {});
    static bool InitElementState(std::uint32_t uniqueID, const std::string& stateName, StateArgs args = {});
    static void RevertElementState(std::uint32_t uniqueID);
    static bool IsCurrentState(std::uint32_t uniqueID, std::string_view stateName);

    static void DataSignature(std::uint32_t uniqueID, std::int32_t tag = -1, std::uint32_t verifyID = 0);

    /// "Link_<entity index>_<object name>".
    static std::string LinkName(Engine::Entity entity, const Engine::Ref<Engine::SceneObject>& obj);

private:
    static void OnChangeElementState(std::uint32_t uniqueID, const std::string& stateName);
    static void OnRevertElementState(std::uint32_t uniqueID);
};

/// A unique id and its entity, for callers that keep such pairs.
struct EntityElement
{
    std::uint32_t uniqueID = 0;
    Engine::Entity entity;

    static const EntityElement ms_Null;
    static const EntityElement& Null() { return ms_Null; }

    bool operator==(const EntityElement&) const = default;
    std::int32_t Hash() const;
    /// "EE( <id>-<entity index> )".
    std::string Log() const;
};

} // namespace Orvane

template <>
struct std::hash<Orvane::EntityElement>
{
    std::size_t operator()(const Orvane::EntityElement& element) const noexcept
    {
        return static_cast<std::uint32_t>(element.Hash());
    }
};
