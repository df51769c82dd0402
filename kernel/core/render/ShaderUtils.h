#pragma once

#include "engine/render/PropertyBlock.h"

namespace Orvane
{

/// The shader properties that the drawing systems use, and the clock that they share with the shaders.
class ShaderUtils
{
public:
    enum class ParamType
    {
        Integer = 0,
        Float = 1,
        Vector = 2,
        Color = 3,
        FloatArray = 4,
        VectorArray = 5,
    };

    /// One value for one property; `paramType` says which of the data fields counts.
    struct Parameter
    {
        ParamType paramType = ParamType::Integer;
        int paramID = 0;
        int dataInt = 0;
        float dataFloat = 0.0f;
        Engine::Vector4 dataVector;
        Engine::Color dataColor;

        ORVANE_TYPE(Parameter, void, paramType, paramID, dataInt, dataFloat, dataVector, dataColor)
    };

    static const Engine::PropertyID Time, TimeOffset, TimeTotal, TimeTotals, TimeOrigin, TimeManual, Color,
        TintColor, UniqueID, Horizontal, Vertical, MaxFrames, VertexCount, Frame, Frames, Speed, Row, Health,
        Show, GridCell, OffsetRange, MeshData, AnimData, AnimEnable, AnimIndex, AnimSpeed, AnimMultiple,
        AnimLoop, AnimState, AnimLength, FresnelParam, FresnelColor, EmissionMap, EmissionColor,
        HighlightColor, HighlightCenter, HighlightCube, SkinColor, SkinDiffuseColor, SelectedMask,
        SelectedMaskIntensity, InstanceTex, InstanceTexelSize, MainTex, AnimTex, AnimTexArray, BaseMap,
        PositionMap, MainTexUV, AnimTexUV, DrawDatas, Durations, TimeOrigins, AnimEnables, AnimIndexes,
        AnimSpeeds;

    /// The seconds that shaders see in "_Time".y.
    static float CurrentTime();

    /// Arrays are refused with a warning. Does nothing without a block.
    static void SetParameter(Engine::PropertyBlock* block, const Parameter& parameter);
};
ORVANE_ENUM(ShaderUtils::ParamType, Integer, Float, Vector, Color, FloatArray, VectorArray)

} // namespace Orvane
