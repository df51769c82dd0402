#pragma once

#include "engine/base/Type.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "game/ground/UnitFacing.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Orvane
{

/// The names and constants of sprite animation units, and the eight directions that a unit can face.
class AnimUnitManager
{
public:
    using Direction = UnitFacing;

    enum class DataLocation : std::int32_t
    {
        Assets = 0,
        Resources = 1,
    };

    /// The characters allowed in a unit's name.
    static constexpr std::string_view VALID_NAME =
        "abcdefghijklmnopqrstuvxywzABCDEFGHIJKLMNOPQRSTUVXYWZ0123456789_";
    static constexpr std::string_view ANIM_EXTENSION = "hka";
    static constexpr std::string_view ANIM_TYPE_EXTENSION = "hkt";
    static constexpr DataLocation DATA_LOCATION = DataLocation::Resources;
    static constexpr float mc_RadToDeg = 57.29578f;
    static constexpr Engine::Vector3 ms_Zero{0.0f, 0.0f, 0.0f};
    static constexpr Engine::Vector3 ms_Down{0.0f, -1.0f, 0.0f};

    AnimUnitManager() = delete;

    /// The sector of the direction in the XY plane, 0 to 8 in steps of 45 degrees from +x; a direction
    /// without x and y counts as down.
    static int ConvertAngleByVector(const Engine::Vector3& direction);
    /// The same in steps of 22 degrees, 0 to 16.
    static int ConvertDeepAngleByVector(const Engine::Vector3& direction);
    /// 0 to 7 as they are, anything else `Down`.
    static int ConvertAngle(int direction);
    /// The facing of a sector of 45 degrees; 8 is `Right` again, anything else `Down`.
    static int ConvertDirection(int angle);
    /// The same with the diagonals turned up or down.
    static int Convert4Direction(int angle);
    static int ConvertDirectionByVector(const Engine::Vector3& direction);
    static int Convert4DirectionByVector(const Engine::Vector3& direction);

    /// Sprite units keep no meshes by direction, so there is never a list.
    static const std::vector<Engine::Ref<Engine::Mesh>>* GetMeshList(Direction /*direction*/)
    {
        return nullptr;
    }
};
ORVANE_ENUM(AnimUnitManager::DataLocation, Assets, Resources)

} // namespace Orvane
