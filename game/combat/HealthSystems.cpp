#include "game/combat/HealthSystems.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ecs/groups/SystemGroups.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"

namespace Orvane
{

namespace
{

void ShowFigure(EffectPool& pool, const HealthFigureBufElement& figure)
{
    pool.Borrow(HealthManageSystem::HEALTH_FIGURE_EFFECT, [figure](Ref<Transform> effect) {
        if (!effect)
            return;
        if (const Ref<UIHealthFigure> number = effect->Owner().GetComponent<UIHealthFigure>())
        {
            number->SyncData(figure.position, figure.adjustType, figure.adjustValue);
            return;
        }
        LogManager::Error(fmt::format("Effect {}: lack of components<UIHealthFigure>!",
                                      HealthManageSystem::HEALTH_FIGURE_EFFECT),
                          true);
    });
}

} // namespace

void HealthManageSystem::SyncHealth(HealthOwner owner, std::uint32_t uniqueID, std::int32_t current,
                                    std::int32_t limit)
{
    if (uniqueID == 0 || limit <= 0)
        return;
    if (Buffer<HealthServerBufElement>* const mailbox = Entities().Singleton<HealthServerBufElement>())
        mailbox->push_back({owner, uniqueID, current, limit});
}

void HealthManageSystem::AdjustHealth(Entity adjustEntity, HealthAdjustType adjustType,
                                      std::int32_t adjustValue)
{
    if (adjustValue == 0 || adjustEntity == Entity{})
        return;
    if (Buffer<HealthAdjustBufElement>* const mailbox = Entities().Singleton<HealthAdjustBufElement>())
        mailbox->push_back({adjustType, adjustValue, adjustEntity});
}

void HealthManageSystem::OnUpdate()
{
    const StaticParamComponent* const param = Entities().Singleton<StaticParamComponent>();
    Buffer<HealthFigureBufElement>* const figures = Entities().Singleton<HealthFigureBufElement>();
    if (!param || !figures || param->worldPause || figures->empty())
        return;

    if (const Ref<EffectPool> pool = EffectPoolManager::DefaultPool())
    {
        for (const HealthFigureBufElement& figure : *figures)
        {
            if (figure.adjustValue > 0)
                ShowFigure(*pool, figure);
        }
    }
    figures->clear();
}

void HealthServerSystem::OnUpdate()
{
    Buffer<HealthServerBufElement>* const mailbox = Entities().Singleton<HealthServerBufElement>();
    if (!mailbox || mailbox->empty())
        return;

    m_Lookup.clear();
    m_HealthQuery.ForEach([this](Entity entity, const HealthComponent& health, const UniqueIDComponent& id) {
        m_Lookup.try_emplace(id.identify, HealthEntity{entity, health});
    });

    const CommandBuffer commands = EndOfSimulationCommands();
    for (const HealthServerBufElement& entry : *mailbox)
    {
        const auto found = m_Lookup.find(entry.uniqueID);
        if (found == m_Lookup.end())
            continue;
        const auto& [entity, health] = found->second;
        std::int32_t current = entry.current;
        if (current < 1)
        {
            commands.SetEnabled<HealthZeroTag>(entity, true);
            current = 0;
        }
        HealthComponent synced = health;
        synced.current = current;
        synced.limit = entry.limit;
        commands.Set(entity, synced);
    }
    mailbox->clear();
}

HealthBarSystem::BarState HealthBarSystem::State(const HealthComponent& health,
                                                 const HealthCommonComponent& common)
{
    const float limit = common.EffectiveLimit(health.limit);
    const auto current = static_cast<float>(health.current);
    if (limit > 0.0f && limit > current)
        return {true, current / limit};
    return {health.fullShow, 1.0f};
}

void HealthBarSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel(
        [](const HealthComponent& health, const HealthCommonComponent& common, DrawHealthBarComponent& bar) {
            const BarState state = State(health, common);
            bar.show = state.show ? 1 : 0;
            bar.progress = state.progress;
        });
}

HealthUISystem::HealthUISystem()
{
    UpdateIn<SyncShaderGroup>();
}

void HealthUISystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    // Serial, because it writes to other entities than those it walks.
    m_Query.ForEach([this](const HealthComponent& health, const HealthCommonComponent& common,
                           const Buffer<Child>& children) {
        if (children.empty())
            return;
        const HealthBarSystem::BarState state = HealthBarSystem::State(health, common);
        for (const Child& child : children)
        {
            if (HPropertyHealthComponent* const fill = m_Fills.Find(child.value))
                fill->Value = state.progress;
            if (HPropertyShowComponent* const show = m_Shows.Find(child.value))
                show->Value = state.show ? 1.0f : 0.0f;
        }
    });
}

} // namespace Orvane
