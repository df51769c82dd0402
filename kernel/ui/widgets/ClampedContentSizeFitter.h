#pragma once

#include "engine/ui/Layout.h"

namespace Orvane
{

/// Sizes its rectangle to its content like a size fitter, but never wider than `maxWdith` or taller than
/// `maxHeight`. A negative limit means none.
class ClampedContentSizeFitter final : public Engine::SizeFitter
{
public:
    float maxWdith() const { return m_MaxWidth; }
    void SetMaxWdith(float width);
    float maxHeight() const { return m_MaxHeight; }
    void SetMaxHeight(float height);

    void SetLayoutHorizontal() { Arrange(Engine::UiAxis::Horizontal); }
    void SetLayoutVertical() { Arrange(Engine::UiAxis::Vertical); }

protected:
    float FittedSize(Engine::UiAxis axis) override;
    void OnDisable() override;

private:
    float m_MaxWidth = -1.0f;
    float m_MaxHeight = -1.0f;

    ORVANE_TYPE(ClampedContentSizeFitter, Engine::SizeFitter, m_MaxWidth, m_MaxHeight)
};

} // namespace Orvane
