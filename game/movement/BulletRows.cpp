// How each kind of bullet row sets a new bullet entity moving: the rows are data, the movement is the
// movement feature's.

#include "game/data/BulletSOConfig.h"
#include "game/movement/MoveManager.h"

#include <limits>

namespace Orvane::inline Data
{

namespace
{

/// The x and y of the direction, of length 1, or zero when there is hardly any.
Engine::Vector2 PlaneDirection(const Engine::Vector3& direction)
{
    const Engine::Vector2 flat(direction.x, direction.y);
    const float lengthSquared = Engine::Dot(flat, flat);
    if (!(lengthSquared > std::numeric_limits<float>::min()))
        return Engine::Vector2(0.0f);
    return flat / std::sqrt(lengthSquared);
}

} // namespace

void BulletLinearData::AddComponents(Engine::EntityWriterRef writer, Engine::Entity entity,
                                     const BulletParamModule& parameter) const
{
    if (parameter.axis == AxisPair::XY)
        MoveManager::BornDirection(writer, entity, PlaneDirection(parameter.direction));
    else
        MoveManager::BornDirection(writer, entity, parameter.direction);
}

void BulletBounceData::AddComponents(Engine::EntityWriterRef writer, Engine::Entity entity,
                                     const BulletParamModule& parameter) const
{
    MoveManager::BornBounce(writer, entity, percentWH, parameter.direction * moveSpeed, true);
}

void BulletSinusoidalData::AddComponents(Engine::EntityWriterRef writer, Engine::Entity entity,
                                         const BulletParamModule& parameter) const
{
    MoveManager::BornSinusoidal(writer, entity, amplitude, frequency, phase,
                                PlaneDirection(parameter.direction) * moveSpeed, parameter.position);
}

void BulletOrbitData::AddComponents(Engine::EntityWriterRef writer, Engine::Entity entity,
                                    const BulletParamModule& parameter) const
{
    MoveManager::BornOrbit(writer, entity, clockwise, changeSpeed, orbitRadius, parameter.position);
}

} // namespace Orvane::inline Data
