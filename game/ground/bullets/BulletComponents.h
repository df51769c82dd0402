#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/BulletModes.h"
#include "game/ground/combat/DamageComponents.h"

#include <array>
#include <cstdint>
#include <span>

namespace Orvane
{

/// The unit id of a report that ends an attack.
inline constexpr std::int32_t UNIT_END_ID = -100;

/// One cell of a unit: `bulletCount` bullets of the bullet row `bulletID`, from the owner's socket
/// `socketIndex` (socket 0 when the index is outside the owner's list).
struct BulletCell
{
    std::int32_t bulletID = 0;
    std::int16_t bulletCount = 0;
    std::int16_t socketIndex = 0;

    bool operator==(const BulletCell&) const = default;
};

/// A unit's cells in firing order, held inline in 512 bytes: at most `Capacity` cells.
class BulletCellList
{
public:
    static constexpr int Capacity = 63;

    /// False, and nothing changes, when the list is full.
    bool Add(const BulletCell& cell)
    {
        if (m_Length >= Capacity)
            return false;
        m_Cells[static_cast<std::size_t>(m_Length++)] = cell;
        return true;
    }

    void Clear() { m_Length = 0; }
    int Length() const { return m_Length; }
    bool IsEmpty() const { return m_Length == 0; }
    const BulletCell& operator[](int index) const { return m_Cells[static_cast<std::size_t>(index)]; }

