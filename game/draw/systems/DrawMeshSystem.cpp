/*
 * Sets up plain mesh entities and draws them. The draw row, culling box and optional offset are
 * added at birth; each update then queues a matrix per visible entity and draws the batches at the
 * end.
 */
#include "game/draw/systems/DrawMeshSystem.h"

#include "engine/render/Camera.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/draw/DrawManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

template <class Target>
void BornIn(Target& target, Entity entity, const DrawMeshManager::Parameter& parameter)
{
    target.Add(entity, DrawComponent{parameter.drawID});
    // The entity starts as not drawn and appears only after its check component is switched on.
    target.Add(entity, DrawCheckComponent{.draw = false, .boundSize = parameter.boundSize});
    target.Add(entity, DrawMeshComponent{});
    DrawMeshManager::BornOffset(target, entity, parameter.offset);
}

} // namespace

void DrawMeshManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    BornIn(writer, entity, parameter);
}

void DrawMeshManager::BornOffset(EntityWriterRef writer, Entity entity, const Vector3& offset)
{
    if (offset != Vector3(0.0f))
        writer.Add(entity, DrawOffsetComponent{offset});
}

void DrawMeshSystem::OnUpdate()
{
    if (!CameraManager::MainCamera())
        return;

    m_Query.ForEach([](const DrawCheckComponent& check, const DrawComponent& draw, const LocalToWorld& world,
                       const DrawOffsetComponent* shift) {
        if (!check.draw)
            return;
        Matrix4 matrix = world.value;
        // The w of 0 keeps the matrix affine. The shift ignores the entity's rotation: position
        // (2, 0, 3) with offset (0.5, 0, 0.5) is drawn at (2.5, 0, 3.5).
        if (shift)
            matrix[3] += Vector4(shift->offset, 0.0f);
        DrawManager::AddDrawTinyElement({.drawID = draw.drawID, .matrix = matrix});
    });
    DrawManager::DrawTinyBuffers();
}

} // namespace Orvane
