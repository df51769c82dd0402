#pragma once

#include "engine/ui/Control.h"

namespace Orvane::Engine
{

/// A value within a range. It stretches its fill and moves its handle, each within its own parent.
class Slider : public Control, public DragHandler
{
public:
    Event<float> onValueChanged;

    /// Held within the range.
    float Value() const { return m_Value; }
    void SetValue(float value);
    void SetValueSilently(float value);

    float MinValue() const { return m_MinValue; }
    float MaxValue() const { return m_MaxValue; }
    void SetMinValue(float value) { SetRange(value, m_MaxValue); }
    void SetMaxValue(float value) { SetRange(m_MinValue, value); }
    void SetRange(float min, float max);

    /// From 0 at the least value to 1 at the greatest.
    float NormalizedValue() const { return InverseLerp(m_MinValue, m_MaxValue, m_Value); }

    void OnPointerDown(PointerEvent& event) override;
    void OnDragPossible(PointerEvent& event) override { event.useDragThreshold = false; }
    void OnDrag(PointerEvent& event) override;
    void OnMove(AxisEvent& event) override;

protected:
    void OnChanged() override;

private:
    UiAxis Direction() const { return m_Vertical ? Vertical : Horizontal; }
    std::optional<float> FractionAt(const PointerEvent& event) const;

    float m_Value = 0.0f;
    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    bool m_WholeNumbers = false;
    bool m_Vertical = false;
    Ref<UiRect> m_Fill;
    Ref<UiRect> m_Handle;
    /// From the middle of the handle to where it was gripped, as a fraction of the way.
    float m_Grip = 0.0f;

    ORVANE_TYPE(Slider, Control, m_Value, m_MinValue, m_MaxValue, m_WholeNumbers, m_Vertical, m_Fill,
                m_Handle)
};

} // namespace Orvane::Engine
