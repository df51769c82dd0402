#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/InfluenceComponents.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <cstdint>

namespace Orvane
{

/// The local player: the user, the team, the unique id and entity that stand for the player in the world,
/// and whether automatic attack is on. The game flow fills it; main thread only.
class PlayerSelfDatabase
{
public:
    PlayerSelfDatabase() = delete;

    static bool AutoAttack() { return ms_AutoAttack; }
    static void SetAutoAttack(bool autoAttack) { ms_AutoAttack = autoAttack; }
    static std::uint8_t Influence() { return ms_Influence; }
    static std::uint32_t UserID() { return ms_UserID; }
    static std::uint32_t UniqueID() { return ms_UniqueID; }
    static std::int32_t Exp() { return ms_Exp; }
    static std::int32_t Level() { return ms_Level; }
    static Engine::Entity GetEntity() { return ms_Entity; }

    /// The player entity's world position; zero without an entity or its world matrix.
    static Engine::Vector3 Position();

    static void Initialize() {}

    /// Forgets the unique id and the entity; the rest stays.
    static void Exit()
    {
        ms_UniqueID = 0;
        ResetEntity();
    }

    static void ResetEntity() { ms_Entity = {}; }
    static bool ExistEntity() { return static_cast<bool>(ms_Entity); }

    static bool IsPlayer(std::uint32_t userID) { return userID != 0 && userID == ms_UserID; }
    static bool SameTeam(std::uint8_t influence) { return influence != 0 && influence == ms_Influence; }

    static void SyncAutoAttack(bool autoAttack) { ms_AutoAttack = autoAttack; }
    static void SyncInfluence(std::uint8_t influence) { ms_Influence = influence; }
    static void SyncUserID(std::uint32_t userID) { ms_UserID = userID; }
    static void SyncUniqueID(std::uint32_t uniqueID) { ms_UniqueID = uniqueID; }
    static void SyncEntity(Engine::Entity entity) { ms_Entity = entity; }

    /// The player entity's component, or the all-zero value.
    template <class T>
    static T GetPlayerComponentData()
    {
        if (ms_Entity)
            if (const T* const value = EntityWorldManager::GetEntityManager().Find<T>(ms_Entity))
                return *value;
        return T{};
    }

    /// How a team stands to the local one, for teams 1 to 3; a player without a team counts as team 1.
    static InfluenceFlag ConvertFlag(std::uint8_t influence);

private:
    static inline bool ms_AutoAttack = false;
    static inline std::uint8_t ms_Influence = 0;
    static inline std::uint32_t ms_UserID = 0;
    static inline std::uint32_t ms_UniqueID = 0;
    static inline std::int32_t ms_Exp = 0;
    static inline std::int32_t ms_Level = 1;
    static inline Engine::Entity ms_Entity;
};

} // namespace Orvane
