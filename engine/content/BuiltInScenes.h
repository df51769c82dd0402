#pragma once

#include "engine/content/AssetRequest.h"

namespace Orvane::Engine
{

/// A running load of a built-in scene. It goes on whether or not anybody holds it.
class SceneRequest : public std::enable_shared_from_this<SceneRequest>
{
public:
    explicit SceneRequest(AssetRequest asset) : m_Asset(std::move(asset)) {}

    /// The scene has replaced the others, or has turned out to be damaged, which is logged.
    bool IsDone() const { return m_Done; }

    /// Stands at 0.9 while the scene is ready but not yet activated.
    float Progress() const;

    /// On at first.
    void SetAllowActivation(bool allow) { m_AllowActivation = allow; }

private:
    friend class BuiltInScenes;

    void CheckNextFrame();
    void Check();

    AssetRequest m_Asset;
    bool m_AllowActivation = true;
    bool m_Done = false;
};

/// The scenes that are part of the application: the built-in resources "Scenes/<name>.scene". A load replaces
/// all loaded scenes.
class BuiltInScenes
{
public:
    /// False, with a logged error, for a scene that is missing or damaged.
    static bool Load(std::string_view name);

    /// Null, with a logged error, for a scene that is missing.
    static std::shared_ptr<SceneRequest> LoadAsync(std::string_view name);
};

} // namespace Orvane::Engine
