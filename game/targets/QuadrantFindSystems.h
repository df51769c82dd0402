#pragma once

#include "game/ground/InPlay.h"
#include "game/targets/QuadrantSystem.h"

namespace Orvane
{

/// Answers the queued nearest requests of `TargetFindManager` once a frame, on the main thread, with the
/// nearest `Target3DTag` entity within each request's radius in the 3 × 3 cells around it. A request that
/// finds nothing gets no call. The game-logic module creates it.
class QuadrantFindNearestSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<Engine::Buffer<QuadrantFindBufElement>> m_FindQuery{*this, Engine::Required};
    Engine::Query<Target3DTag, const Engine::LocalToWorld, const UniqueIDComponent, InPlay> m_TargetQuery{
        *this, Engine::Required};
    QuadrantSystem::KeyMap<TargetElement> m_TargetMap;
    Engine::ParallelMap<std::uint32_t, TargetElement> m_FindMap;
};

/// The same for the queued random requests: each gets one target in range, drawn from the frame's seed and
/// the finder entity. The game-logic module creates it.
class QuadrantFindRandomSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<Engine::Buffer<QuadrantRandomBufElement>> m_FindQuery{*this, Engine::Required};
    Engine::Query<Target3DTag, const Engine::LocalToWorld, const UniqueIDComponent, InPlay> m_TargetQuery{
        *this, Engine::Required};
    QuadrantSystem::KeyMap<TargetElement> m_TargetMap;
    Engine::ParallelMap<std::uint32_t, TargetElement> m_FindMap;
};

} // namespace Orvane
