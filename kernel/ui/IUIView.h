#pragma once

#include "engine/scene/SceneObject.h"

namespace Orvane
{

/// A record that a view shows.
class IUIData
{
public:
    virtual ~IUIData() = default;
    virtual int ID() const = 0;
};

/// A view, as its manager and its callers see it. `UIViewBase` is the base to derive from.
class IUIView
{
public:
    virtual ~IUIView() = default;

    virtual Engine::Ref<Engine::SceneObject> GetGO() const = 0;
    virtual void InitNull() = 0;
    virtual void InitData(const IUIData& data) = 0;

    /// Hands anything to a live view, which picks what it knows with `Value::TryGet`.
    virtual void PassData(const Engine::Value& data) = 0;

    virtual void CloseUI() = 0;
    virtual void ShowUI() = 0;
    virtual void HideUI() = 0;
    virtual void RefreshUI() = 0;
};

} // namespace Orvane
