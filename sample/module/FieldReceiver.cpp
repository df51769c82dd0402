#include "sample/module/FieldReceiver.h"

#include "game/buildings/BuildingManager.h"
#include "game/bullets/BulletManager.h"
#include "game/combat/HealthManager.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/field/GadaboutManager.h"
#include "game/field/MineManager.h"
#include "game/ground/combat/HitComponents.h"
#include "game/input/InputSystems.h"
#include "game/root/access/EntityCommonManager.h"
#include "game/sync/EntityTransformManager.h"
#include "game/traps/TrapManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/net/proto/WireNumbers.h"
#include "sample/module/ConnectionStatus.h"
#include "sample/module/FieldContent.h"
#include "sample/module/FieldFlags.h"
#include "sample/module/FieldItems.h"
#include "sample/module/FieldLayout.h"
#include "sample/module/FieldLooks.h"
#include "sample/module/FieldMatch.h"
#include "sample/module/FieldMinecarts.h"
#include "sample/module/SampleField.h"

#include <cmath>
#include <cstddef>
#include <fmt/format.h>
#include <google/protobuf/arena.h>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

Quaternion RotationOf(const msg::NetQuaternion& rotation)
{
    const Quaternion received(rotation.w(), rotation.x(), rotation.y(), rotation.z());
    // A rotation left out of the message is all zeros, which turns nothing.
    return received == Quaternion(0.0f, 0.0f, 0.0f, 0.0f) ? Quaternion(1.0f, 0.0f, 0.0f, 0.0f) : received;
}

/// The body of a net frame that decoded.
std::span<const std::uint8_t> BodyOf(const NetBytes& bytes)
{
    std::size_t index = 0;
    const std::int32_t length = NetDataWrapper::Decode32(*bytes, index);
    return std::span(*bytes).subspan(6, static_cast<std::size_t>(length) - 2);
}

/// Takes out of a message from the server what holds a number that is no number, before any of it reaches
/// the field: each entry that holds one, where the entries of its kind stand on their own, and otherwise the
/// whole message. False when nothing is left to take. The refusals are logged as warnings, which the log
/// bounds as it does every warning that comes in floods.
template <class Message>
bool TakeNumbers(Message& message, const NetBytes& bytes)
{
    static const WireNumbers::Kind& kind = WireNumbers::KindOf<Message>();
    const WireNumbers::Verdict verdict = WireNumbers::Check(kind, BodyOf(bytes));
    if (verdict.Sound())
        return true;
    const std::string what = verdict.whole
                                 ? fmt::format("a {}", Message::descriptor()->name())
                                 : fmt::format("{} of {} {} of a {}", verdict.refused.size(), verdict.entries,
                                               kind.entries->name(), Message::descriptor()->name());
    LogManager::FormatWarning("FieldReceiver refused {0} from the server: its {1} is no number", what,
                              WireNumbers::Where(message, kind, verdict));
    if (verdict.whole || verdict.refused.size() == static_cast<std::size_t>(verdict.entries))
        return false;
    WireNumbers::Drop(message, kind, verdict);
    return true;
}

/// Decodes the body as `Message` and hands it to `apply`; a body that does not decode is left to the next
/// receiver, and what of it holds what is no number is refused.
template <class Message, auto apply>
bool Handle(const NetBytes& bytes)
{
    std::uint16_t netID = 0;
    std::optional<Message> message = NetDataWrapper::Decode<Message>(*bytes, netID);
    if (!message)
        return false;
    if (TakeNumbers(*message, bytes))
        apply(std::as_const(*message));
    return true;
}

/// Decodes the body as `Message` into storage kept from one frame of its kind to the next, and hands it to
/// `apply`: the large, frequent frames (the server's transforms and health snapshots) are made in an arena
/// whose first block is kept and grown to hold the largest frame so far, so that their entries take nothing
/// from the heap. A message cleared for reuse would free and make anew every entry's position and rotation.
/// A body that does not decode is left to the next receiver, as with `Handle`.
template <class Message, auto apply>
bool HandleKept(const NetBytes& bytes)
{
    constexpr std::size_t firstBlock = 4096;
    static std::vector<std::byte> block(firstBlock);
    static bool isInUse = false;
    // A frame of the same kind handled from within `apply` gets storage of its own.
    if (isInUse)
        return Handle<Message, apply>(bytes);

    std::size_t used = 0;
    {
        google::protobuf::ArenaOptions options;
        options.initial_block = reinterpret_cast<char*>(block.data());
        options.initial_block_size = block.size();
        google::protobuf::Arena arena(options);
        Message* const message = google::protobuf::Arena::CreateMessage<Message>(&arena);
        std::uint16_t netID = 0;
        if (!NetDataWrapper::DecodeInto(*message, *bytes, netID))
            return false;
        isInUse = true;
        struct Release
        {
            ~Release() { isInUse = false; }
        } const release;
        if (TakeNumbers(*message, bytes))
            apply(std::as_const(*message));
        used = arena.SpaceAllocated();
    }
    // The next frame of the kind fits the first block if it is no larger than this one.
    if (used > block.size())
        block.resize(used);
    return true;
}

