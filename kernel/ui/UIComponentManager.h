#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Control.h"
#include "kernel/ui/UiForward.h"

namespace Orvane
{

/// Drives the controls of a scene object for code that does not know the toolkit's types. Each operation
/// looks up its control on `go` itself; without the object or the control it does nothing and a query gives
/// its default. A missing callback makes a binder do nothing. Main thread only.
class UIComponentManager
{
public:
    UIComponentManager() = delete;

    static void Initialize() {}
    static void Exit() {}

    // Buttons

    static void ButtonAddClickListener(Ref<SceneObject> go, Action<> callback);
    static void ButtonAddClickListener(Ref<SceneObject> go, Action<Ref<SceneObject>> callback);
    static void ButtonAddClickListener(Ref<SceneObject> go, Action<Ref<Button>, Ref<SceneObject>> callback);

    /// The listener passes the `arg` of now.
    template <class T>
    static void ButtonAddClickListener(Ref<SceneObject> go, Action<T> callback, T arg)
    {
        if (const Ref<Button> button = callback ? ButtonOf(go) : nullptr)
            button->onClick.Add([callback, arg] { callback(arg); });
    }

    static void ButtonAddIntClickListener(Ref<SceneObject> go, Action<int> callback, int arg)
    {
        ButtonAddClickListener<int>(go, std::move(callback), arg);
    }

    /// Only a callback that was added as it is.
    static void ButtonRemoveClickListener(Ref<SceneObject> go, const Action<>& callback);
    /// What the template's messages do stays.
    static void ButtonRemoveAllClickListeners(Ref<SceneObject> go);
    /// As a click would, whatever the button's state.
    static void ButtonInvokeClick(Ref<SceneObject> go);
    static void ButtonEnabled(Ref<SceneObject> go) { ButtonSetEnable(go, true); }
    static void ButtonDisabled(Ref<SceneObject> go) { ButtonSetEnable(go, false); }
    static void ButtonSetEnable(Ref<SceneObject> go, bool enable);
    static void ButtonSetInteractable(Ref<SceneObject> go, bool interactable);

    // Texts

    static std::string TextGetContent(Ref<SceneObject> go);
    static void TextSetContent(Ref<SceneObject> go, std::string_view content);
    static void TextSetColor(Ref<SceneObject> go, const Color& color);

    // Images

    static Ref<Sprite> ImageGetResource(Ref<SceneObject> go);
    static void ImageSetResource(Ref<SceneObject> go, Ref<Sprite> sprite);
    /// Shown in place of the sprite while it is set.
    static void ImageSetTemporaryResource(Ref<SceneObject> go, Ref<Sprite> sprite);
    static void ImageNullTemporaryResource(Ref<SceneObject> go);
    /// The toolkit's numbers; any other does nothing.
    static void ImageSetFillMethod(Ref<SceneObject> go, int fillMethod);
    static void ImageSetFillOrigin(Ref<SceneObject> go, int fillOrigin);
    static void ImageSetFillAmount(Ref<SceneObject> go, float fillAmount);
    static void ImageSetColor(Ref<SceneObject> go, const Color& color);

    // Pictures of raw textures

    static Rect TextureGetUVRect(Ref<SceneObject> go);
    static void TextureSetUVRect(Ref<SceneObject> go, const Rect& rect);
    /// The texture before is not destroyed.
    static void TextureSetResource(Ref<SceneObject> go, Ref<Texture> texture);
    static void TextureSetColor(Ref<SceneObject> go, const Color& color);

    // Sliders and scroll views

    static float SliderGetValue(Ref<SceneObject> go);
    /// Clamped to the range, and announced.
    static void SliderSetValue(Ref<SceneObject> go, float value);
    static void SliderSetMinValue(Ref<SceneObject> go, float minValue);
    static void SliderSetMaxValue(Ref<SceneObject> go, float maxValue);
    static void ScrollRectEnabled(Ref<SceneObject> go);
    static void ScrollRectDisabled(Ref<SceneObject> go);

private:
    static Ref<Button> ButtonOf(const Ref<SceneObject>& go)
    {
        return go ? go->GetComponent<Button>() : nullptr;
    }
};

} // namespace Orvane
