#pragma once

#include "kernel/ui/IUIView.h"
#include "kernel/ui/UiForward.h"

namespace Orvane
{

class UIViewBase;

/// The everyday operations on interface objects. A missing argument makes an operation do nothing, silently
/// unless it says otherwise. Main thread only.
class UIUtils
{
public:
    /// Which side of a picture is matched to a rectangle.
    enum class AdaptiveMode
    {
        Auto = 0,
        Width = 1,
        Height = 2,
    };

    /// A node that a template hands to its view.
    struct Injection
    {
        std::string name;
        Engine::Ref<Engine::SceneObject> go;

        ORVANE_TYPE(Injection, void, name, go)
    };

    /// The smallest record of a view.
    struct UIData : IUIData
    {
        explicit UIData(int dataID = 0) : id(dataID) {}
        int ID() const override { return id; }

        int id;
    };

    template <class T>
    using Controls = std::vector<Engine::Ref<T>>;

    UIUtils() = delete;

    // Activation

    static void NodeShow(Engine::Ref<Engine::Transform> node) { NodeActive(node, true); }
    static void NodeHide(Engine::Ref<Engine::Transform> node) { NodeActive(node, false); }
    static void NodeActive(Engine::Ref<Engine::Transform> node, bool value);

    /// With `compatibility`, an activation goes on downwards for as long as all children are off.
    static void SetActive(Engine::Ref<Engine::SceneObject> go, bool active, bool compatibility = false);

    template <std::derived_from<Engine::Component> T>
    static void EnableChildrenBehaviour(Engine::Ref<Engine::SceneObject> parent)
    {
        SetChildrenEnabled<T>(parent, true);
    }

    template <std::derived_from<Engine::Component> T>
    static void DisableChildrenBehaviour(Engine::Ref<Engine::SceneObject> parent)
    {
        SetChildrenEnabled<T>(parent, false);
    }

    // Hierarchy

    /// Puts `ui` at the parent's origin, unturned and unscaled, on its layer and without the clone suffix.
    static void AddChild(Engine::Ref<Engine::SceneObject> parent, Engine::Ref<Engine::SceneObject> ui);

    /// By name or path. `FindFirstChild` goes on to try it below every descendant, depth first.
    static Engine::Ref<Engine::SceneObject> FindChild(Engine::Ref<Engine::SceneObject> parent,
                                                      std::string_view name);
    static Engine::Ref<Engine::SceneObject> FindFirstChild(Engine::Ref<Engine::Transform> parent,
                                                           std::string_view name);

    /// At the end of the frame.
    static void DestroyChildren(Engine::Ref<Engine::Transform> self, bool destroySelf = false);

    /// All but the first `keep`.
    static void DestroyChildren(Engine::Ref<Engine::Transform> parent, bool immediate, int keep);

    static std::string GetFullNodeName(Engine::Ref<Engine::Transform> node);

    /// Activates an object at its parent's origin, unscaled and upright in the world.
    static void ShowAtOrigin(Engine::Ref<Engine::SceneObject> go);

    /// An active copy under the template's name, at the origin of `parent` or of the template's own parent.
    static Engine::Ref<Engine::Transform> InstantiateStaticNode(Engine::Ref<Engine::Transform> pattern,
                                                                Engine::Ref<Engine::Transform> parent);
    static Engine::Ref<Engine::Transform> InstantiateStaticNode(Engine::Ref<Engine::Transform> pattern);

    /// The same for a view. Failures are logged, and a copy that is no view is destroyed.
    static Engine::Ref<UIViewBase> InstantiateUINode(Engine::Ref<Engine::Transform> pattern,
                                                     Engine::Ref<Engine::Transform> parent);
    static Engine::Ref<UIViewBase> InstantiateUINode(Engine::Ref<Engine::Transform> pattern);

    // Components

    /// A missing object is an error.
    template <class T>
    static Engine::Ref<T> GetComponent(Engine::Ref<Engine::SceneObject> go)
    {
        return Accepts("get component", bool(go)) ? go->GetComponent<T>() : nullptr;
    }

    /// One entry for each direct child, empty where that has no `T`. Having no children is an error.
    template <class T>
    static std::vector<Engine::Ref<T>> GetComponents(Engine::Ref<Engine::SceneObject> go)
    {
        std::vector<Engine::Ref<T>> components;
        if (Accepts("get components", go && go->GetTransform().ChildCount() > 0))
        {
            for (const Engine::Ref<Engine::Transform>& child : go->GetTransform().Children())
                components.push_back(child->Owner().GetComponent<T>());
        }
        return components;
    }

    // Setters. Those of labels serve the plain and the rich kind.

    static void SetImageProgress(Engine::Ref<Engine::Image> image, float progress);
    static void SetSliderProgress(Engine::Ref<Engine::Slider> slider, float progress);
    static void SetTextContent(Engine::Ref<Engine::TextLabel> text, std::string_view content);
    static void SetTextFigure(Engine::Ref<Engine::TextLabel> text, std::int64_t figure);

    /// Counts the label's number one up or down; any other text stays.
    static void TextFigureCrement(Engine::Ref<Engine::TextLabel> text, bool increment);

    static void ToggleChange(Engine::Ref<Engine::Toggle> toggle, bool isOn);
    static void ToggleOn(Engine::Ref<Engine::Toggle> toggle) { ToggleChange(toggle, true); }
    static void ToggleOff(Engine::Ref<Engine::Toggle> toggle) { ToggleChange(toggle, false); }
    static void DestroyTexture(Engine::Ref<Engine::RawImage> image);

