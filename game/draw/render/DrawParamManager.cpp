/*
 * Adds the drawing components to an entity through an `EntityWriterRef`. The public methods
 * forward to templates that need nothing of their target but `Add`. `Born` covers culling, drawing
 * and animation together, while the two smaller methods add one component each.
 */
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
    // The flag starts cleared, so the entity counts as out of view until a culling check has
    // tested its box.
    target.Add(entity, DrawCheckComponent{.draw = false, .boundSize = parameter.boundSize});
    target.Add(entity, DrawComponent{parameter.drawID});
    target.Add(entity, DrawAnimComponent{.animEnable = true,
                                         .animIndex = parameter.animIndex,
                                         .animSpeed = parameter.animSpeed,
                                         .originTime = parameter.originTime});
    // Without a shadow id the component is left out altogether, not added with a zero id. One the
    // entity already has is not removed.
    if (parameter.shadowDrawID >= 1)
        target.Add(entity, DrawShadowComponent{parameter.shadowDrawID, parameter.shadowOffset});
}

template <class Target>
void BornCheckIn(Target& target, Entity entity, float scale)
{
    // The single number becomes all three edge lengths, so scale 2 gives a box of 2 by 2 by 2.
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

void DrawParamManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    BornIn(writer, entity, parameter);
}

void DrawParamManager::BornCheck(EntityWriterRef writer, Entity entity, float scale)
{
    BornCheckIn(writer, entity, scale);
}

void DrawParamManager::BornAnim(EntityWriterRef writer, Entity entity, const AnimParameter& parameter)
{
    BornAnimIn(writer, entity, parameter);
}

} // namespace Orvane
