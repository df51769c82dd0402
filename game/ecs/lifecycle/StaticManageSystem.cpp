/*
 * Makes the static entity and the audio mailbox when the system is created, each only if the world
 * has none. The two checks are separate because one entity can be there without the other.
 */
#include "game/ecs/lifecycle/StaticManageSystem.h"

#include "game/draw/render/CameraComponents.h"
#include "game/ecs/creators/EntityAudio.h"
#include "game/ecs/identity/IdentityComponents.h"
#include "game/ecs/influence/InfluenceComponents.h"
#include "game/ecs/input/InputComponents.h"
#include "game/ecs/lifecycle/LifecycleTags.h"

namespace Orvane
{

Entity StaticManageSystem::CreateStaticEntity(EntityManager& entities)
{
    // BaseTag puts this entity among those a scene clear destroys; the audio mailbox is made
    // without it.
    return entities.Create(BaseTag{}, StaticParamComponent{}, StaticSteerComponent{}, CameraComponent{},
                           CameraOrthoComponent{}, InputStateComponent{}, MouseStateComponent{},
                           MouseClickComponent{}, MousePickComponent{}, MouseClickResultComponent{},
                           MousePickResultComponent{}, IDGeneratorComponent{}, Buffer<InfluenceBufElement>{});
}

void StaticManageSystem::OnCreate()
{
    // A second static entity would break the singleton lookups that other systems make.
    if (m_Query.IsEmpty())
        CreateStaticEntity(Entities());
    // The mailbox of audio requests carries nothing but its buffer; one that survived a scene clear stays.
    if (Entities().CountWith(ComponentType::Of<AudioBufElement>()) == 0)
        Entities().Create(Buffer<AudioBufElement>{});
}

} // namespace Orvane
