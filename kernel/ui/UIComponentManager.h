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

    static void ButtonAddClickListener(Engine::Ref<Engine::SceneObject> go, const Engine::Action<>& callback);
    static void ButtonAddClickListener(Engine::Ref<Engine::SceneObject> go,
                                       Engine::Action<Engine::Ref<Engine::SceneObject>> callback);
    static void ButtonAddClickListener(
        Engine::Ref<Engine::SceneObject> go,
        Engine::Action<Engine::Ref<Engine::Button>, Engine::Ref<Engine::SceneObject>> callback);

    /// The listener passes the `arg` of now.
    template <class T>
    static void ButtonAddClickListener(Engine::Ref<Engine::SceneObject> go, Engine::Action<T> callback, T arg)
    {
        if (const Engine::Ref<Engine::Button> button = callback ? ButtonOf(go) : nullptr)
            button->onClick.Add([callback = std::move(callback), arg] { callback(arg); });
    }

    static void ButtonAddIntClickListener(Engine::Ref<Engine::SceneObject> go, Engine::Action<int> callback,
                                          int arg)
    {
        ButtonAddClickListener<int>(go, std::move(callback), arg);
    }

    /// Only a callback that was added as it is.
    static void ButtonRemoveClickListener(Engine::Ref<Engine::SceneObject> go,
                                          const Engine::Action<>& callback);
    /// What the template's messages do stays.
    static void ButtonRemoveAllClickListeners(Engine::Ref<Engine::SceneObject> go);
    /// As a click would, whatever the button's state.
    static void ButtonInvokeClick(Engine::Ref<Engine::SceneObject> go);
    static void ButtonEnabled(Engine::Ref<Engine::SceneObject> go) { ButtonSetEnable(go, true); }
    static void ButtonDisabled(Engine::Ref<Engine::SceneObject> go) { ButtonSetEnable(go, false); }
    static void ButtonSetEnable(Engine::Ref<Engine::SceneObject> go, bool enable);
    static void ButtonSetInteractable(Engine::Ref<Engine::SceneObject> go, bool interactable);

    // Texts

    static std::string TextGetContent(Engine::Ref<Engine::SceneObject> go);
    static void TextSetContent(Engine::Ref<Engine::SceneObject> go, std::string_view content);
    static void TextSetColor(Engine::Ref<Engine::SceneObject> go, const Engine::Color& color);

    // Images

    static Engine::Ref<Engine::Sprite> ImageGetResource(Engine::Ref<Engine::SceneObject> go);
    static void ImageSetResource(Engine::Ref<Engine::SceneObject> go, Engine::Ref<Engine::Sprite> sprite);
    /// Shown in place of the sprite while it is set.
    static void ImageSetTemporaryResource(Engine::Ref<Engine::SceneObject> go,
                                          Engine::Ref<Engine::Sprite> sprite);
    static void ImageNullTemporaryResource(Engine::Ref<Engine::SceneObject> go);
    /// The toolkit's numbers; any other does nothing.
    static void ImageSetFillMethod(Engine::Ref<Engine::SceneObject> go, int fillMethod);
    static void ImageSetFillOrigin(Engine::Ref<Engine::SceneObject> go, int fillOrigin);
    static void ImageSetFillAmount(Engine::Ref<Engine::SceneObject> go, float fillAmount);
    static void ImageSetColor(Engine::Ref<Engine::SceneObject> go, const Engine::Color& color);

    // Pictures of raw textures

    static Engine::Rect TextureGetUVRect(Engine::Ref<Engine::SceneObject> go);
    static void TextureSetUVRect(Engine::Ref<Engine::SceneObject> go, const Engine::Rect& rect);
    /// The texture before is not destroyed.
    static void TextureSetResource(Engine::Ref<Engine::SceneObject> go, Engine::Ref<Engine::Texture> texture);
    static void TextureSetColor(Engine::Ref<Engine::SceneObject> go, const Engine::Color& color);

    // Sliders and scroll views

    static float SliderGetValue(Engine::Ref<Engine::SceneObject> go);
    /// Clamped to the range, and announced.
    static void SliderSetValue(Engine::Ref<Engine::SceneObject> go, float value);
    static void SliderSetMinValue(Engine::Ref<Engine::SceneObject> go, float minValue);
    static void SliderSetMaxValue(Engine::Ref<Engine::SceneObject> go, float maxValue);
    static void ScrollRectEnabled(Engine::Ref<Engine::SceneObject> go);
    static void ScrollRectDisabled(Engine::Ref<Engine::SceneObject> go);

private:
    static Engine::Ref<Engine::Button> ButtonOf(const Engine::Ref<Engine::SceneObject>& go)
    {
        return go ? go->GetComponent<Engine::Button>() : nullptr;
    }
};

} // namespace Orvane
