#include "kernel/core/render/DisplayUtils.h"

#include "engine/math/Rotation.h"

namespace Orvane
{

using namespace Engine;

const Quaternion DisplayUtils::ms_Rotation = FromEuler(90.0f, 0.0f, 0.0f);

Ref<SceneObject> DisplayUtils::CreateWorldSprite(Ref<Transform> parent, std::string name, Ref<Sprite> sprite,
                                                 const Vector3& localPosition, const Vector3& localScale,
                                                 int sortingOrder, const Color& color)
{
    const Ref<SceneObject> object = SceneObject::Create(std::move(name), parent);
    object->GetTransform().SetLocalPosition(localPosition);
    object->GetTransform().SetLocalScale(localScale);

    const Ref<SpriteRenderer> renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->sortingOrder = sortingOrder;
    renderer->color = color;
    return object;
}

Ref<SceneObject> DisplayUtils::CreateWorldSprite(std::string name, Ref<Sprite> sprite,
                                                 const Vector3& localPosition, const Vector3& localScale,
                                                 int sortingOrder, const Color& color)
{
    return CreateWorldSprite(nullptr, std::move(name), sprite, localPosition, localScale, sortingOrder,
                             color);
}

Ref<TextRenderer> DisplayUtils::CreateWorldText(Ref<Transform> parent, std::string text,
                                                const Vector3& localPosition, int fontSize,
                                                float characterSize, const Color& color, Alignment textAnchor,
                                                LineAlignment textAlignment, int sortingOrder)
{
    const Ref<SceneObject> object = SceneObject::Create("Orvane_Text", parent);
    object->GetTransform().SetLocalPosition(localPosition);
    object->GetTransform().SetLocalRotation(ms_Rotation);

    const Ref<TextRenderer> renderer = object->AddComponent<TextRenderer>();
    renderer->anchor = textAnchor;
    renderer->alignment = textAlignment;
    renderer->text = std::move(text);
    renderer->fontSize = fontSize;
    renderer->characterSize = characterSize;
    renderer->color = color;
    renderer->sortingOrder = sortingOrder;
    return renderer;
}

Ref<TextRenderer> DisplayUtils::CreateWorldText(std::string text, Ref<Transform> parent,
                                                const Vector3& localPosition, int fontSize,
                                                float characterSize, const Color& color, Alignment textAnchor,
                                                LineAlignment textAlignment, int sortingOrder)
{
    return CreateWorldText(parent, std::move(text), localPosition, fontSize, characterSize, color, textAnchor,
                           textAlignment, sortingOrder);
}

} // namespace Orvane