    // Listeners. A missing control or callback is an error. A plain input field reports each edit, and a rich
    // one the end of editing.

    static void AddButtonEvent(Engine::Ref<Engine::Button> button, Engine::Action<> callback);
    static void AddSliderEvent(Engine::Ref<Engine::Slider> slider, Engine::Action<float> callback);
    static void AddInputEvent(Engine::Ref<Engine::InputField> input,
                              Engine::Action<const std::string&> callback);
    static void AddRichInputEvent(Engine::Ref<Engine::RichInputField> input,
                                  Engine::Action<const std::string&> callback);
    static void AddToggleEvent(Engine::Ref<Engine::Toggle> toggle, Engine::Action<bool> callback);
    static void AddScrollRectEvent(Engine::Ref<Engine::ScrollView> scrollRect,
                                   Engine::Action<Engine::Vector2> callback);

    // The callback's last argument is the control's number, counted from 1.

    static void AddButtonEvents(const Controls<Engine::Button>& buttons, const Engine::Action<int>& callback);
    static void AddSliderEvents(const Controls<Engine::Slider>& sliders,
                                const Engine::Action<float, int>& callback);
    static void AddInputEvents(const Controls<Engine::InputField>& inputs,
                               const Engine::Action<const std::string&, int>& callback);
    static void AddRichInputEvents(const Controls<Engine::RichInputField>& inputs,
                                   const Engine::Action<const std::string&, int>& callback);
    static void AddToggleEvents(const Controls<Engine::Toggle>& toggles,
                                const Engine::Action<bool, int>& callback);
    static void AddScrollRectEvents(const Controls<Engine::ScrollView>& scrollRects,
                                    const Engine::Action<Engine::Vector2, int>& callback);

    // Loading by address. The target's object keeps the asset until another replaces it or the object is
    // destroyed. The callback comes only when the asset has been put in place.

    static void LoadRenderMaterial(Engine::Ref<Engine::Renderer> renderer, int index, const std::string& name,
                                   Engine::Action<Engine::Ref<Engine::Material>> callback = {});
    static void LoadMaterialTexture(Engine::Ref<Engine::Renderer> renderer, int index,
                                    Engine::PropertyID shaderParam, const std::string& name,
                                    Engine::Action<Engine::Ref<Engine::Texture>> callback = {});
    static void LoadImageTexture(Engine::Ref<Engine::RawImage> image, const std::string& name,
                                 Engine::Action<Engine::Ref<Engine::Texture>> callback = {});
    static void LoadImageSprite(Engine::Ref<Engine::Image> image, const std::string& name,
                                Engine::Action<Engine::Ref<Engine::Sprite>> callback = {});

    // Sizing

    /// Gives the image its texture's shape; `Auto` keeps it inside its present rectangle.
    static void AdaptiveTextureSize(Engine::Ref<Engine::RawImage> image, AdaptiveMode mode);

    /// These show a new texture of the rectangle's size, which is the caller's to destroy. With `Auto` the
    /// first holds the whole picture between bars of `color`, and the second cuts off what overflows.
    static void AdaptiveFillTexture(Engine::Ref<Engine::RawImage> image,
                                    Engine::Ref<Engine::Texture> originalTexture, const Engine::Color& color,
                                    AdaptiveMode mode, bool destroyOriginal);
    static void AdaptiveCropTexture(Engine::Ref<Engine::RawImage> image,
                                    Engine::Ref<Engine::Texture> originalTexture, AdaptiveMode mode,
                                    bool destroyOriginal);

    /// A frame of that width and of the shape of `dest`, shrunk to the picture's shape if that is far off.
    static Engine::Vector2 CalculateRectSize(Engine::Vector2 src, Engine::Vector2 dest, int fixedWidth,
                                             bool rotate);
    static Engine::Vector2 CalculateVideoRectSize(Engine::Vector2 videoRect, Engine::Vector2 uiRect,
                                                  bool rotate, AdaptiveMode mode);

    /// The preferred size, as it stands.
    static Engine::Vector2 CalculateLayoutSize(Engine::Ref<Engine::UiRect> rect);

    /// The preferred size after a rebuild. Logs why when there can be none.
    static Engine::Vector2 GetContentSizeFitterPreferredSize(Engine::Ref<Engine::UiRect> rect);

    /// A moment later, rebuilds the active layout groups at and below `parent`, the inner ones first. Without
    /// any the callback never comes.
    static void RebuildUILayout(Engine::Ref<Engine::Transform> parent, Engine::Action<> rebuilded = {});

private:
    /// Returns `valid`, and logs when it is false.
    static bool Accepts(std::string_view operation, bool valid);

    template <class Control, class... Args>
    static void Listen(std::string_view kind, Engine::Ref<Control> control, auto event,
                       Engine::Action<Args...> callback);

    template <class... Args, class Control, class Callback>
    static void ListenToAll(std::string_view kind, const Controls<Control>& controls, auto event,
                            const Callback& callback);

    template <class T>
    static void SetChildrenEnabled(Engine::Ref<Engine::SceneObject> parent, bool enabled)
    {
        if (!parent)
            return;
        for (const Engine::Ref<T>& component : parent->GetComponentsInChildren<T>(Engine::Inactive::Include))
        {
            if (component)
                component->SetEnabled(enabled);
        }
    }
};
ORVANE_ENUM(UIUtils::AdaptiveMode, Auto, Width, Height)

} // namespace Orvane
