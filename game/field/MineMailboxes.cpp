#include "game/core/lifecycle/SharedEntities.h"
#include "game/ground/field/MineComponents.h"

namespace Orvane
{

// The mine mode's mailboxes on the static entity.
const SharedEntityPart<MineAdjustBufElement> mineAdjustMailbox{SharedEntity::Static};
const SharedEntityPart<MinecartAdjustBufElement> minecartAdjustMailbox{SharedEntity::Static};
const SharedEntityPart<MinecartRemoveBufElement> minecartRemoveMailbox{SharedEntity::Static};

} // namespace Orvane