/// How far beyond the field a shot's aim may lie: a shot fired at no target aims where the click ray through
/// the fire control ended, which starts a little in front of the camera over the field and reaches this far.
constexpr float mc_AimReach = CameraManager::CLICK_ORIGIN_OFFSET + mc_ClickRayLength;

/// Whether a position (and the scale of what stands there) that the server sent can be on the field, or lie
/// as far as `beyond` outside it. One that cannot is refused with a warning, which the log bounds however
/// many a server sends. The numbers are finite: the message was checked as it came.
bool IsUsable(std::string_view what, std::uint32_t id, const Vector3& position, float scale = 1.0f,
              float beyond = 0.0f)
{
    if (Sample::FieldLayout::IsNearTheField(position, beyond))
        return true;
    LogManager::FormatWarning(
        "FieldReceiver refused a position off the field, {0} ( {1}, {2}, {3} ) scale {4} of {5}", what,
        position.x, position.y, position.z, scale, id);
    return false;
}

void SyncTransforms(const msg::SyncTransforms_S2C& message)
{
    for (const msg::NetTransform& transform : message.transforms())
    {
        const Vector3 position(transform.position().x(), transform.position().y(), transform.position().z());
        if (!IsUsable("transform", transform.uniqueid(), position, transform.scale()))
            continue;
        // The server sends the player's own unit only to say where it holds it, once the client joins: the
        // field takes the player there, also when the unit is not on the field yet.
        if (SampleField::PlacePlayer(transform.uniqueid(), {position, RotationOf(transform.rotation())}))
            continue;
        SampleField::TakeUnit(transform.uniqueid(), position);
        FieldLooks::HearTransform(transform.uniqueid(), position, RotationOf(transform.rotation()),
                                  transform.scale());
        EntityTransformManager::SyncTransform(transform.uniqueid(), position,
                                              RotationOf(transform.rotation()), transform.scale());
    }
}

void SyncHealths(const msg::SyncHealths_S2C& message)
{
    for (const msg::NetMsgHealth& health : message.healths())
    {
        if (health.limit() > 0)
            FieldLooks::HearHealth(health.uniqueid(), health.current());
    }
    HealthManager::SyncHealths(&message);
}

void SyncTrapState(const msg::SyncTrapState_S2C& message)
{
    // The target is named by its unique id, which is 32 bits wide on the field.
    if (message.targetuserid() < 0 || message.targetuserid() > std::numeric_limits<std::uint32_t>::max())
        return LogManager::FormatWarning("FieldReceiver ignores the trap state for target {0}",
                                         message.targetuserid());
    TrapManager::TriggerTrap(message.trapconfigid(), message.trapuniqueid(),
                             static_cast<std::uint32_t>(message.targetuserid()));
}

void UpgradeMinecart(const msg::UpgradeMinecart_S2C& message)
{
    if (message.errorcode() != 0)
        return LogManager::FormatWarning("FieldReceiver: the server refused the minecart upgrade ({0})",
                                         message.errorcode());
    if (message.influence() > std::numeric_limits<std::uint8_t>::max())
        return LogManager::FormatWarning("FieldReceiver ignores the minecart upgrade of team {0}",
                                         message.influence());
    MineManager::AdjustMinecart(static_cast<std::uint8_t>(message.influence()), message.level());
}

