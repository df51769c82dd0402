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
        Ref<SceneObject> go;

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
    using Controls = std::vector<Ref<T>>;

    UIUtils() = delete;

    // Activation

    static void NodeShow(Ref<Transform> node) { NodeActive(node, true); }
    static void NodeHide(Ref<Transform> node) { NodeActive(node, false); }
    static void NodeActive(Ref<Transform> node, bool value);

    /// With `compatibility`, an activation goes on downwards for as long as all children are off.
    static void SetActive(Ref<SceneObject> go, bool active, bool compatibility = false);

    template <std::derived_from<Component> T>
    static void EnableChildrenBehaviour(Ref<SceneObject> parent)
    {
        SetChildrenEnabled<T>(parent, true);
    }

    template <std::derived_from<Component> T>
    static void DisableChildrenBehaviour(Ref<SceneObject> parent)
    {
        SetChildrenEnabled<T>(parent, false);
    }

    // Hierarchy

    /// Puts `ui` at the parent's origin, unturned and unscaled, on its layer and without the clone suffix.
    static void AddChild(Ref<SceneObject> parent, Ref<SceneObject> ui);

    /// By name or path. `FindFirstChild` goes on to try it below every descendant, depth first.
    static Ref<SceneObject> FindChild(Ref<SceneObject> parent, std::string_view name);
    static Ref<SceneObject> FindFirstChild(Ref<Transform> parent, std::string_view name);

    /// At the end of the frame.
    static void DestroyChildren(Ref<Transform> self, bool destroySelf = false);

    /// All but the first `keep`.
    static void DestroyChildren(Ref<Transform> parent, bool immediate, int keep);

    static std::string GetFullNodeName(Ref<Transform> node);

    /// Activates an object at its parent's origin, unscaled and upright in the world.
    static void ShowAtOrigin(Ref<SceneObject> go);

    /// An active copy under the template's name, at the origin of `parent` or of the template's own parent.
    static Ref<Transform> InstantiateStaticNode(Ref<Transform> pattern, Ref<Transform> parent);
    static Ref<Transform> InstantiateStaticNode(Ref<Transform> pattern);

    /// The same for a view. Failures are logged, and a copy that is no view is destroyed.
    static Ref<UIViewBase> InstantiateUINode(Ref<Transform> pattern, Ref<Transform> parent);
    static Ref<UIViewBase> InstantiateUINode(Ref<Transform> pattern);

    // Components

    /// A missing object is an error.
    template <class T>
    static Ref<T> GetComponent(Ref<SceneObject> go)
    {
        return Accepts("get component", bool(go)) ? go->GetComponent<T>() : nullptr;
    }

    /// One entry for each direct child, empty where that has no `T`. Having no children is an error.
    template <class T>
    static std::vector<Ref<T>> GetComponents(Ref<SceneObject> go)
    {
        std::vector<Ref<T>> components;
        if (Accepts("get components", go && go->GetTransform().ChildCount() > 0))
        {
            for (const Ref<Transform>& child : go->GetTransform().Children())
                components.push_back(child->Owner().GetComponent<T>());
        }
        return components;
    }

    // Setters. Those of labels serve the plain and the rich kind.

    static void SetImageProgress(Ref<Image> image, float progress);
    static void SetSliderProgress(Ref<Slider> slider, float progress);
    static void SetTextContent(Ref<TextLabel> text, std::string_view content);
    static void SetTextFigure(Ref<TextLabel> text, std::int64_t figure);

    /// Counts the label's number one up or down; any other text stays.
    static void TextFigureCrement(Ref<TextLabel> text, bool increment);

    static void ToggleChange(Ref<Toggle> toggle, bool isOn);
    static void ToggleOn(Ref<Toggle> toggle) { ToggleChange(toggle, true); }
    static void ToggleOff(Ref<Toggle> toggle) { ToggleChange(toggle, false); }
    static void DestroyTexture(Ref<RawImage> image);

    // Listeners. A missing control or callback is an error. A plain input field reports each edit, and a rich
    // one the end of editing.

    static void AddButtonEvent(Ref<Button> button, Action<> callback);
    static void AddSliderEvent(Ref<Slider> slider, Action<float> callback);
    static void AddInputEvent(Ref<InputField> input, Action<const std::string&> callback);
    static void AddRichInputEvent(Ref<RichInputField> input, Action<const std::string&> callback);
    static void AddToggleEvent(Ref<Toggle> toggle, Action<bool> callback);
    static void AddScrollRectEvent(Ref<ScrollView> scrollRect, Action<Vector2> callback);

    // The callback's last argument is the control's number, counted from 1.

    static void AddButtonEvents(const Controls<Button>& buttons, Action<int> callback);
    static void AddSliderEvents(const Controls<Slider>& sliders, Action<float, int> callback);
    static void AddInputEvents(const Controls<InputField>& inputs, Action<const std::string&, int> callback);
    static void AddRichInputEvents(const Controls<RichInputField>& inputs,
                                   Action<const std::string&, int> callback);
    static void AddToggleEvents(const Controls<Toggle>& toggles, Action<bool, int> callback);
    static void AddScrollRectEvents(const Controls<ScrollView>& scrollRects, Action<Vector2, int> callback);

    // Loading by address. The target's object keeps the asset until another replaces it or the object is
    // destroyed. The callback comes only when the asset has been put in place.

    static void LoadRenderMaterial(Ref<Renderer> renderer, int index, const std::string& name,
                                   Action<Ref<Material>> callback = {});
    static void LoadMaterialTexture(Ref<Renderer> renderer, int index, PropertyID shaderParam,
                                    const std::string& name, Action<Ref<Texture>> callback = {});
    static void LoadImageTexture(Ref<RawImage> image, const std::string& name,
                                 Action<Ref<Texture>> callback = {});
    static void LoadImageSprite(Ref<Image> image, const std::string& name, Action<Ref<Sprite>> callback = {});

    // Sizing

    /// Gives the image its texture's shape; `Auto` keeps it inside its present rectangle.
    static void AdaptiveTextureSize(Ref<RawImage> image, AdaptiveMode mode);

    /// These show a new texture of the rectangle's size, which is the caller's to destroy. With `Auto` the
    /// first holds the whole picture between bars of `color`, and the second cuts off what overflows.
    static void AdaptiveFillTexture(Ref<RawImage> image, Ref<Texture> originalTexture, const Color& color,
                                    AdaptiveMode mode, bool destroyOriginal);
    static void AdaptiveCropTexture(Ref<RawImage> image, Ref<Texture> originalTexture, AdaptiveMode mode,
                                    bool destroyOriginal);

    /// A frame of that width and of the shape of `dest`, shrunk to the picture's shape if that is far off.
    static Vector2 CalculateRectSize(Vector2 src, Vector2 dest, int fixedWidth, bool rotate);
    static Vector2 CalculateVideoRectSize(Vector2 videoRect, Vector2 uiRect, bool rotate, AdaptiveMode mode);

    /// The preferred size, as it stands.
    static Vector2 CalculateLayoutSize(Ref<UiRect> rect);

    /// The preferred size after a rebuild. Logs why when there can be none.
    static Vector2 GetContentSizeFitterPreferredSize(Ref<UiRect> rect);

    /// A moment later, rebuilds the active layout groups at and below `parent`, the inner ones first. Without
    /// any the callback never comes.
    static void RebuildUILayout(Ref<Transform> parent, Action<> rebuilded = {});

private:
    /// Returns `valid`, and logs when it is false.
    static bool Accepts(std::string_view operation, bool valid);

    template <class Control, class... Args>
    static void Listen(std::string_view kind, Ref<Control> control, auto event, Action<Args...> callback);

    template <class... Args, class Control, class Callback>
    static void ListenToAll(std::string_view kind, const Controls<Control>& controls, auto event,
                            const Callback& callback);

    template <class T>
    static void SetChildrenEnabled(Ref<SceneObject> parent, bool enabled)
    {
        if (!parent)
            return;
        for (const Ref<T>& component : parent->GetComponentsInChildren<T>(Inactive::Include))
        {
            if (component)
                component->SetEnabled(enabled);
        }
    }
};
ORVANE_ENUM(UIUtils::AdaptiveMode, Auto, Width, Height)

} // namespace Orvane
