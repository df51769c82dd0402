#pragma once

#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{

class Camera;

/// The full-screen effects of the scene. Every camera with post-processing on runs them over its picture, in
/// order, before the cameras of its stack draw on top. An effect's material reads the picture so far as
/// "_MainTex", through "_MainTex_ST", and draws a square over the camera's area; its depth state is ignored.
/// Only the newest enabled component counts.
class PostProcessing final : public Component
{
public:
    std::vector<Ref<Material>> effects;

    /// For the renderer: an area of a target.
    struct Canvas
    {
        RenderTarget* target = nullptr;
        PixelRect area;
    };

    /// For the renderer: where `camera` draws, so that its effects can be run into `result` afterwards.
    /// That is `result` itself when the camera has none to run.
    static Canvas Prepare(const Camera& camera, const Canvas& result);
    /// For the renderer: runs the effects from what `Prepare` gave into `result`.
    static void Finish(const Camera& camera, const Canvas& drawn, const Canvas& result);

private:
    void OnEnable() override;
    void OnDisable() override;

    ORVANE_TYPE(PostProcessing, Component, effects)
};

} // namespace Orvane::Engine
