/*
 * Turns speed requests into current speeds, in steps that share each entity's record, request
 * buffer and timed buffers. `SpeedAdjustSystem` sorts requests into the record or the timed
 * buffers, `SpeedBufferSystem` ages the timed elements and `SpeedSystem` combines what still
 * counts; the constructors fix this order. `SpeedBufferClearSystem` removes expired elements in
 * the last group. These four do nothing unless the time step is above 0, so requests wait through
 * a pause. `SpeedRangeSystem` runs regardless and draws the base values.
 */
#include "game/movement/SpeedSystems.h"

#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

// Blends linearly between the two ends: a range of 2 to 6 and a drawn 0.25 give 2 + 4 * 0.25 = 3.
float Draw(Engine::Xorshift& random, const Engine::Vector2& range)
{
    return range.x + (range.y - range.x) * random.NextFloat();
}

template <class Element>
void Elapse(Buffer<Element>& elements, float deltaTime)
{
    for (Element& element : elements)
    {
        // An expired element stays in its buffer until `SpeedBufferClearSystem` runs, so readers
        // have to test `IsValid` themselves.
        if (element.IsValid())
            element.time += deltaTime;
    }
}

template <class Element>
void RemoveExpired(Buffer<Element>& elements)
{
    std::erase_if(elements, [](const Element& element) { return !element.IsValid(); });
}

void AdjustTimed(const SpeedAdjustBufElement& request, Buffer<SpeedAccelBufElement>& accels,
                 Buffer<SpeedDecelBufElement>& decels, Buffer<SpeedFixMoveBufElement>& fixMoves,
                 Buffer<SpeedFixTurnBufElement>& fixTurns)
{
    // Written as a negation so that a NaN duration is turned away along with 0 and below.
    if (!(request.duration > 0.0f))
        return;

    const float value = request.adjustValue;
    // Rates must be above 0, while a fixed amount may be negative and so slow the entity down. A
    // mode outside the four cases adds nothing.
    switch (request.adjustMode)
    {
    case SpeedAdjustMode::AccelRate:
        if (value > 0.0f)
            accels.push_back({{0.0f, request.duration}, value});
        break;
    case SpeedAdjustMode::DecelRate:
        if (value > 0.0f)
            decels.push_back({{0.0f, request.duration}, value});
        break;
    case SpeedAdjustMode::MoveFix:
        if (value != 0.0f)
            fixMoves.push_back({{0.0f, request.duration}, value});
        break;
    case SpeedAdjustMode::TurnFix:
        if (value != 0.0f)
            fixTurns.push_back({{0.0f, request.duration}, value});
        break;
    }
}

} // namespace

std::uint32_t SpeedRangeSystem::Seed(double elapsedSeconds)
{
    const double units = std::trunc(elapsedSeconds * 10000.0);
    // Casting a negative, NaN or too large value to an integer is undefined, so these give seed 0.
    // The casts below keep the low 32 bits: 12.5 s gives 125000, and the seed starts again from 0
    // after about 429497 s.
    if (!(units >= 0.0 && units < 18446744073709551616.0))
        return 0;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(units));
}

void SpeedRangeSystem::OnUpdate()
{
    const std::uint32_t seed = Seed(Time().elapsedTime);
    auto commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel(
        [&](Entity entity, int queryIndex, SpeedComponent& speed, const SpeedRangeComponent& range) {
            // Seed and entity index alone pick the sequence, so the spread of entities over
            // threads does not matter. The five draws share that sequence; reordering them changes
            // which value each field gets.
            Engine::Xorshift random = Engine::Xorshift::ForIndex(seed, entity.index);
            speed.baseMove = Draw(random, range.moveSpeedRange);
            speed.baseTurn = Draw(random, range.turnSpeedRange);
            speed.obstacleRate = Draw(random, range.obstacleRateRange);
            speed.obstacleAccel = Draw(random, range.obstacleAccelRange);
            speed.obstacleDecel = Draw(random, range.obstacleDecelRange);
            commands.Remove<SpeedRangeComponent>(queryIndex, entity);
        });
}

