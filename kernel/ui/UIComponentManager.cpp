#include "kernel/ui/UIComponentManager.h"

#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace Orvane
{

using namespace Engine;

namespace
{

template <class T>
Ref<T> Of(const Ref<SceneObject>& go)
{
    return go ? go->GetComponent<T>() : nullptr;
}

constexpr int FillMethodCount = static_cast<int>(FillMethod::Radial360) + 1;

} // namespace

void UIComponentManager::ButtonAddClickListener(Ref<SceneObject> go, const Action<>& callback)
{
    if (const Ref<Button> button = callback ? ButtonOf(go) : nullptr)
        button->onClick.Add(callback);
}

void UIComponentManager::ButtonAddClickListener(Ref<SceneObject> go, Action<Ref<SceneObject>> callback)
{
    if (const Ref<Button> button = callback ? ButtonOf(go) : nullptr)
        button->onClick.Add([callback = std::move(callback), go] { callback(go); });
}

void UIComponentManager::ButtonAddClickListener(Ref<SceneObject> go,
                                                Action<Ref<Button>, Ref<SceneObject>> callback)
{
    if (const Ref<Button> button = callback ? ButtonOf(go) : nullptr)
        button->onClick.Add([callback = std::move(callback), button, go] { callback(button, go); });
}

void UIComponentManager::ButtonRemoveClickListener(Ref<SceneObject> go, const Action<>& callback)
{
    if (const Ref<Button> button = callback ? ButtonOf(go) : nullptr)
        button->onClick.Remove(callback);
}

void UIComponentManager::ButtonRemoveAllClickListeners(Ref<SceneObject> go)
{
    if (const Ref<Button> button = ButtonOf(go))
        button->onClick.Clear();
}

void UIComponentManager::ButtonInvokeClick(Ref<SceneObject> go)
{
    if (const Ref<Button> button = ButtonOf(go))
        button->Click();
}

void UIComponentManager::ButtonSetEnable(Ref<SceneObject> go, bool enable)
{
    if (const Ref<Button> button = ButtonOf(go))
        button->SetEnabled(enable);
}

void UIComponentManager::ButtonSetInteractable(Ref<SceneObject> go, bool interactable)
{
    if (const Ref<Button> button = ButtonOf(go))
        button->SetInteractable(interactable);
}

std::string UIComponentManager::TextGetContent(Ref<SceneObject> go)
{
    const Ref<TextLabel> text = Of<TextLabel>(go);
    return text ? text->Text() : std::string();
}

void UIComponentManager::TextSetContent(Ref<SceneObject> go, std::string_view content)
{
    if (const Ref<TextLabel> text = Of<TextLabel>(go))
        text->SetText(std::string(content));
}

void UIComponentManager::TextSetColor(Ref<SceneObject> go, const Color& color)
{
    if (const Ref<TextLabel> text = Of<TextLabel>(go))
        text->SetColor(color);
}

Ref<Sprite> UIComponentManager::ImageGetResource(Ref<SceneObject> go)
{
    const Ref<Image> image = Of<Image>(go);
    return image ? image->GetSprite() : nullptr;
}

void UIComponentManager::ImageSetResource(Ref<SceneObject> go, Ref<Sprite> sprite)
{
    if (const Ref<Image> image = Of<Image>(go))
        image->SetSprite(sprite);
}

void UIComponentManager::ImageSetTemporaryResource(Ref<SceneObject> go, Ref<Sprite> sprite)
{
    if (const Ref<Image> image = Of<Image>(go))
        image->SetOverrideSprite(sprite);
}

void UIComponentManager::ImageNullTemporaryResource(Ref<SceneObject> go)
{
    ImageSetTemporaryResource(go, nullptr);
}

void UIComponentManager::ImageSetFillMethod(Ref<SceneObject> go, int fillMethod)
{
    const Ref<Image> image = Of<Image>(go);
    if (image && fillMethod >= 0 && fillMethod < FillMethodCount)
        image->SetFillMethod(static_cast<FillMethod>(fillMethod));
}

void UIComponentManager::ImageSetFillOrigin(Ref<SceneObject> go, int fillOrigin)
{
    if (const Ref<Image> image = Of<Image>(go))
        image->SetFillOrigin(fillOrigin);
}

void UIComponentManager::ImageSetFillAmount(Ref<SceneObject> go, float fillAmount)
{
    if (const Ref<Image> image = Of<Image>(go))
        image->SetFillAmount(fillAmount);
}

void UIComponentManager::ImageSetColor(Ref<SceneObject> go, const Color& color)
{
    if (const Ref<Image> image = Of<Image>(go))
        image->SetColor(color);
}

Rect UIComponentManager::TextureGetUVRect(Ref<SceneObject> go)
{
    const Ref<RawImage> image = Of<RawImage>(go);
    return image ? image->UVRect() : Rect{};
}

void UIComponentManager::TextureSetUVRect(Ref<SceneObject> go, const Rect& rect)
{
    if (const Ref<RawImage> image = Of<RawImage>(go))
        image->SetUVRect(rect);
}

void UIComponentManager::TextureSetResource(Ref<SceneObject> go, Ref<Texture> texture)
{
    if (const Ref<RawImage> image = Of<RawImage>(go))
        image->SetTexture(texture);
}

void UIComponentManager::TextureSetColor(Ref<SceneObject> go, const Color& color)
{
    if (const Ref<RawImage> image = Of<RawImage>(go))
        image->SetColor(color);
}

float UIComponentManager::SliderGetValue(Ref<SceneObject> go)
{
    const Ref<Slider> slider = Of<Slider>(go);
    return slider ? slider->Value() : 0.0f;
}

void UIComponentManager::SliderSetValue(Ref<SceneObject> go, float value)
{
    if (const Ref<Slider> slider = Of<Slider>(go))
        slider->SetValue(value);
}

void UIComponentManager::SliderSetMinValue(Ref<SceneObject> go, float minValue)
{
    if (const Ref<Slider> slider = Of<Slider>(go))
        slider->SetMinValue(minValue);
}

void UIComponentManager::SliderSetMaxValue(Ref<SceneObject> go, float maxValue)
{
    if (const Ref<Slider> slider = Of<Slider>(go))
        slider->SetMaxValue(maxValue);
}

void UIComponentManager::ScrollRectEnabled(Ref<SceneObject> go)
{
    if (const Ref<ScrollView> scroll = Of<ScrollView>(go))
        scroll->SetEnabled(true);
}

void UIComponentManager::ScrollRectDisabled(Ref<SceneObject> go)
{
    if (const Ref<ScrollView> scroll = Of<ScrollView>(go))
        scroll->SetEnabled(false);
}

} // namespace Orvane
