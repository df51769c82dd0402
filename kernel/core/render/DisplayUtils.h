#pragma once

#include "engine/render/Renderers.h"
#include "engine/render/TextRenderer.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Puts sprites and texts into the world. Without a parent they stand at the root of the scene.
class DisplayUtils
{
public:
    static constexpr int DefaultSortingOrder = 5000;
    static constexpr int mc_DefaultFontSize = 20;

    static Ref<SceneObject> CreateWorldSprite(Ref<Transform> parent, std::string name, Ref<Sprite> sprite,
                                              const Vector3& localPosition, const Vector3& localScale,
                                              int sortingOrder, const Color& color);
    static Ref<SceneObject> CreateWorldSprite(std::string name, Ref<Sprite> sprite,
                                              const Vector3& localPosition, const Vector3& localScale,
                                              int sortingOrder, const Color& color);

    /// The text lies flat on the ground, facing up.
    static Ref<TextRenderer> CreateWorldText(Ref<Transform> parent, std::string text,
                                             const Vector3& localPosition, int fontSize, float characterSize,
                                             const Color& color, Alignment textAnchor,
                                             LineAlignment textAlignment, int sortingOrder);
    static Ref<TextRenderer> CreateWorldText(std::string text, Ref<Transform> parent = nullptr,
                                             const Vector3& localPosition = {},
                                             int fontSize = mc_DefaultFontSize, float characterSize = 1.0f,
                                             const Color& color = Color::White,
                                             Alignment textAnchor = Alignment::UpperLeft,
                                             LineAlignment textAlignment = LineAlignment::Left,
                                             int sortingOrder = DefaultSortingOrder);

private:
    static const Quaternion ms_Rotation;
};

} // namespace Orvane
