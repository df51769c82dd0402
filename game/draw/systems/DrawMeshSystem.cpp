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
    target.Add(entity, DrawCheckComponent{.draw = false, .boundSize = parameter.boundSize});
    target.Add(entity, DrawMeshComponent{});
}

} // namespace

void DrawMeshManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    BornIn(writer, entity, parameter);
}

void DrawMeshSystem::OnUpdate()
{
    if (!CameraManager::MainCamera())
        return;

    m_Query.ForEach(
        [](const DrawCheckComponent& check, const DrawComponent& draw, const LocalToWorld& world) {
            if (check.draw)
                DrawManager::AddDrawTinyElement({.drawID = draw.drawID, .matrix = world.value});
        });
    DrawManager::DrawTinyBuffers();
}

} // namespace Orvane
