/*
 * Places each box by turning the socket's offset with the owner's world rotation and composing
 * both rotations, so boxes follow the owner; the world scale is not applied. Entities with an
 * empty socket list draw nothing.
 */
#include "game/bullets/BulletSocketDebugSystem.h"

#include "engine/math/Matrix.h"
#include "kernel/core/render/DrawUtils.h"

namespace Orvane
{

using namespace Engine;

void BulletSocketDebugSystem::OnUpdate()
{
    m_Query.ForEach([](Entity, const LocalToWorld& world, const Buffer<BulletSocketBufElement>& sockets) {
        if (sockets.empty())
            return;
        const Vector3 position = world.Position();
        const Quaternion rotation = world.Rotation();
        for (const BulletSocketBufElement& socket : sockets)
            DrawUtils::Box(position + rotation * socket.offsetPos, rotation * socket.relativeRot, mc_Size,
                           mc_Color);
    });
}

} // namespace Orvane
