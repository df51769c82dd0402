/*
 * Sets up the components that skills and rushes work on, and requests their reset. Filling skills
 * first records the common state, then lets each configured row add its own components and slot,
 * so the buffers exist before anything is appended to them. A skill reset merely marks the entity;
 * SkillRefreshSystem later does the work and takes the mark off. Rush state is added once in a
 * disabled form and afterwards switched rather than added and removed.
 */
#include "game/movement/SkillManager.h"

#include "game/core/access/EntityCommonSystem.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

void SkillManager::Born(EntityWriterRef writer, Entity entity)
{
    writer.Add<SkillBufElement>(entity);
    writer.Add<SkillRemoveBufElement>(entity);
    writer.Add(entity, AttackBehaviorComponent{true});
    writer.Add(entity, SkillBeginOptions{});
    writer.Add(entity, SkillPutOptions{});
    writer.Add(entity, SkillEndOptions{});
    writer.Add(entity, SkillPresentComponent{});
    writer.Add(entity, SkillCommonComponent{});
}

void SkillManager::BornControl(EntityWriterRef writer, Entity entity)
{
    // Leaves out the stage options, the presented skill and the attack behaviour, which the
    // refresh in SkillRefreshSystem works on.
    writer.Add<SkillBufElement>(entity);
    writer.Add<SkillControlTag>(entity);
    writer.Add(entity, SkillCommonComponent{});
}

void SkillManager::BornManual(EntityWriterRef writer, Entity entity)
{
    writer.Add<SkillManualBufElement>(entity);
    writer.Add(entity, SkillManualComponent{3});
}

void SkillManager::BornDebug(EntityWriterRef /*writer*/, Entity /*entity*/, float /*putDist*/) {}

void SkillManager::FillSkills(const CommandBuffer& commands, Entity entity, const Engine::Vector3& position,
                              const SkillSOConfig* config, std::span<const int> skills)
{
    Born(commands, entity);
    if (skills.empty())
        return;
    // Stays -1 when no id has a row, which keeps that case distinct from a put distance of 0.
    float putDist = -1.0f;
    for (const int skillID : skills)
    {
        // Ids without a row are skipped silently, and repeated ids are not filtered: a list of 4,
        // 4 calls the same row twice.
        const SkillSOData* const row = config ? config->Get(skillID) : nullptr;
        if (!row)
            continue;
        putDist = std::max(putDist, row->putDist);
        row->AddComponents(commands, entity, position);
    }
    BornDebug(commands, entity, putDist);
}

void SkillManager::Reset(Entity entity)
{
    // The buffer is emptied here because the refresh does not touch it.
    EntityCommonSystem::ClearBufferElement<SkillRemoveBufElement>(entity);
    EntityCommonSystem::AddTag<SkillRefreshTag>(entity);
}

void RushManager::Born(const CommandBuffer& commands, Entity entity)
{
    commands.Add<RushTag>(entity);
    commands.Add<RushingTag>(entity);
    // Both tags are enableable, so they must be switched off after being added or the new entity
    // would count as rushing.
    commands.SetEnabled<RushTag>(entity, false);
    commands.SetEnabled<RushingTag>(entity, false);
    commands.Add(entity, RushDirectionComponent{});
    commands.Add(entity, RushEventComponent{});
}

void RushManager::Reset(Entity entity)
{
    // Both tags go off together; the clock may keep its old value because preparing the next rush
    // sets it to zero.
    EntityCommonSystem::SetComponentEnabled<RushTag>(entity, false);
    EntityCommonSystem::SetComponentEnabled<RushingTag>(entity, false);
}

} // namespace Orvane
