#pragma once

#include "engine/ecs/Entity.h"
#include "kernel/core/json/JsonDataLoader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Orvane
{

/// The table "TargetFindMode": for each finder kind (its target id), the priority of each find mode.
/// Main thread only while it loads; read by any thread afterwards. The loader's own records only mark the
/// row ids that it has seen; the records by target id are found with `FindData`.
class TargetFindDataManager final : public JsonDataLoader<TargetFindDataManager, std::shared_ptr<void>>
{
public:
    static constexpr std::string_view mc_Filename = "TargetFindMode";

    /// The priorities of one target id.
    class Data
    {
    public:
        explicit Data(int id) : m_ID(id) {}

        int ID() const { return m_ID; }

        /// The first priority of a mode stays.
        void Add(int findMode, int priority) { m_PriorityMap.emplace(findMode, priority); }

        /// Builds the list indexed by mode once, from 0 up to the number of modes: a gap is logged and
        /// holds -1, and modes at or beyond that number are not kept. Any thread may call it.
        void Fill();

        /// Filled first; empty when there are no priorities.
        const std::vector<int>& Get();

    private:
        int m_ID = -1;
        std::map<int, int> m_PriorityMap;
        std::vector<int> m_Priorities;
        std::once_flag m_Fill;
    };

    /// The record of a target id, or null.
    std::shared_ptr<Data> FindData(int targetID) const;

protected:
    std::string DataFilename() const override { return std::string(mc_Filename); }

    /// Rows are refused as repeated by their own id only; several rows feed one target id's record.
    void AddData(int id, const Engine::Json& row) override;
    void ExitImpl() override { m_Records.clear(); }

private:
    std::unordered_map<int, std::shared_ptr<Data>> m_Records;
};

/// The priorities of one target id, immutable.
struct PriorityBlob
{
    std::vector<std::int32_t> priorities;
};

/// A finder's priorities, shared by the entities with the same blob. Free of ownership rules: the blob lives
/// while anyone holds it, the cache included.
struct TargetFindComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Shared;

    Engine::Blob<PriorityBlob> blob;

    /// Lets go of the blob; the cache keeps its own share.
    void Dispose() { blob.reset(); }

    bool operator==(const TargetFindComponent&) const = default;
};

/// Builds and caches a priority blob per target id. Any thread may call it.
class PriorityBlobManager final
{
public:
    PriorityBlobManager() = delete;

    /// Starts reading the table, on the main thread, so that the first blob request of a worker finds it.
    static void Initialize() { TargetFindDataManager::Instance(); }
    static void Exit() { Clear(); }
    static void AddListeners() {}
    static void RemoveListeners() {}

    /// The cached blob of `id`, built first when absent. Ids below 1 are refused with an error.
    static Engine::Blob<PriorityBlob> GetBlob(int id, bool& exist);
    static bool ExistBlob(int id);
    static void LoadBlob(int id);

    /// A blob that is not cached.
    static Engine::Blob<PriorityBlob> LoadNoCacheBlob(int id, bool& exist);
    static void UnloadBlob(int id);
    static void Clear();

private:
    static Engine::Blob<PriorityBlob> Build(int id);

    static inline std::mutex ms_Locker;
    static inline std::unordered_map<int, Engine::Blob<PriorityBlob>> ms_Blobs;
};

} // namespace Orvane