/// The first grant of a server names the user that this client plays there, and the later ones the same user
/// again, which the field already plays; the grant itself is the bullet ids' own receiver's, which comes
/// next. A grant for user 0 of no ids says that every unit of the field is held, and is this receiver's.
bool TakeUser(const NetBytes& bytes)
{
    std::uint16_t netID = 0;
    const std::optional<msg::GetBulletIDRange_S2C> grant =
        NetDataWrapper::Decode<msg::GetBulletIDRange_S2C>(*bytes, netID);
    if (!grant)
        return false;
    if (grant->userid() == 0 && grant->idcount() == 0)
    {
        ConnectionStatus::WaitForPlace();
        return true;
    }
    if (grant->userid() <= 0 || grant->userid() > std::numeric_limits<std::uint32_t>::max())
    {
        LogManager::FormatWarning("FieldReceiver ignores the grant for user {0}", grant->userid());
        return false;
    }
    SampleField::TakePlayer(static_cast<std::uint32_t>(grant->userid()));
    ConnectionStatus::Joined();
    return false;
}

/// Another client's bullet struck the player, whose health is this client's: it takes the hit as a bullet
/// of its own field would have dealt it. Hits on what the server owns come back in its health snapshots.
void BulletHit(const msg::SyncBulletHit_S2C& message)
{
    const Entity player = PlayerSelfDatabase::GetEntity();
    if (message.hituniqueid() == 0 || message.hituniqueid() != PlayerSelfDatabase::UniqueID() ||
        !EntityCommonManager::ExistEntity(player))
        return;
    if (message.userid() <= 0 || message.userid() > std::numeric_limits<std::uint32_t>::max() ||
        PlayerSelfDatabase::IsPlayer(static_cast<std::uint32_t>(message.userid())))
        return LogManager::FormatWarning("FieldReceiver ignores a hit by user {0}", message.userid());
    DamageResult hit{.ownerID = static_cast<std::uint32_t>(message.userid()),
                     .uniqueID = message.verifyid(),
                     .options = DamageOptions::Damage,
                     .originType = static_cast<DamageOrigin>(message.origintype()),
                     .paramData = {.atk = message.atk(),
                                   .increase = message.increase(),
                                   .crit = message.crit(),
                                   .critDamage = message.critdamage()}};
    Vector3 position{0.0f};
    if (EntityCommonManager::QueryPosition(player, position))
        hit.position = position;
    EntityCommonManager::AddBufferElement(player, HitBufElement{hit});
}

void HitHint(const msg::SyncHitHint_S2C& message)
{
    if (PlayerSelfDatabase::IsPlayer(message.data().ownerid()))
        EventDispatcher::TriggerEvent(Events::UIEvent::HitHint, message.data().ownerid());
}

void SyncWeaponUnit(const msg::SyncWeaponUnit_S2C& message)
{
    if (message.userid() <= 0 || message.userid() > std::numeric_limits<std::uint32_t>::max())
        return LogManager::FormatWarning("FieldReceiver ignores the shot of user {0}", message.userid());
    const Vector3 target(message.posx(), message.posy(), message.posz());
    if (IsUsable("shot", message.uniqueid(), target, 1.0f, mc_AimReach))
        FieldMatch::SyncWeaponUnit(static_cast<std::uint32_t>(message.userid()), message.unitid(),
                                   message.uniqueid(), target);
}

void OccupyFlag(const msg::OccupyFlag_S2C& message)
{
    // Team 0 holds a flag that no team holds, as the middle one stands at first. A confirmation waits for its
    // flag, so one for an id that is no flag of the field would wait for ever (an id below the first wraps
    // round to one far beyond the last).
    const std::uint32_t flag = message.flaguniqueid() - Sample::FieldContent::mc_FirstFlagID;
    if (message.influence() > std::numeric_limits<std::uint8_t>::max() ||
        flag >= static_cast<std::uint32_t>(Sample::FieldContent::mc_Flags))
        return LogManager::FormatWarning("FieldReceiver ignores the flag {0} for team {1}",
                                         message.flaguniqueid(), message.influence());
    FieldFlags::Confirm(message.flaguniqueid(), static_cast<std::uint8_t>(message.influence()));
}

void ChangeWeapon(const msg::SyncChangeWeapon_S2C& message)
{
    if (message.userid() <= 0 || message.userid() > std::numeric_limits<std::uint32_t>::max())
        return LogManager::FormatWarning("FieldReceiver ignores the weapon of user {0}", message.userid());
    FieldMatch::ChangeWeapon(static_cast<std::uint32_t>(message.userid()), message.weaponid());
}

} // namespace

