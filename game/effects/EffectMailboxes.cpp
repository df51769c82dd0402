#include "game/core/lifecycle/SharedEntities.h"
#include "game/effects/EffectBufElements.h"

namespace Orvane
{

namespace
{

const SharedEntityPart<EffectSimpleBufElement> effectSimpleMailbox{SharedEntity::EffectMailbox};

} // namespace

} // namespace Orvane
