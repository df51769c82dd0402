#pragma once

#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "kernel/ui/UIViewBase.h"

// Small pieces of the interface: tinting images, rolling numbers, the point chooser, and printing pictures.

namespace Orvane
{

/// One image that can be tinted, and given back the colour it had when this was made.
class UIColorElement
{
public:
    explicit UIColorElement(Engine::Ref<Engine::Image> image);

    void Change(const Engine::Color& color);
    void Recover();

private:
    Engine::Ref<Engine::Image> m_Image;
    Engine::Color m_Origin = Engine::Color::White;
};

/// Images tinted with one colour, and restored, in the order added.
class UIColorGroup
{
public:
    UIColorGroup() = default;
    explicit UIColorGroup(const Engine::Color& color) : m_Color(color) {}

    int Count() const { return static_cast<int>(m_Elements.size()); }
    void Clear() { m_Elements.clear(); }
    void Add(std::shared_ptr<UIColorElement> element);
    /// Paints nothing until `Change`.
    void SetColor(const Engine::Color& color) { m_Color = color; }
    void Change();
    void Recover();

private:
    Engine::Color m_Color{0.5f, 0.5f, 0.5f, 1.0f};
    std::vector<std::shared_ptr<UIColorElement>> m_Elements;
};

/// A view of a number that rolls towards a new value in `m_Time` seconds. A subclass shows `m_Current` in
/// `RefreshData`, which runs in every frame of a roll.
class UIScrollView : public UIViewBase
{
public:
    void RefreshUI() override {}

    /// Ignores durations that are not positive.
    void SetTime(float time);
    /// Shows the number at once.
    void SetNumber(int number);
    void ResetNumber();
    /// Rolls from the number shown now; negative numbers are ignored.
    void ScrollingNumber(int number);

protected:
    void InitUI(const IUIData*) override {}
    virtual void RefreshData() {}
    void OnCreate() override;
    void OnUpdate() override;

    int m_Current = 0;
    int m_Real = 0;
    float m_Cumulative = 0.0f;
    float m_Time = 0.5f;

    ORVANE_TYPE(UIScrollView, UIViewBase, m_Time)
};

class UIFeatureUtils
{
public:
    UIFeatureUtils() = delete;

    static constexpr std::string_view mc_UIChooseClickPoint = "UIChooseClickPoint.prefab";

    /// Opens the overlay on panel 2 that hands the world point of the next click to `clickFunc`.
    static void LoadChooseClickPoint(Engine::Action<Engine::Vector3> clickFunc);
};

/// For debugging: its button writes the raw image's texture to the log as PNG.
class UIImageDataPrinter final : public Engine::Component
{
    void OnCreate() override;
    void Print();

    Engine::Ref<Engine::RawImage> m_RawImage;
    Engine::Ref<Engine::Button> m_Button;

    ORVANE_TYPE(UIImageDataPrinter, Engine::Component, m_RawImage, m_Button)
};

} // namespace Orvane