SpeedAdjustSystem::SpeedAdjustSystem()
{
    UpdateBefore<SpeedBufferSystem>();
}

void SpeedAdjustSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel([](SpeedComponent& speed, Buffer<SpeedAdjustBufElement>& requests,
                               Buffer<SpeedAccelBufElement>& accels, Buffer<SpeedDecelBufElement>& decels,
                               Buffer<SpeedFixMoveBufElement>& fixMoves,
                               Buffer<SpeedFixTurnBufElement>& fixTurns) {
        for (const SpeedAdjustBufElement& request : requests)
        {
            if (request.adjustValid == SpeedAdjustValid::Time)
                AdjustTimed(request, accels, decels, fixMoves, fixTurns);
            else if (request.adjustValid == SpeedAdjustValid::Permanent)
                speed.PermanentAdjust(request.adjustMode, request.adjustValue);
        }
        // A request left here would be applied again next frame, and a permanent acceleration
        // would keep growing.
        requests.clear();
    });
}

SpeedBufferSystem::SpeedBufferSystem()
{
    UpdateBefore<SpeedSystem>();
}

void SpeedBufferSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    if (!(deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel(
        [deltaTime](Buffer<SpeedAccelBufElement>& accels, Buffer<SpeedDecelBufElement>& decels,
                    Buffer<SpeedFixMoveBufElement>& fixMoves, Buffer<SpeedFixTurnBufElement>& fixTurns) {
            // Runs after the requests are sorted in, so a new element has already aged by one step
            // when `SpeedSystem` first reads it.
            Elapse(accels, deltaTime);
            Elapse(decels, deltaTime);
            Elapse(fixMoves, deltaTime);
            Elapse(fixTurns, deltaTime);
        });
}

void SpeedSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel([](SpeedComponent& speed, const Buffer<SpeedAccelBufElement>& accels,
                               const Buffer<SpeedDecelBufElement>& decels,
                               const Buffer<SpeedFixMoveBufElement>& fixMoves,
                               const Buffer<SpeedFixTurnBufElement>& fixTurns) {
        float accel = speed.accelRate;
        for (const SpeedAccelBufElement& element : accels)
            accel += element.IsValid() ? element.adjustValue : 0.0f;
        // The strongest deceleration wins instead of a sum: 0.3 and 0.5 give 0.5, not 0.8.
        float decel = speed.decelRate;
        for (const SpeedDecelBufElement& element : decels)
            decel = element.IsValid() ? std::max(decel, element.adjustValue) : decel;
        float moveFix = speed.fixMove;
        for (const SpeedFixMoveBufElement& element : fixMoves)
            moveFix += element.IsValid() ? element.fixValue : 0.0f;
        float turnFix = speed.fixTurn;
        for (const SpeedFixTurnBufElement& element : fixTurns)
            turnFix += element.IsValid() ? element.fixValue : 0.0f;

        // Fixed amounts are added after acceleration but before deceleration, so slows reduce them
        // too. With base 4, acceleration 0.5, fixed 1 and deceleration 0.25 this gives (1 + 4 *
        // 1.5) * 0.75 = 5.25. A deceleration of 1 stops the entity, and a negative result becomes
        // 0.
        speed.currentMove = std::max(0.0f, (moveFix + speed.baseMove * (1.0f + accel)) * (1.0f - decel));
        speed.currentTurn = std::max(0.0f, (turnFix + speed.baseTurn * (1.0f + accel)) * (1.0f - decel));
    });
}

void SpeedBufferClearSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel([](Buffer<SpeedAccelBufElement>& accels, Buffer<SpeedDecelBufElement>& decels,
                               Buffer<SpeedFixMoveBufElement>& fixMoves,
                               Buffer<SpeedFixTurnBufElement>& fixTurns) {
        RemoveExpired(accels);
        RemoveExpired(decels);
        RemoveExpired(fixMoves);
        RemoveExpired(fixTurns);
    });
}

} // namespace Orvane
