#include "game/draw/render/DrawParamManager.h"

#include "game/ground/DrawComponents.h"

namespace Orvane
{

using namespace Engine;

namespace
{

template <class Target>
void BornIn(Target& target, Entity entity, const DrawParamManager::Parameter& parameter)
{
    target.Add(entity, DrawCheckComponent{.draw = false, .boundSize = parameter.boundSize});
    target.Add(entity, DrawComponent{parameter.drawID});
    target.Add(entity, DrawAnimComponent{.animEnable = true,
                                         .animIndex = parameter.animIndex,
                                         .animSpeed = parameter.animSpeed,
                                         .originTime = parameter.originTime});
    if (parameter.shadowDrawID >= 1)
        target.Add(entity, DrawShadowComponent{parameter.shadowDrawID, parameter.shadowOffset});
}

template <class Target>
void BornCheckIn(Target& target, Entity entity, float scale)
{
    target.Add(entity, DrawCheckComponent{.draw = false, .boundSize = Vector3(scale)});
}

template <class Target>
void BornAnimIn(Target& target, Entity entity, const DrawParamManager::AnimParameter& parameter)
{
    target.Add(entity, DrawAnimComponent{.animEnable = true,
                                         .animIndex = 0,
                                         .animSpeed = parameter.animSpeed,
                                         .originTime = parameter.originTime});
}

} // namespace

void DrawParamManager::Born(const CommandBuffer& commands, Entity entity, const Parameter& parameter)
{
    BornIn(commands, entity, parameter);
}

void DrawParamManager::Born(EntityManager& entities, Entity entity, const Parameter& parameter)
{
    BornIn(entities, entity, parameter);
}

void DrawParamManager::BornCheck(const CommandBuffer& commands, Entity entity, float scale)
{
    BornCheckIn(commands, entity, scale);
}

void DrawParamManager::BornCheck(EntityManager& entities, Entity entity, float scale)
{
    BornCheckIn(entities, entity, scale);
}

void DrawParamManager::BornAnim(const CommandBuffer& commands, Entity entity, const AnimParameter& parameter)
{
    BornAnimIn(commands, entity, parameter);
}

void DrawParamManager::BornAnim(EntityManager& entities, Entity entity, const AnimParameter& parameter)
{
    BornAnimIn(entities, entity, parameter);
}

} // namespace Orvane
