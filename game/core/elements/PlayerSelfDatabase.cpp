/*
 * Computes two values from the local player's stored data: where its entity stands, and how
 * another team relates to it.
 */
#include "game/core/elements/PlayerSelfDatabase.h"

#include "engine/ecs/Transforms.h"

namespace Orvane
{

using namespace Engine;

Vector3 PlayerSelfDatabase::Position()
{
    // The default matrix is the identity, whose translation is zero.
    return GetPlayerComponentData<LocalToWorld>().Position();
}

InfluenceFlag PlayerSelfDatabase::ConvertFlag(std::uint8_t influence)
{
    using enum InfluenceFlag;
    // Rows are the local team, and the table isn't symmetric: 1 sees 3 as Neutrality, 3 sees 1 as
    // Opponent.
    static constexpr InfluenceFlag table[3][3] = {
        {Friend, Opponent, Neutrality},
        {Opponent, Friend, Neutrality},
        {Opponent, Opponent, Friend},
    };
    const int own = ms_Influence == 0 ? 1 : ms_Influence;
    if (own > 3 || influence < 1 || influence > 3)
        return None;
    return table[own - 1][influence - 1];
}

} // namespace Orvane
