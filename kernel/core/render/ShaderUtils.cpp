/*
 * Defines the property IDs that C++ code and shaders share, and two helpers for shader values. The
 * IDs are built from their names once, as static constants, and callers then pass the ID instead
 * of the text. CurrentTime reads one of them from the global shader values, and SetParameter
 * writes a typed parameter into a property block.
 */
#include "kernel/core/render/ShaderUtils.h"

#include "engine/render/Shader.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

// The text has to match the name used in the shader, so the two must be renamed together. Globals
// in other source files should not rely on these IDs while they are being initialised, as the
// order between files is not fixed.
const PropertyID ShaderUtils::Time("_Time");
const PropertyID ShaderUtils::TimeOffset("_TimeOffset");
const PropertyID ShaderUtils::TimeTotal("_TimeTotal");
// Several names differ only by a final s, such as this one and TimeTotal, or AnimSpeed and
// AnimSpeeds. A mix-up still compiles but addresses another property.
const PropertyID ShaderUtils::TimeTotals("_TimeTotals");
const PropertyID ShaderUtils::TimeOrigin("_TimeOrigin");
const PropertyID ShaderUtils::TimeManual("_TimeManual");
// Within this class a plain Color means this ID and hides the engine's colour type.
const PropertyID ShaderUtils::Color("_Color");
const PropertyID ShaderUtils::TintColor("_TintColor");
const PropertyID ShaderUtils::UniqueID("_UniqueID");
const PropertyID ShaderUtils::Horizontal("_Horizontal");
const PropertyID ShaderUtils::Vertical("_Vertical");
// MaterialUtils::SetAnimData writes this together with PositionMap.
const PropertyID ShaderUtils::MaxFrames("_MaxFrames");
const PropertyID ShaderUtils::VertexCount("_VertexCount");
const PropertyID ShaderUtils::Frame("_Frame");
const PropertyID ShaderUtils::Frames("_Frames");
const PropertyID ShaderUtils::Speed("_Speed");
const PropertyID ShaderUtils::Row("_Row");
const PropertyID ShaderUtils::Health("_Health");
const PropertyID ShaderUtils::Show("_Show");
const PropertyID ShaderUtils::GridCell("_GridCell");
const PropertyID ShaderUtils::OffsetRange("_OffsetRange");
const PropertyID ShaderUtils::MeshData("_MeshData");
const PropertyID ShaderUtils::AnimData("_AnimData");
const PropertyID ShaderUtils::AnimEnable("_AnimEnable");
const PropertyID ShaderUtils::AnimIndex("_AnimIndex");
const PropertyID ShaderUtils::AnimSpeed("_AnimSpeed");
const PropertyID ShaderUtils::AnimMultiple("_AnimMultiple");
const PropertyID ShaderUtils::AnimLoop("_AnimLoop");
const PropertyID ShaderUtils::AnimState("_AnimState");
const PropertyID ShaderUtils::AnimLength("_AnimLength");
const PropertyID ShaderUtils::FresnelParam("_FresnelParam");
const PropertyID ShaderUtils::FresnelColor("_FresnelColor");
const PropertyID ShaderUtils::EmissionMap("_EmissionMap");
const PropertyID ShaderUtils::EmissionColor("_EmissionColor");
const PropertyID ShaderUtils::HighlightColor("_HighlightColor");
const PropertyID ShaderUtils::HighlightCenter("_HighlightCenter");
const PropertyID ShaderUtils::HighlightCube("_HighlightCube");
const PropertyID ShaderUtils::SkinColor("_SkinColor");
const PropertyID ShaderUtils::SkinDiffuseColor("_SkinDiffuseColor");
const PropertyID ShaderUtils::SelectedMask("_SelectedMask");
const PropertyID ShaderUtils::SelectedMaskIntensity("_SelectedMaskIntensity");
const PropertyID ShaderUtils::InstanceTex("_InstanceTex");
// The text is not just an underscore and the member's name here, nor for MainTexUV and AnimTexUV,
// so it cannot be worked out from the C++ side.
const PropertyID ShaderUtils::InstanceTexelSize("_InstanceTex_TexelSize");
const PropertyID ShaderUtils::MainTex("_MainTex");
const PropertyID ShaderUtils::AnimTex("_AnimTex");
const PropertyID ShaderUtils::AnimTexArray("_AnimTexArray");
const PropertyID ShaderUtils::BaseMap("_BaseMap");
const PropertyID ShaderUtils::PositionMap("_PositionMap");
const PropertyID ShaderUtils::MainTexUV("_MainTex_UV");
const PropertyID ShaderUtils::AnimTexUV("_AnimTex_UV");
const PropertyID ShaderUtils::DrawDatas("_DrawDatas");
const PropertyID ShaderUtils::Durations("_Durations");
const PropertyID ShaderUtils::TimeOrigins("_TimeOrigins");
const PropertyID ShaderUtils::AnimEnables("_AnimEnables");
const PropertyID ShaderUtils::AnimIndexes("_AnimIndexes");
const PropertyID ShaderUtils::AnimSpeeds("_AnimSpeeds");

float ShaderUtils::CurrentTime()
{
    // Time is the ID defined above, so this is the y component of the same global vector that
    // shaders read as _Time.
    return Shader::Globals().GetVector(Time).y;
}

void ShaderUtils::SetParameter(PropertyBlock* block, const Parameter& parameter)
{
    // Without a block the parameter is dropped and nothing is logged.
    if (!block)
        return;
    // The type alone decides which data field is read. With Integer, dataInt 5 and dataFloat 2,
    // the block gets 5. Each case returns, so none falls into the next, and leaving out a default
    // lets the compiler warn when a new type is not handled.
    switch (parameter.paramType)
    {
    case ParamType::Integer:
        return block->SetInt(parameter.paramID, parameter.dataInt);
    case ParamType::Float:
        return block->SetFloat(parameter.paramID, parameter.dataFloat);
    case ParamType::Vector:
        return block->SetVector(parameter.paramID, parameter.dataVector);
    case ParamType::Color:
        return block->SetColor(parameter.paramID, parameter.dataColor);
    // Both array types only log a warning, and the block keeps what it had.
    case ParamType::FloatArray:
        return LogManager::Warning("FloatArray do not support");
    case ParamType::VectorArray:
        return LogManager::Warning("VectorArray do not support");
    }
}

} // namespace Orvane
