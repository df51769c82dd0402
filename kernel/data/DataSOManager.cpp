#include "kernel/data/DataSOManager.h"

#include "engine/base/Immortal.h"
#include "engine/content/Catalogs.h"
#include "engine/scene/Asset.h"
#include "kernel/core/io/AssetLoads.h"
#include "kernel/core/log/LogManager.h"

#include <unordered_map>

namespace Orvane::inline Data
{

using namespace Engine;

namespace
{

/// Counts the tables cached and given back.
struct TableChanges
{
    std::uint64_t count = 0;
};

DataSOManager::LoadFailure& Failure()
{
    return Immortal<DataSOManager::LoadFailure>();
}

} // namespace

struct DataSOManager::Slot
{
    explicit Slot(const Type& tableType) : type(tableType) {}

    /// The table that is cached first stays. Its handle is kept, so that what it refers to stays loaded.
    void Adopt(Ref<DataAsset> asset, const AnyHandle& handle)
    {
        if (!table && asset)
        {
            table = asset->Data().GetType()->Is(type) ? asset->Get<IDataSO>() : nullptr;
            if (table)
            {
                ++Immortal<TableChanges>().count;
                tableHandle = handle;
                return;
            }
            LogManager::Error("DataSOManager data type does not match: " + type.fullName);
        }
        handle.Release();
    }

    /// `completed` runs once the load has ended, also when it failed; a failure that is offered again runs it
    /// only after the load that ends it.
    void StartLoad(const Action<>& completed)
    {
        isLoading = true;
        failure.clear();
        AssetLoads::LoadAssetAsync<DataAsset>(
            DataSOManager::ConvertKey(type),
            [this, completed, load = ++loads](Ref<DataAsset> asset, const AssetHandle<DataAsset>& handle) {
                // Begun before the last exit, which has dropped whoever wanted it.
                if (load != loads)
                    return handle.Release();
                if (!asset)
                    failure = handle.Error();
                Adopt(asset, handle);
                if (!table && OfferAgain(completed))
                    return;
                isLoading = false;
                completed();
            });
    }

    /// A table that its content holds can come on a later try, when what failed was its download.
    bool OfferAgain(const Action<>& completed)
    {
        const DataSOManager::LoadFailure handler = Failure();
        if (!handler || failure.empty() || Catalogs::Locate(DataSOManager::ConvertKey(type)).empty())
            return false;
        LogManager::Error(fmt::format("DataSOManager cannot load the data: {}: {}", type.fullName, failure));
        handler(Action<>([this, completed, load = loads] {
            if (load == loads && !table)
                StartLoad(completed);
        }));
        return true;
    }

    /// The error line of a load that ended without the table.
    std::string FailureLine() const
    {
        std::string line = "DataSOManager cannot load the data: " + type.fullName;
        if (!failure.empty())
            line += ": " + failure;
        return line;
    }

    void HandleAwait()
    {
        const std::vector<DataFunc<IDataSO>> waiting = std::exchange(awaits, {});
        if (table)
        {
            for (const DataFunc<IDataSO>& callback : waiting)
                RunGuarded(callback, *table);
        }
        else if (!waiting.empty())
            LogManager::Error("DataSOManager data not found when handle await: " + type.name);
    }

    /// Forgets the table, the load under way and whoever waits for it, as a new app would find the slot. The
    /// load may end much later or, once the main loop has shut down, never; either way it is let go.
    void Clear()
    {
        if (table)
            ++Immortal<TableChanges>().count;
        table = nullptr;
        awaits.clear();
        isLoading = false;
        failure.clear();
        ++loads;
        std::exchange(tableHandle, {}).Release();
    }

    const Type& type;
    std::shared_ptr<const IDataSO> table;
    AnyHandle tableHandle;
    bool isLoading = false;
    /// Counts the loads and the exits, so that a load knows whether it is still the slot's.
    std::uint64_t loads = 0;
    std::vector<DataFunc<IDataSO>> awaits;
    /// Why the last load found no table.
    std::string failure;
};

struct DataSOManager::State
{
    std::unordered_map<const Type*, Slot> slots;
};

DataSOManager::Slot& DataSOManager::SlotOf(const Type& type)
{
    return Immortal<State>().slots.try_emplace(&type, type).first->second;
}

const IDataSO* DataSOManager::TableIn(const Slot& slot)
{
    return slot.table.get();
}

std::uint64_t DataSOManager::Changes()
{
    return Immortal<TableChanges>().count;
}

std::string DataSOManager::ConvertKey(const Type& type)
{
    return fmt::format("{}{}.asset", mc_Prefix, type.name);
}

const IDataSO* DataSOManager::Get(Slot& slot)
{
    if (slot.table)
        return slot.table.get();
    const Type& type = slot.type;

    AssetHandle<DataAsset> handle;
    const Ref<DataAsset> asset = AssetLoads::LoadAssetSync<DataAsset>(ConvertKey(type), handle);
    const std::string error = asset ? "" : handle.Error();
    slot.Adopt(asset, handle);
    if (!slot.table)
        LogManager::Error("DataSOManager cannot find the data: " + type.fullName +
                          (error.empty() ? "" : ": " + error));
    return slot.table.get();
}

void DataSOManager::AsyncGet(const Type& type, DataFunc<IDataSO> callback)
{
    Slot& slot = SlotOf(type);
    if (slot.table)
        return callback(*slot.table);

    if (slot.isLoading)
    {
        slot.awaits.push_back(std::move(callback));
        return LogManager::Info("DataSOManager add await: " + type.name);
    }

    slot.StartLoad([&slot, callback] {
        if (slot.table)
            RunGuarded(callback, *slot.table);
        else
            LogManager::Error(slot.FailureLine());
        slot.HandleAwait();
    });
}

void DataSOManager::SetLoadFailure(LoadFailure handler)
{
    Failure() = std::move(handler);
}

bool DataSOManager::Loading()
{
    return std::ranges::any_of(Immortal<State>().slots,
                               [](const auto& entry) { return entry.second.isLoading; });
}

void DataSOManager::Exit()
{
    for (auto& [type, slot] : Immortal<State>().slots)
        slot.Clear();
}

void DataSOManager::Perch(const Type& type)
{
    Slot& slot = SlotOf(type);
    if (slot.table || slot.isLoading)
        return;

    slot.StartLoad([&slot] {
        slot.HandleAwait();
        LogManager::Info("DataSOManager perch finish: " + slot.type.name);
    });
}

} // namespace Orvane::inline Data