    std::span<const BulletCell> Cells() const { return {m_Cells.data(), static_cast<std::size_t>(m_Length)}; }
    auto begin() const { return Cells().begin(); }
    auto end() const { return Cells().end(); }

private:
    std::int32_t m_Length = 0;
    std::array<BulletCell, Capacity> m_Cells{};
};
static_assert(sizeof(BulletCellList) <= 512);

/// One volley of an ordinary owner.
struct BulletUnit
{
    /// After its total time the unit starts again instead of passing to the next unit.
    bool loop = false;
    /// The owner faces the target at once when the unit starts and does not turn while waiting.
    bool moment = false;
    std::uint8_t animID = 0;
    BulletRotMode rotMode = BulletRotMode::RandomOffset;
    std::int32_t unitID = 0;
    /// Below 1: no sound.
    std::int32_t soundID = 0;
    /// Unit time from the start of the unit to the shot, and to its end.
    float delay = 0.0f;
    float total = 0.0f;
    /// Lifetime in seconds and distance limit of each bullet.
    float duration = 0.0f;
    float distance = 0.0f;
    /// Fan step in degrees between neighbouring bullets of a cell.
    float angle = 0.0f;
    /// Extents, in degrees, of each bullet's random rotation offset, and of its random position offset.
    Engine::Vector3 offsetRot{0.0f};
    Engine::Vector3 offsetPos{0.0f};
    BulletCellList bullets;
};

/// One volley of an automatic owner: a unit without `moment`.
struct BulletAutoUnit
{
    bool loop = false;
    std::uint8_t animID = 0;
    BulletRotMode rotMode = BulletRotMode::RandomOffset;
    std::int32_t unitID = 0;
    std::int32_t soundID = 0;
    float delay = 0.0f;
    float total = 0.0f;
    float duration = 0.0f;
    float distance = 0.0f;
    float angle = 0.0f;
    Engine::Vector3 offsetRot{0.0f};
    Engine::Vector3 offsetPos{0.0f};
    BulletCellList bullets;
};

/// One volley of an entity's behaviour-unit list: a unit without `moment`, `animID` or `distance`.
struct BehaviorUnit
{
    bool loop = false;
    BulletRotMode rotMode = BulletRotMode::RandomOffset;
    std::int32_t unitID = 0;
    std::int32_t soundID = 0;
    float delay = 0.0f;
    float total = 0.0f;
    float duration = 0.0f;
    float angle = 0.0f;
    Engine::Vector3 offsetRot{0.0f};
    Engine::Vector3 offsetPos{0.0f};
    BulletCellList bullets;
};

/// One bullet request: the bullets of one cell of one volley.
struct BulletEffect
{
    /// Draw a bullet id for the request: true for the volleys this client steps itself.
    bool verify = false;
    std::uint8_t influence = 0;
    BulletRotMode rotMode = BulletRotMode::RandomOffset;
    std::int16_t bulletCount = 0;
    std::int32_t bulletID = 0;
    std::int32_t unitID = 0;
    std::uint32_t ownerID = 0;
    float duration = 0.0f;
    float distance = 0.0f;
    float angle = 0.0f;
    /// The firing owner.
    Engine::Entity entity;
    EffectOrigin origin;
    Engine::Vector3 offsetRot{0.0f};
    Engine::Vector3 offsetPos{0.0f};
    /// World position and rotation of the muzzle socket.
    Engine::Vector3 socketPos{0.0f};
    Engine::Quaternion socketRot{1.0f, 0.0f, 0.0f, 0.0f};
};

/// A unit report, to the server or from it. `unitID` -100 ends the attack.
struct BulletSyncUnit
{
    std::uint8_t influence = 0;
    std::uint32_t ownerID = 0;
    /// The owner entity's unique id.
    std::uint32_t uniqueID = 0;
    std::int32_t unitID = 0;
    Engine::Vector3 targetPos{0.0f};
};

/// The step state of an ordinary owner.
struct BulletUnitComponent
{
    /// This client steps the units and sends their reports.
    bool self = false;
    /// A report went out and its end report is still due.
    bool sending = false;
    std::uint8_t influence = 0;
    /// Carried for the game logic.
    std::uint8_t endAnimID = 0;
    std::uint32_t ownerID = 0;
    BulletUnitStep step = BulletUnitStep::Idle;
    std::int32_t currentIndex = 0;
    float endAnimTime = 0.0f;
    /// Unit time of the current unit; it advances by `unitSpeed` times the frame time.
    float time = 0.0f;
    float unitSpeed = 0.0f;
    float turnSpeed = 0.0f;
};

/// The step state of an automatic owner.
struct BulletAutoComponent
{
    bool self = false;
    std::uint8_t influence = 0;
    std::uint32_t ownerID = 0;
    BulletUnitStep step = BulletUnitStep::Idle;
    std::int32_t currentIndex = 0;
    float time = 0.0f;
    float unitSpeed = 0.0f;
};

/// The unit row the unit list was built from (-1 for none), and the row asked for while
/// `BulletUnitAdjustTag` is on.
struct BulletUnitControlComponent
{
    std::int32_t current = -1;
    std::int32_t adjust = -1;
};

struct BulletSocketComponent
{
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// An owner's current target, and its position while it lives.
struct BulletTargetComponent
{
    Engine::Entity target;
    Engine::Vector3 targetPos{0.0f};
};

/// On while the owner is engaged; only owners with it on step their units.
struct BulletUnitTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// On while a reset of the owner's units is asked for.
struct BulletUnitResetTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// On while a switch to the unit row in `BulletUnitControlComponent::adjust` is asked for.
struct BulletUnitAdjustTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// The bullet mailbox's bullet requests.
struct BulletBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    BulletEffect effect;
};

/// The bullet mailbox's unit reports from the server, waiting to be handed to their owners.
struct BulletUnitSyncBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    BulletSyncUnit unit;
};

/// The bullet mailbox's unit reports waiting to be sent.
struct BulletUnitSendBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    BulletSyncUnit unit;
};

/// The bullet mailbox's unit row switches, each for one owner.
struct BulletUnitAdjustBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::int32_t adjust = 0;
    Engine::Entity entity;
};

/// An ordinary owner's unit list, in row order.
struct BulletUnitBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    BulletUnit unit;
};

/// An automatic owner's unit list.
struct BulletAutoUnitBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    BulletAutoUnit unit;
};

/// An entity's behaviour-unit list, in row order.
struct BehaviorUnitBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    BehaviorUnit unit;
};

/// The server's unit reports waiting for replay on this owner, oldest first.
struct BulletSyncBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    BulletSyncUnit unit;
};

/// A muzzle socket of an owner, in the owner's frame; index 0 first.
struct BulletSocketBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    Engine::Vector3 offsetPos{0.0f};
    Engine::Quaternion relativeRot{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Orvane