void FieldReceiver::RegisterCallback()
{
    AddByteCallback(msg::ID_GetBulletIDRange_S2C, &TakeUser);
    AddByteCallback(msg::ID_SyncBulletHit_S2C, &Handle<msg::SyncBulletHit_S2C, &BulletHit>);
    AddByteCallback(msg::ID_SyncHitHint_S2C, &Handle<msg::SyncHitHint_S2C, &HitHint>);
    AddByteCallback(msg::ID_SyncWeaponUnit_S2C, &Handle<msg::SyncWeaponUnit_S2C, &SyncWeaponUnit>);
    AddByteCallback(msg::ID_SyncChangeWeapon_S2C, &Handle<msg::SyncChangeWeapon_S2C, &ChangeWeapon>);
    AddByteCallback(msg::ID_SyncTransforms_S2C, &HandleKept<msg::SyncTransforms_S2C, &SyncTransforms>);
    AddByteCallback(msg::ID_SyncHealths_S2C, &HandleKept<msg::SyncHealths_S2C, &SyncHealths>);
    AddByteCallback(msg::ID_SyncBulletUnits_S2C,
                    &Handle<msg::SyncBulletUnits_S2C,
                            [](const msg::SyncBulletUnits_S2C& m) { BulletManager::SyncBulletUnits(&m); }>);
    AddByteCallback(msg::ID_CreateItems_S2C, &Handle<msg::CreateItems_S2C, &FieldItems::Replace>);
    AddByteCallback(
        msg::ID_CreateTraps_S2C,
        &Handle<msg::CreateTraps_S2C, [](const msg::CreateTraps_S2C& m) { TrapManager::AddTraps(&m); }>);
    AddByteCallback(
        msg::ID_DestroyTraps_S2C,
        &Handle<msg::DestroyTraps_S2C, [](const msg::DestroyTraps_S2C& m) { TrapManager::RemoveTraps(&m); }>);
    AddByteCallback(msg::ID_SyncTrapState_S2C, &Handle<msg::SyncTrapState_S2C, &SyncTrapState>);
    AddByteCallback(msg::ID_CreateBuildings_S2C,
                    &Handle<msg::CreateBuildings_S2C,
                            [](const msg::CreateBuildings_S2C& m) { BuildingManager::AddBuildings(&m); }>);
    AddByteCallback(msg::ID_DestroyBuildings_S2C,
                    &Handle<msg::DestroyBuildings_S2C, [](const msg::DestroyBuildings_S2C& m) {
                        BuildingManager::RemoveBuildings(&m);
                    }>);
    AddByteCallback(msg::ID_SyncBuildingBehaviors_S2C,
                    &Handle<msg::SyncBuildingBehaviors_S2C,
                            [](const msg::SyncBuildingBehaviors_S2C& m) { BuildingManager::Behaviors(&m); }>);
    AddByteCallback(msg::ID_CreateMinecarts_S2C, &Handle<msg::CreateMinecarts_S2C, &FieldMinecarts::Take>);
    AddByteCallback(msg::ID_DestroyMinecarts_S2C,
                    &Handle<msg::DestroyMinecarts_S2C,
                            [](const msg::DestroyMinecarts_S2C& m) { MineManager::RemoveMinecarts(&m); }>);
    AddByteCallback(msg::ID_UpgradeMinecart_S2C, &Handle<msg::UpgradeMinecart_S2C, &UpgradeMinecart>);
    AddByteCallback(msg::ID_FactorySwitch_S2C,
                    &Handle<msg::FactorySwitch_S2C, [](const msg::FactorySwitch_S2C& m) {
                        MineManager::FactorySwitch(m.stop() != 0);
                    }>);
    AddByteCallback(msg::ID_OccupyFlag_S2C, &Handle<msg::OccupyFlag_S2C, &OccupyFlag>);
    AddByteCallback(msg::ID_CreateGadabouts_S2C,
                    &Handle<msg::CreateGadabouts_S2C,
                            [](const msg::CreateGadabouts_S2C& m) { GadaboutManager::AddGadabouts(&m); }>);
    AddByteCallback(msg::ID_DestroyGadabouts_S2C,
                    &Handle<msg::DestroyGadabouts_S2C, [](const msg::DestroyGadabouts_S2C& m) {
                        GadaboutManager::RemoveGadabouts(&m);
                    }>);
}

} // namespace Orvane
