#pragma once

#include "engine/render/Alignment.h"
#include "engine/render/Renderer.h"

namespace Orvane::Engine
{

/// Draws a text in the world, in its object's xy plane and readable from -z. It breaks only at line feeds.
class TextRenderer final : public Renderer
{
public:
    std::string text;
    /// A line is `fontSize` times `characterSize` tenths of a unit high, less its leading.
    int fontSize = 20;
    float characterSize = 1.0f;
    Color color = Color::White;
    /// The place of the text that lies at the object's position.
    Alignment anchor = Alignment::UpperLeft;
    LineAlignment alignment = LineAlignment::Left;

    Bounds WorldBounds() const override;

private:
    using Inputs = std::tuple<std::string, int, float, Color, Alignment, LineAlignment, std::uint32_t>;

    void Submit(DrawSettings settings) override;
    void OnDestroy() override;

    Inputs PresentInputs() const;
    const Mesh& UpToDateMesh() const;

    mutable Ref<Mesh> m_Mesh;
    mutable Inputs m_BuiltFrom;

    ORVANE_TYPE(TextRenderer, Renderer, text, fontSize, characterSize, color, anchor, alignment)
};

} // namespace Orvane::Engine
