#pragma once

#include "engine/base/AtLoad.h"
#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/System.h"
#include "game/ground/LifecycleTags.h"

#include <memory>
#include <vector>

namespace Orvane
{

/// One kind of data whose value holds something that destroying its entity does not free, and the cleanup
/// component that keeps a copy of it until the entity is gone: the add job gives each entity with the data
/// the cleanup component, and the cleanup job frees what a destroyed entity's cleanup component holds and
/// removes it, which lets the shell go.
class CleanupJob
{
public:
    virtual ~CleanupJob() = default;

    virtual void Run(const Engine::ParallelCommands& parallelCmd) const = 0;
};

/// The pairs that the features register, each from its own source file, through a `CleanupPair`.
/// `EntityAddCleanupSystem` and `EntityDataCleanupSystem` run one job of each, in the order of registration.
class CleanupPairs
{
public:
    using MakeJob = std::unique_ptr<CleanupJob> (*)(Engine::System& owner);

    struct Pair
    {
        Engine::ComponentType data;
        Engine::ComponentType cleanup;
        MakeJob makeAddJob;
        MakeJob makeCleanupJob;
    };

    CleanupPairs() = delete;

    /// A pair of the same two types counts once.
    static void Register(const Pair& pair);
    static std::vector<Pair> All();
};

/// Registers `Cleanup` as the keeper of what `Data` holds. `Cleanup` has `Dispose()`, which frees what it
/// holds, and is made from the data by `copy`. A feature declares one at namespace scope in its own source:
///
///     const CleanupPair<BodyCollider, ColliderCleanupComponent> colliderCleanup{&ColliderCleanupOf};
template <class Data, class Cleanup>
class CleanupPair : public Engine::AtLoad
{
public:
    using Copy = Cleanup (*)(const Data& data);

    explicit CleanupPair(Copy copy)
        : AtLoad([copy] {
              ms_Copy = copy;
              CleanupPairs::Register({Engine::ComponentType::Of<Data>(), Engine::ComponentType::Of<Cleanup>(),
                                      &MakeJob<AddJob>, &MakeJob<FreeJob>});
          })
    {
    }

private:
    /// Records the cleanup component for each entity with the data that lacks it; none for an entity whose
    /// `RemoveTag` is on.
    struct AddJob final : CleanupJob
    {
        explicit AddJob(Engine::System& owner) : query(owner) {}

        void Run(const Engine::ParallelCommands& parallelCmd) const override
        {
            query.ForEachParallel([&](Engine::Entity entity, int queryIndex, const Data& data) {
                parallelCmd.Add(queryIndex, entity, ms_Copy(data));
            });
        }

        Engine::Query<const Data, Engine::Absent<Cleanup>, Engine::Without<RemoveTag>> query;
    };

    /// Frees what each shell's cleanup component holds, and records its removal.
    struct FreeJob final : CleanupJob
    {
        explicit FreeJob(Engine::System& owner) : query(owner) {}

        void Run(const Engine::ParallelCommands& parallelCmd) const override
        {
            query.ForEachParallel([&](Engine::Entity shell, int queryIndex, Cleanup& cleanup) {
                cleanup.Dispose();
                parallelCmd.template Remove<Cleanup>(queryIndex, shell);
            });
        }

        Engine::Query<Cleanup, Engine::Absent<BaseTag, Data>> query;
    };

    template <class Job>
    static std::unique_ptr<CleanupJob> MakeJob(Engine::System& owner)
    {
        return std::make_unique<Job>(owner);
    }

    static inline Copy ms_Copy = nullptr;
};

} // namespace Orvane
