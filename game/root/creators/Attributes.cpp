/*
 * Builds the attribute multipliers once as a shared blob and releases it after its entity is
 * destroyed. The configured table has to be loaded before the system is created, because it is
 * read only then.
 */
#include "game/root/creators/Attributes.h"

#include "game/data/AttributeSOConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"

namespace Orvane
{

using namespace Engine;

void AttributeManager::Perch()
{
    DataSOManager::Perch<AttributeSOConfig>();
}

void AttributeSystem::OnCreate()
{
    // An existing blob is kept, so creating this system again adds no second one.
    if (Entities().CountWith(ComponentType::Of<AttributeBlobComponent>()) > 0)
    {
        Require<AttributeBlobComponent>();
        return;
    }
    try
    {
        const AttributeSOConfig* const config = DataSOManager::Get<AttributeSOConfig>();
        if (!config)
            throw std::runtime_error("the attribute table is not loaded");
        std::int32_t count = 0;
        const std::vector<std::vector<float>> grid = config->AllMultipliers(count);
        if (count > 0)
        {
            AttributeBlob blob{count, {}};
            blob.multipliers.reserve(static_cast<std::size_t>(count) * static_cast<std::size_t>(count));
            // Rows are laid end to end: with count 3 and rows of 3 values, row 1, column 2 lands
            // at 1 * 3 + 2 = 5.
            for (const std::vector<float>& row : grid)
                blob.multipliers.insert(blob.multipliers.end(), row.begin(), row.end());
            const Blob<AttributeBlob> shared = MakeBlob(std::move(blob));
            Entities().Create(BaseTag{}, AttributeBlobComponent{shared},
                              AttributeBlobCleanupComponent{shared});
        }
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("AttributeSystem exception: ") + error.what());
    }
    // Also reached after a logged failure or an empty table, when no blob entity was made.
    Require<AttributeBlobComponent>();
}

void AttributeCleanupSystem::OnUpdate()
{
    const ParallelCommands commands = BeginOfPresentationCommands().Parallel();
    m_Destroyed.ForEachParallel([&](Entity entity, int index, AttributeBlobCleanupComponent& cleanup) {
        cleanup.Dispose();
        // The removal is only recorded here; once applied, the entity no longer matches the query.
        commands.Remove<AttributeBlobCleanupComponent>(index, entity);
    });
}

} // namespace Orvane
