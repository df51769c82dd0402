/*
 * Three systems that draw shadows, team marks and items from nothing but a draw row and a matrix.
 * Each one checks for a main camera, queues its visible entities in `DrawManager` and closes with
 * its own `DrawTinyBuffers` call. They differ in the row they pick and in how the matrix is made.
 */
#include "game/draw/systems/DrawTinySystems.h"

#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/draw/DrawManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

template <class Target>
void BornIn(Target& target, Entity entity, const DrawInfluenceManager::Parameter& parameter)
{
    target.Add(entity, DrawInfluenceComponent{parameter.redDrawID, parameter.blueDrawID});
    // Starts hidden; the mark is drawn only once `draw` has been set on this component.
    target.Add(entity, DrawCheckComponent{.draw = false, .boundSize = parameter.boundSize});
}

} // namespace

void DrawInfluenceManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    BornIn(writer, entity, parameter);
}

Matrix4 DrawShadowSystem::ShadowMatrix(const LocalToWorld& world, const DrawShadowComponent& shadow)
{
    // Starting from the identity leaves the shadow upright and at its mesh's own size, whatever
    // the entity's rotation or scale.
    Matrix4 matrix{1.0f};
    matrix[3] = Vector4(world.Position() + shadow.offset, 1.0f);
    return matrix;
}

void DrawShadowSystem::OnUpdate()
{
    if (!CameraManager::MainCamera())
        return;

    m_Query.ForEach([](const DrawCheckComponent& check, const DrawShadowComponent& shadow,
                       const LocalToWorld& world) {
        if (check.draw)
            DrawManager::AddDrawTinyElement({.drawID = shadow.drawID, .matrix = ShadowMatrix(world, shadow)});
    });
    DrawManager::DrawTinyBuffers();
}

std::int32_t DrawInfluenceSystem::DrawID(const DrawInfluenceComponent& influence, const InfluenceTag& team)
{
    // The row is picked at each draw, so a changed team shows at the next update without touching
    // the component.
    return team.team <= 1 ? influence.redDrawID : influence.blueDrawID;
}

void DrawInfluenceSystem::OnUpdate()
{
    if (!CameraManager::MainCamera())
        return;

    m_Query.ForEach([](const DrawCheckComponent& check, const DrawInfluenceComponent& influence,
                       const InfluenceTag& team, const LocalToWorld& world) {
        // Unlike a shadow, the mark takes the full world matrix and so turns and scales with its
        // entity.
        if (check.draw)
            DrawManager::AddDrawTinyElement({.drawID = DrawID(influence, team), .matrix = world.value});
    });
    DrawManager::DrawTinyBuffers();
}

void DrawItemSystem::OnUpdate()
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
