#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
#include "game/ground/movement/SpeedComponents.h"

namespace Orvane
{

/// Gives entities their speed data. Checks on requests are made by the speed pipeline when it processes them.
class SpeedManager final
{
public:
    struct Parameter
    {
        float moveSpeed = 0.0f;
        float turnSpeed = 0.0f;
    };

    struct AdjustParameter
    {
        SpeedAdjustMode adjustMode = SpeedAdjustMode::AccelRate;
        SpeedAdjustValid adjustValid = SpeedAdjustValid::Permanent;
        float adjustValue = 0.0f;
        float duration = 0.0f;
    };

    /// The request buffer, the four timed buffers, a zero velocity and the speed record.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// The speed record alone; without the buffers the pipeline leaves its birth speeds as they are.
    static void SimpleBorn(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// Puts the record through the entity access facade, replacing one that is there.
    static void ToolAddData(Engine::Entity entity, const Parameter& parameter);
    static void ToolRemoveData(Engine::Entity entity);

    /// Empties the request and timed buffers and clears the permanent modifiers at once, then puts a zero
    /// velocity through the facade. The current speeds follow at the next run of the speed system.
    static void Reset(Engine::Entity entity);

    /// Clears the acceleration, deceleration and fixed adjustments of the record at once; the rest stays.
    static void ClearSpeed(Engine::Entity entity);

    /// Queues a request through the facade, which plays it back early in the next first group.
    static void Adjust(Engine::Entity entity, const AdjustParameter& parameter);

    static SpeedAdjustBufElement Request(const AdjustParameter& parameter)
    {
        return {parameter.adjustMode, parameter.adjustValid, parameter.adjustValue, parameter.duration};
    }
};

} // namespace Orvane
