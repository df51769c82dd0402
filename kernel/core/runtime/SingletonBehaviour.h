#pragma once

#include "engine/scene/MainLoop.h"
#include "engine/scene/Scene.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/ProcessWide.h"

namespace Orvane
{

/// Gives a component class one instance, which is kept across scene loads. For the main thread.
///
///     class Radar : public SingletonBehaviour<Radar>
///     {
///         void InitInstance() override;
///
///         ORVANE_TYPE(Radar, SingletonBehaviour<Radar>)
///     };
///
/// A second copy destroys its own scene object. Whoever overrides `OnCreate` or `OnDestroy` calls the base.
template <class T>
class SingletonBehaviour : public Engine::Component
{
public:
    /// The component of the loaded scenes, or else one on a new object. Empty once it is destroyed, until the
    /// main loop has shut down: a new run makes it again.
    static Engine::Ref<T> Instance()
    {
        Slot& slot = ProcessWide<Slot>();
        if (slot.quitting)
        {
            LogManager::FormatDebug("[Singleton] Instance '{0}' already destroyed on application quit. "
                                    "Won't create again - returning null.",
                                    Engine::TypeOf<T>().name);
            return nullptr;
        }
        if (!slot.instance)
            slot.instance = Find();
        if (!slot.instance)
            slot.instance = Create();
        return slot.instance;
    }

    /// `T::Instance()->Perch()` brings the instance into being at a moment of the caller's choice.
    void Perch() const {}

protected:
    /// Runs once, in the creation hook of the instance.
    virtual void InitInstance() {}

    void OnCreate() override
    {
        if (Instance().Get() != this)
            return Destroy(Owner());
        Engine::SceneManager::KeepAcrossScenes(Owner());
        InitInstance();
    }

    void OnDestroy() override
    {
        Slot& slot = ProcessWide<Slot>();
        if (slot.instance.ID() == InstanceID())
            slot.quitting = true;
    }

private:
    struct Slot
    {
        Slot() { Engine::MainLoop::On(Engine::Phase::Shutdown).Add(&SingletonBehaviour::Restart); }

        Engine::Ref<T> instance;
        bool quitting = false;
    };

    static void Restart()
    {
        Slot& slot = ProcessWide<Slot>();
        slot.instance = nullptr;
        slot.quitting = false;
    }

    static Engine::Ref<T> Find()
    {
        const std::vector<Engine::Ref<T>> found = Engine::SceneObject::FindComponents<T>();
        if (found.size() > 1)
        {
            LogManager::Error("[Singleton] Something went really wrong - there should never be more than 1 "
                              "singleton! Reopening the scene might fix it.");
        }
        return found.empty() ? nullptr : found.front();
    }

    static Engine::Ref<T> Create()
    {
        const std::string& name = Engine::TypeOf<T>().name;
        const Engine::Ref<Engine::SceneObject> object = Engine::SceneObject::Create("Singleton_" + name);
        const std::string description = object->ToString();
        const Engine::Ref<T> created = object->AddComponent<T>();
        LogManager::FormatDebug(
            "[Singleton] An instance of {0} is needed in the scene, so '{1}' was created, "
            "to be kept across scene loads.",
            name, description);
        return created;
    }

    ORVANE_TYPE(SingletonBehaviour, Engine::Component)
};

} // namespace Orvane
