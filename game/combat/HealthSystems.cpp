#include "game/combat/HealthSystems.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/HealthSendBufElement.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "game/ground/SystemGroups.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

const SharedEntityPart<HealthAdjustBufElement> healthAdjustMailbox{SharedEntity::Static};
const SharedEntityPart<HealthFigureBufElement> healthFigureMailbox{SharedEntity::Static};
const SharedEntityPart<HealthServerBufElement> healthServerMailbox{SharedEntity::Static};
const SharedEntityPart<HealthSendBufElement> healthSendMailbox{SharedEntity::SendMailbox};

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
        commands.Set(entity, HealthComponent{.fullShow = health.fullShow,
                                             .offsetY = health.offsetY,
                                             .current = current,
                                             .limit = entry.limit,
                                             .heal = health.heal});
    }
    mailbox->clear();
}

} // namespace Orvane
