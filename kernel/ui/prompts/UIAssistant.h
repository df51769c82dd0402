#pragma once

#include "kernel/ui/UIViewBase.h"

namespace Orvane
{

/// Loads and shows the system's own small views, which stay out of the view queue. Main thread only.
///
/// The template of a view `T` is "UI/View/T.prefab", or for the `Resources` forms the built-in "UI/T", which
/// is there before any content is. A load shows the instance and then delivers its object, its component `U`
/// or, in the `UI` forms, its view. A failure is logged and delivers nothing. Without a callback nothing is
/// loaded, except by `ManualLoad<T>` and `ManualResourcesLoad<T>`.
class UIAssistant
{
public:
    /// How long an instance lives.
    enum class UIType
    {
        /// Each load makes a new one, which destroys itself when it closes.
        None = 0,
        /// One of each view, until it is unloaded or its scene is left.
        Cache = 1,
        /// One of each view for the whole process; unloading hides it.
        Node = 2,
    };

    template <class U>
    using Loaded = std::type_identity_t<Engine::Action<Engine::Ref<U>>>;

    UIAssistant() = delete;

    /// Makes the object that holds what outlives the scenes.
    static void Initialize();

    /// These forget instances and destroy none.
    static void Exit();
    static void ClearCache();

    template <class T>
    static bool Load(UIType type, Engine::Ref<Engine::SceneObject>& go)
    {
        return Obtain(RequestFor<T>(type), Source::Address, go);
    }

    template <class T, class U = Engine::SceneObject>
    static bool Load(UIType type, Loaded<U> loaded)
    {
        return Obtain(RequestFor<T, U>(type), Source::Address, Erase(loaded));
    }

    template <class T>
    static bool LoadUI(UIType type, Loaded<T> loaded)
    {
        return Load<T, T>(type, std::move(loaded));
    }

    /// A stored instance is delivered inside the call.
    template <class T, class U = Engine::SceneObject>
    static void AsyncLoad(UIType type, Loaded<U> loaded)
    {
        ObtainAsync(RequestFor<T, U>(type), Erase(loaded));
    }

    template <class T>
    static void AsyncLoadUI(UIType type, Loaded<T> loaded)
    {
        AsyncLoad<T, T>(type, std::move(loaded));
    }

    template <class T>
    static bool ResourcesLoad(UIType type, Engine::Ref<Engine::SceneObject>& go)
    {
        return Obtain(RequestFor<T>(type), Source::Resources, go);
    }

    template <class T, class U = Engine::SceneObject>
    static bool ResourcesLoad(UIType type, Loaded<U> loaded)
    {
        return Obtain(RequestFor<T, U>(type), Source::Resources, Erase(loaded));
    }

    template <class T>
    static bool ResourcesLoadUI(UIType type, Loaded<T> loaded)
    {
        return ResourcesLoad<T, T>(type, std::move(loaded));
    }

    // The same with `UIType::None`.

    template <class T, class U = Engine::SceneObject>
    static void ManualLoad(Loaded<U> loaded = {})
    {
        ObtainManually(RequestFor<T, U>(UIType::None), Source::Address, Erase(loaded));
    }

    template <class T>
    static void ManualLoadUI(Loaded<T> loaded)
    {
        ManualLoad<T, T>(std::move(loaded));
    }

    template <class T, class U = Engine::SceneObject>
    static void ManualResourcesLoad(Loaded<U> loaded = {})
    {
        ObtainManually(RequestFor<T, U>(UIType::None), Source::Resources, Erase(loaded));
    }

    template <class T>
    static void ManualResourcesLoadUI(Loaded<T> loaded)
    {
        ManualResourcesLoad<T, T>(std::move(loaded));
    }

    /// Hides the stored `Node` instance, or destroys the stored `Cache` instance.
    template <class T>
    static void Unload(UIType type)
    {
        Unload(RequestFor<T>(type));
    }

    // The three waiting indicators.

    /// It hides itself `time` seconds after the last call.
    static void TipsWaiting(float time = 2.0f);
    static void ShowWaiting();
    static void HideWaiting();
    static void ShowBackWaiting();
    static void HideBackWaiting();

private:
    using Delivery = Engine::Action<Engine::Ref<Engine::Object>>;

    enum class Source
    {
        Address,
        Resources,
    };

    struct Request
    {
        const Engine::Type* view;
        /// Null when the object itself is wanted.
        const Engine::Type* component;
        UIType type;
    };

    template <class T, class U = Engine::SceneObject>
    static Request RequestFor(UIType type)
    {
        return {&Engine::TypeOf<T>(), std::is_same_v<U, Engine::SceneObject> ? nullptr : &Engine::TypeOf<U>(),
                type};
    }

    template <class U>
    static Delivery Erase(const Engine::Action<Engine::Ref<U>>& loaded)
    {
        if (!loaded)
            return {};
        return [loaded](Engine::Ref<Engine::Object> delivered) { loaded(delivered.As<U>()); };
    }

    static bool Obtain(const Request& request, Source source, const Delivery& loaded);
    static bool Obtain(const Request& request, Source source, Engine::Ref<Engine::SceneObject>& go);
    static void ObtainManually(const Request& request, Source source, const Delivery& loaded);
    static void ObtainAsync(const Request& request, const Delivery& loaded);
    static void Unload(const Request& request);

    static Engine::Ref<Engine::SceneObject> FindUI(const Request& request);
    static bool AddUI(const Request& request, Engine::Ref<Engine::SceneObject> instance);
    static Engine::Ref<Engine::Object> PartOf(const Request& request, Engine::SceneObject& go);
    static bool Present(const Request& request, Engine::Ref<Engine::SceneObject> go, const Delivery& loaded);
};
ORVANE_ENUM(UIAssistant::UIType, None, Cache, Node)

/// Base of the views that follow their `UIType` when they close.
class UIAssistantElement : public UIViewBase
{
public:
    void SetUIType(UIAssistant::UIType type) { m_Type = type; }

    /// Destroys an instance that nobody stores. The others are closed by unloading them.
    void CloseUI() override;

protected:
    /// For dropping what belongs to one showing.
    virtual void Unloaded() {}

    /// A subclass closes itself by calling this with its own type, and then `CloseUI`.
    template <std::derived_from<UIAssistantElement> T>
    void InformAssistantUnload()
    {
        Unloaded();
        UIAssistant::Unload<T>(m_Type);
    }

    UIAssistant::UIType m_Type = UIAssistant::UIType::None;

    ORVANE_TYPE(UIAssistantElement, UIViewBase)
};

} // namespace Orvane
