#pragma once

#include "engine/ecs/EntityWriter.h"
#include "engine/math/Vector.h"
#include "game/ground/bullets/BulletComponents.h"

#include <cstdint>

namespace msg
{
class SyncBulletUnits_S2C;
}

namespace Orvane
{

/// Gives owners their bullet units, muzzle sockets and control state from the configuration tables, asks
/// for switches of an owner's unit row, and feeds the server's unit reports into the world. Main thread only.
///
/// The fills take either writer. A command buffer is filled inside the call, from the tables as they can be
/// had then; the entity manager is filled as soon as each table is loaded, unless the entity is gone by then.
class BulletManager
{
public:
    static constexpr std::int32_t UNIT_END_ID = Orvane::UNIT_END_ID;

    struct UnitParameter
    {
        /// Also give the step state: this client steps the units.
        bool addComponent = false;
        /// Give an empty replay buffer: the owner replays the server's reports.
        bool addSyncBuf = false;
        /// Volleys are reported to the server.
        bool self = false;
        std::uint8_t influence = 0;
        std::uint32_t ownerID = 0;
        std::int32_t unitConfigID = 0;
        std::int32_t socketConfigID = 0;
    };

    static void FillUnit(Engine::EntityWriterRef writer, Engine::Entity entity,
                         const UnitParameter& parameter);
    static void FillAutoUnit(Engine::EntityWriterRef writer, Engine::Entity entity,
                             const UnitParameter& parameter);
    /// Nothing for a unit row below 1 or a null entity.
    static void FillBehaviorUnit(Engine::EntityWriterRef writer, Engine::Entity entity, std::int32_t unitID);
    /// Nothing for a socket row below 1 or a null entity.
    static void FillSocket(Engine::EntityWriterRef writer, Engine::Entity entity, std::int32_t socketID);

    static void BornBehaviorUnit(Engine::EntityWriterRef writer, Engine::Entity entity);
    static void BornSocket(Engine::EntityWriterRef writer, Engine::Entity entity,
                           const Engine::Vector3& eulerAngle);

    /// Asks for the owner's unit list to be rebuilt from row `unitID`; nothing for an id below 1, a null
    /// entity, or a world without the unit system.
    static void AdjustUnit(Engine::Entity entity, std::int32_t unitID);

    /// Queues the server's unit reports; entries without an owner, unit or team are skipped.
    static void SyncBulletUnits(const msg::SyncBulletUnits_S2C* units);

    /// The rotation of Euler angles in degrees: about z, then x, then y.
    static Engine::Quaternion EulerRotation(const Engine::Vector3& degrees);
};

} // namespace Orvane
