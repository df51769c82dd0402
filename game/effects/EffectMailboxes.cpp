/*
 * Ties four kinds of effect request buffer to one shared entity, SharedEntity::EffectMailbox.
 */
#include "game/core/lifecycle/SharedEntities.h"
#include "game/effects/EffectBorrowBufElements.h"
#include "game/ground/effects/EffectBufElements.h"

namespace Orvane
{

namespace
{

// This is the form without a component value; an EffectBufElement with a type argument is a
// different component type.
const SharedEntityPart<EffectBufElement<>> effectMailbox{SharedEntity::EffectMailbox};
const SharedEntityPart<EffectPoolBufElement> effectPoolMailbox{SharedEntity::EffectMailbox};
const SharedEntityPart<EffectSimpleBufElement> effectSimpleMailbox{SharedEntity::EffectMailbox};
const SharedEntityPart<EffectSkillBufElement> effectSkillMailbox{SharedEntity::EffectMailbox};

} // namespace

} // namespace Orvane
