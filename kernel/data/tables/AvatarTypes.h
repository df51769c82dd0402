#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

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

/// The key of a modify part in a character modifier; bit flags.
enum class CharacterModifyFlag : std::uint32_t
{
    None = 0,
    Part = 1,
    BlendShape = 2,
    Material = 4,
    Properties = 8,
    FaceMesh = 16,
};
ORVANE_ENUM(CharacterModifyFlag, None, Part, BlendShape, Material, Properties, FaceMesh)

/// The groups of an avatar record that are stored and exchanged apart.
enum class CharacterDataCategory : std::uint8_t
{
    Head = 0,
    Hair = 1,
    Others = 2,
};
ORVANE_ENUM(CharacterDataCategory, Head, Hair, Others)

/// The material slots of the head renderer.
enum class HeadMaterialIndex
{
    Head = 0,
    Body = 1,
    Eyeball = 2,
    MeiMao = 3,
};
ORVANE_ENUM(HeadMaterialIndex, Head, Body, Eyeball, MeiMao)

/// The use class of a dress item.
enum class DressUseType
{
    Unknown = -1,
    Universal = 0,
    Common = 1,
    BlindBox = 2,
    Script = 3,
};
ORVANE_ENUM(DressUseType, Unknown, Universal, Common, BlindBox, Script)

} // namespace Orvane
