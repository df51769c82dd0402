#include "game/combat/HealthSystems.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/HealthSendBufElement.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "game/ground/SystemGroups.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"

#include <boost/unordered/unordered_flat_map.hpp>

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

struct HealthServerSystem::Wanted
{
    struct Found
    {
        Entity entity;
        HealthComponent health;
    };

    boost::unordered_flat_map<std::uint32_t, Found> byID;
};

HealthServerSystem::HealthServerSystem() : m_Wanted(std::make_unique<Wanted>()) {}

HealthServerSystem::~HealthServerSystem() = default;

// Only the ids of the frame's entries are looked for, so that a frame costs no allocation and the walk over
// every unit looks into a table of the entries' size.
void HealthServerSystem::OnUpdate()
{
    Buffer<HealthServerBufElement>* const mailbox = Entities().Singleton<HealthServerBufElement>();
    if (!mailbox || mailbox->empty())
        return;

    auto& wanted = m_Wanted->byID;
    wanted.clear();
    for (const HealthServerBufElement& entry : *mailbox)
        wanted.try_emplace(entry.uniqueID);
    m_HealthQuery.ForEach([&](Entity entity, const HealthComponent& health, const UniqueIDComponent& id) {
        const auto found = wanted.find(id.identify);
        if (found != wanted.end() && !found->second.entity)
            found->second = {entity, health};
    });

    const CommandBuffer commands = EndOfSimulationCommands();
    for (const HealthServerBufElement& entry : *mailbox)
    {
        const auto& [entity, health] = wanted.find(entry.uniqueID)->second;
        if (!entity)
            continue;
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

} // namespace Orvane
