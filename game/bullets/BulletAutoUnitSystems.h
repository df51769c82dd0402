#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/bullets/BulletUnitSystems.h"
#include "game/ground/AudioBufElement.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/bullets/BulletComponents.h"

namespace Orvane
{

/// Steps the automatic units of the owners that this client drives, in an endless cycle: each unit waits its
/// delay, fires every cell at once in the direction the owner faces, plays its sound, reports itself when
/// the owner is this client's, and waits out its total time; after the last unit the list starts over.
class BulletAutoUnitSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<const Engine::LocalToWorld, const UniqueIDComponent, const DamageIdentifyComponent,
                  const BulletAutoUnitBufElement, const BulletSocketBufElement, BulletAutoComponent, InPlay>
        m_Query{*this, Engine::Required};
};

/// Replays the server's reports of automatic units on the owners that other clients drive: one report per
/// owner and frame, each firing the cells of the unit it names once, without bullet ids, sound or report.
class BulletAutoUnitSyncSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    BulletAutoUnitSyncSystem() { UpdateAfter<BulletUnitDispatchSystem>(); }

private:
    void OnUpdate() override;

    Engine::Query<const BulletAutoUnitBufElement, const BulletSocketBufElement, const Engine::LocalToWorld,
                  const UniqueIDComponent, const DamageIdentifyComponent, BulletSyncBufElement, InPlay>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
