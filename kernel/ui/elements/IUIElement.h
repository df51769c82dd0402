#pragma once

#include "engine/scene/Transform.h"

namespace Orvane
{

/// An element of the id-based stack, as `UIElementManager` sees it.
class IUIElement
{
public:
    virtual ~IUIElement() = default;

    virtual int UIID() const = 0;
    virtual int LayerID() const = 0;
    virtual void Initialize(Engine::Ref<Engine::Transform> root) = 0;
    virtual void UIEnter() = 0;
    virtual void UIExit() = 0;
    virtual void UIPause() = 0;
    virtual void UIResume() = 0;
};

} // namespace Orvane
