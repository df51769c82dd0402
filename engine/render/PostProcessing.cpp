/*
 * Runs a camera's full-screen effects between two off-screen buffers. `Prepare` sends the camera
 * to the first buffer if there are effects, and `Finish` passes the picture through them into the
 * real target. Only the last effect writes to that target, so the list must not become empty
 * between the two calls. The buffers are shared by all cameras, so one camera must finish before
 * the next prepares.
 */
#include "engine/render/PostProcessing.h"

#include "engine/render/Camera.h"
#include "engine/render/EnabledSet.h"
#include "engine/render/Pipeline.h"

namespace Orvane::Engine
{
namespace
{

/// The pictures between the effects, kept from frame to frame.
struct Buffers
{
    // Two are enough for any number of effects, since each reads one and writes the other or the
    // final target.
    std::array<Ref<RenderTarget>, 2> targets;
};

std::vector<const Material*> EffectsOf(const Camera& camera)
{
    std::vector<const Material*> effects;
    const PostProcessing* newest = EnabledSet<PostProcessing>::Newest();
    if (!camera.postProcessing || !newest)
        return effects;
    // Empty slots are skipped here, so `Finish` can count on the last entry being a real effect.
    for (const Ref<Material>& effect : newest->effects)
    {
        if (effect)
            effects.push_back(&*effect);
    }
    return effects;
}

/// As large as `like`, so that the camera's area has the same pixels in both.
RenderTarget& Buffer(std::size_t index, const RenderTarget& like)
{
    Ref<RenderTarget>& buffer = Immortal<Buffers>().targets.at(index);
    // Created at first use; later calls only fit the size.
    if (!buffer)
        buffer = Asset::Create<RenderTarget>(like.Layout(), true);
    buffer->Resize(like.Width(), like.Height());
    return *buffer;
}

void Run(const Material& effect, RenderTarget& source, const PostProcessing::Canvas& destination)
{
    const PixelRect& area = destination.area;
    const Vector2 size(source.Width(), source.Height());
    PropertyBlock values;
    values.SetTexture(Material::mc_MainTexture, &source);
    // Scale and offset that map the square's 0 to 1 onto the camera's area. An area of 960 by 540
    // at (960, 0) in a target of 1920 by 1080 gives a scale of (0.5, 0.5) and an offset of (0.5,
    // 0).
    values.SetVector(Material::mc_MainTextureTransform,
                     Vector4(Vector2(area.width, area.height) / size, Vector2(area.x, area.y) / size));
    // No background is given, so the destination keeps its colours, and an effect that blends
    // mixes with them.
    Pipeline::Begin(*destination.target, area, std::nullopt);
    Pipeline::DrawOverArea(effect, values);
}

} // namespace

PostProcessing::Canvas PostProcessing::Prepare(const Camera& camera, const Canvas& result)
{
    if (EffectsOf(camera).empty())
        return result;
    RenderTarget& buffer = Buffer(0, *result.target);
    // A camera that keeps the colours of earlier ones runs its effects over them too.
    if (camera.clearMode == ClearMode::Depth)
        buffer.CopyFrom(*result.target);
    return {&buffer, result.area};
}

void PostProcessing::Finish(const Camera& camera, const Canvas& drawn, const Canvas& result)
{
    // `Prepare` handed back the result itself, so the picture is already in place.
    if (drawn.target == result.target)
        return;
    const std::vector<const Material*> effects = EffectsOf(camera);
    const Canvas spare{&Buffer(1, *result.target), result.area};
    Canvas current = drawn;
    for (std::size_t index = 0; index < effects.size(); ++index)
    {
        const bool isLast = index + 1 == effects.size();
        // The source is never the destination. Three effects go from `drawn` to `spare`, back to
        // `drawn`, and then to `result`.
        const Canvas next = isLast ? result : current.target == drawn.target ? spare : drawn;
        Run(*effects[index], *current.target, next);
        current = next;
    }
}

void PostProcessing::OnEnable()
{
    EnabledSet<PostProcessing>::Add(*this);
}

void PostProcessing::OnDisable()
{
    EnabledSet<PostProcessing>::Remove(*this);
}

} // namespace Orvane::Engine
