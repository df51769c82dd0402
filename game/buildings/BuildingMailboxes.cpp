#include "game/core/lifecycle/SharedEntities.h"
#include "game/ground/buildings/BuildingBufElements.h"
#include "game/ground/buildings/TrapEventBufElements.h"

namespace Orvane
{

// The mailboxes of buildings and the trap events on the static entity.
const SharedEntityPart<BuildingEventBufElement> buildingEventMailbox{SharedEntity::Static};
const SharedEntityPart<BuildingOwnerBufElement> buildingOwnerMailbox{SharedEntity::Static};
const SharedEntityPart<BuildingSendBufElement> buildingSendMailbox{SharedEntity::Static};
const SharedEntityPart<BuildingRemoveBufElement> buildingRemoveMailbox{SharedEntity::Static};
const SharedEntityPart<TrapEventBufElement> trapEventMailbox{SharedEntity::Static};

} // namespace Orvane
