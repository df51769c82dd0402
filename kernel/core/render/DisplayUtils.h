#pragma once

#include "engine/render/Renderers.h"
#include "engine/render/TextRenderer.h"

namespace Orvane
{

/// Puts sprites and texts into the world. Without a parent they stand at the root of the scene.
class DisplayUtils
{
public:
    static constexpr int DefaultSortingOrder = 5000;
    static constexpr int mc_DefaultFontSize = 20;

    static Engine::Ref<Engine::SceneObject> CreateWorldSprite(Engine::Ref<Engine::Transform> parent,
                                                              std::string name,
                                                              Engine::Ref<Engine::Sprite> sprite,
                                                              const Engine::Vector3& localPosition,
                                                              const Engine::Vector3& localScale,
                                                              int sortingOrder, const Engine::Color& color);
    static Engine::Ref<Engine::SceneObject> CreateWorldSprite(std::string name,
                                                              Engine::Ref<Engine::Sprite> sprite,
                                                              const Engine::Vector3& localPosition,
                                                              const Engine::Vector3& localScale,
                                                              int sortingOrder, const Engine::Color& color);

    /// The text lies flat on the ground, facing up.
    static Engine::Ref<Engine::TextRenderer> CreateWorldText(
        Engine::Ref<Engine::Transform> parent, std::string text, const Engine::Vector3& localPosition,
        int fontSize, float characterSize, const Engine::Color& color, Engine::Alignment textAnchor,
        Engine::LineAlignment textAlignment, int sortingOrder);
    static Engine::Ref<Engine::TextRenderer> CreateWorldText(
        std::string text, Engine::Ref<Engine::Transform> parent = nullptr,
        const Engine::Vector3& localPosition = {}, int fontSize = mc_DefaultFontSize,
        float characterSize = 1.0f, const Engine::Color& color = Engine::Color::White,
        Engine::Alignment textAnchor = Engine::Alignment::UpperLeft,
        Engine::LineAlignment textAlignment = Engine::LineAlignment::Left,
        int sortingOrder = DefaultSortingOrder);

private:
    static const Engine::Quaternion ms_Rotation;
};

} // namespace Orvane
