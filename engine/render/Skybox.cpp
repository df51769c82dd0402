#include "engine/render/Skybox.h"

#include "engine/math/Matrix.h"
#include "engine/render/Camera.h"
#include "engine/render/Pipeline.h"

namespace Orvane::Engine
{
namespace
{

const Material& SkyOf(const Camera& camera)
{
    const Ref<Skybox> sky = camera.Owner().GetComponent<Skybox>();
    if (sky && sky->IsEnabled() && sky->material)
        return *sky->material;
    return Material::BuiltIn(Shader::mc_Skybox);
}

/// The sky lies at infinity, so only the camera's turn counts, and an orthographic camera sees it through
/// its field of view like any other.
Matrix4 ClipToWorld(const Camera& camera)
{
    constexpr float Near = 1.0f;
    constexpr float Far = 2.0f;
    const Matrix4 projection = Perspective(camera.fieldOfView, camera.Aspect(), Near, Far);
    return glm::inverse(projection * ViewMatrix(Vector3(0.0f), camera.GetTransform().Rotation()));
}

} // namespace

void Skybox::Draw(const Camera& camera)
{
    static const PropertyID clipToWorld("_ClipToWorld");
    PropertyBlock values;
    values.SetMatrix(clipToWorld, ClipToWorld(camera));
    Pipeline::DrawOverArea(SkyOf(camera), values);
}

} // namespace Orvane::Engine
