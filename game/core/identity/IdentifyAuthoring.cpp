/*
 * Copies the authored ids into components and registers the entity during the bake itself, without
 * `IdentifyRegisterTag`.
 */
#include "game/core/identity/IdentifyAuthoring.h"

#include "game/core/elements/ElementCommonManager.h"
#include "game/ground/IdentityComponents.h"

namespace Orvane
{

using namespace Engine;

void IdentifyBaker::Bake(const IdentifyAuthoring& authoring)
{
    const Entity entity = GetEntity(TransformUsage::Dynamic);
    Entities().Add(entity, UniqueIDComponent{authoring.uniqueID});
    Entities().Add(entity, VerifyIDComponent{authoring.verifyID});
    // Tag 0 is a real tag, so only negative values are skipped.
    if (authoring.tagID >= 0)
        Entities().Add(entity, TagIDComponent{authoring.tagID});
    // An id of 0 keeps its component but gets no registry entry.
    if (authoring.uniqueID != 0)
        ElementCommonManager::RegisterEntity(authoring.uniqueID, entity, true);
}

} // namespace Orvane
