#include "game/core/lifecycle/SharedEntities.h"
#include "game/ground/bullets/BulletComponents.h"

namespace Orvane
{
namespace
{

// The bullet mailbox carries the bullet requests and the unit reports in both directions.
const SharedEntityPart<BulletBufElement> bulletMailbox{SharedEntity::BulletMailbox};
const SharedEntityPart<BulletUnitAdjustBufElement> bulletAdjustMailbox{SharedEntity::BulletMailbox};
const SharedEntityPart<BulletUnitSyncBufElement> bulletSyncMailbox{SharedEntity::BulletMailbox};
const SharedEntityPart<BulletUnitSendBufElement> bulletSendMailbox{SharedEntity::BulletMailbox};

} // namespace
} // namespace Orvane
