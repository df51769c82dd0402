#pragma once

#include "engine/base/Enum.h"

namespace Orvane
{

enum class Gender
{
    Unknown = 0,
    Male = 1,
    Female = 2,
};
ORVANE_ENUM(Gender, Unknown, Male, Female)

/// A slot of the body.
enum class CharacterPartType
{
    None = -1,
    Head = 0,
    Hair = 1,
    Upper = 2,
    Lower = 3,
    Shoes = 4,
    Hand = 5,
    WholeBody = 6,
    Hat = 7,
    Ornament = 8,
};
ORVANE_ENUM(CharacterPartType, None, Head, Hair, Upper, Lower, Shoes, Hand, WholeBody, Hat, Ornament)

/// How a part of the face is changed.
enum class FaceModifyType
{
    None = 0,
    Material = 1,
    Chartlet = 2,
    BlendShape = 3,
};
ORVANE_ENUM(FaceModifyType, None, Material, Chartlet, BlendShape)

} // namespace Orvane
