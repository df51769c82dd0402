/*
 * Formats each queried entity's id as decimal text and draws it anew on each update, changing no
 * component.
 */
#include "game/core/identity/IdentifyDebugSystem.h"

#include "game/ground/SystemGroups.h"
#include "kernel/core/render/DrawUtils.h"

#include <string>

namespace Orvane
{

using namespace Engine;

IdentifyDebugSystem::IdentifyDebugSystem()
{
    Require<UniqueIDComponent>();
}

void IdentifyDebugSystem::OnUpdate()
{
    m_Query.ForEach([](const LocalToWorld& matrix, const UniqueIDComponent& id) {
        // Ids of 0 are not filtered out and show as "0".
        DrawUtils::Text(id.identify, matrix.Position(), std::to_string(id.identify), Color(0, 0, 0, 1),
                        mc_TextSize);
    });
}

} // namespace Orvane
