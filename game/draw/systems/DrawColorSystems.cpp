/*
 * Settles the tint of each entity and draws skeletal entities with it. A parallel job moves the
 * newest queued colour into `DrawPropertyColorComponent`, and the skeletal draw reads that
 * component, so code that wants a tint only appends to the buffer.
 */
#include "game/draw/systems/DrawColorSystems.h"

#include "engine/ecs/World.h"
#include "engine/render/Graphics.h"
#include "game/ground/SystemGroups.h"
#include "kernel/core/render/ShaderUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/DrawSOConfig.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/media/draw/MeshManager.h"

namespace Orvane
{

using namespace Engine;

void DrawColorSystem::RefreshColorJob::Execute(DrawPropertyColorComponent& property,
                                               Buffer<DrawColorBufElement>& colors) const
{
    // No request means no change: the entity keeps its last tint.
    if (colors.empty())
        return;
    // The colour has to be read before the buffer is cleared.
    property.color = colors.back().color;
    colors.clear();
}

void DrawColorSystem::OnUpdate()
{
    // While time stands still the requests stay queued, and the first update with time running
    // takes the last of them.
    if (!(Time().deltaTime > 0.0f))
        return;

    const RefreshColorJob job;
    m_Query.ForEachParallel([&job](DrawPropertyColorComponent& property,
                                   Buffer<DrawColorBufElement>& colors) { job.Execute(property, colors); });
}

Vector4 DrawSkeletalSystem::AnimData(const DrawSkeletalAnimComponent& anim)
{
    // The bytes are converted by value, so an index of 3 reaches the shader as 3.0, not as a bit
    // pattern.
    return {anim.originTime, static_cast<float>(anim.animEnable), static_cast<float>(anim.animIndex),
            static_cast<float>(anim.animSpeed)};
}

void DrawSkeletalSystem::OnUpdate()
{
    if (!CameraManager::MainCamera())
        return;
    const DrawSOConfig* const table = DataSOManager::Get<DrawSOConfig>();
    if (!table)
        return;

    PropertyBlock block;
    m_Query.ForEach([&](const DrawCheckComponent& check, const DrawComponent& draw,
                        const DrawPropertyColorComponent& color, const DrawSkeletalAnimComponent& anim,
                        const LocalToWorld& world) {
        const DrawSOData* row = nullptr;
        Ref<Mesh> mesh;
        Ref<Material> material;
        if (!check.draw || !table->TryGet(draw.drawID, row) || !MeshManager::Get(row->meshID, mesh) ||
            !MaterialManager::Get(row->matID, material))
            return;

        const Vector4 animData[1] = {AnimData(anim)};
        // Both properties are written again before each draw because one block serves all
        // entities.
        block.SetColor(ShaderUtils::Color, color.color);
        block.SetVectorArray(ShaderUtils::AnimData, animData);
        Graphics::DrawMesh(*mesh, *material, world.value, &block,
                           {.castShadows = row->castShadows, .receiveShadows = row->receiveShadows});
    });
}

} // namespace Orvane
