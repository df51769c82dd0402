/*
 * Keeps one shared record per content group, filled from a config table, and runs the routines
 * that check and download the groups. A request for one group passes local mode, then the lookup,
 * then the state of its record, before it starts a routine on RoutineHost. The routine asks how
 * many bytes are still to be downloaded, and less than one counts as present. New statuses go out
 * through onStatusChanged. The routines hold their record by shared pointer, so it outlives Clear.
 */
#include "kernel/assets/AddressGroupManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Immortal.h"
#include "engine/content/Downloads.h"
#include "kernel/core/config/AssetLabels.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/ResGroupSOConfig.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// The least time between two progress reports, in seconds.
constexpr double mc_ReportInterval = 0.1;

using GroupMap = OrderedMap<int, std::shared_ptr<AddressGroupManager::GroupState>>;

GroupMap& Groups()
{
    return Immortal<GroupMap>();
}

// Hands out a share of the record, not a reference into the map, so that a caller can keep it
// across a Clear. An unknown id gives null.
std::shared_ptr<AddressGroupManager::GroupState> Find(int groupID)
{
    const auto* state = Groups().TryGet(groupID);
    return state ? *state : nullptr;
}

void ReportUnknown(int groupID)
{
    LogManager::FormatError("AddressGroupManager: group '{0}' not found.", groupID);
}

} // namespace

Event<int, AddressGroupManager::Status> AddressGroupManager::onStatusChanged;
Event<int, std::int64_t, std::int64_t, const std::string&> AddressGroupManager::onDownloadProgress;

void AddressGroupManager::Initialize()
{
    InitGroups();
}

void AddressGroupManager::InitGroups()
{
    if (SystemSwitch::LocalMode())
        return;
    DataSOManager::AsyncGet<ResGroupSOConfig>([](const ResGroupSOConfig& table) {
        table.ForEach([](int, const ResGroupSOData* row) {
            // The first row of an id wins: a duplicate row or a second Initialize leaves the
            // existing record and its status untouched.
            if (!row || !row->showSetting || row->id <= 0 || Groups().contains(row->id))
                return;
            auto state = std::make_shared<GroupState>();
            state->groupID = row->id;
            state->groupName = row->groupName;
            state->label = row->addressLabel;
            Groups().insert_or_assign(row->id, std::move(state));
        });
    });
}

void AddressGroupManager::Clear()
{
    Groups().clear();
}

const AddressGroupManager::GroupState* AddressGroupManager::Group(int groupID)
{
    // The temporary share from Find ends here, so the pointer stays valid while the map, or a
    // running routine, still holds the record.
    return Find(groupID).get();
}

AddressGroupManager::Status AddressGroupManager::GetStatus(int groupID)
{
    Status status = Status::Dirty;
    TryGetStatus(groupID, status);
    return status;
}

bool AddressGroupManager::TryGetStatus(int groupID, Status& status)
{
    if (SystemSwitch::LocalMode())
    {
        status = Status::Downloaded;
        return true;
    }
    const std::shared_ptr<GroupState> state = Find(groupID);
    status = state ? state->status : Status::Dirty;
    return state != nullptr;
}

void AddressGroupManager::RefreshStatus(int groupID, Action<bool> finished)
{
    // Captures the callback by reference, so it must not be used once the callback has been moved
    // into CheckCache below. The early answers all come before that.
    const auto answer = [&](bool downloaded) {
        if (finished)
            finished(downloaded);
    };
    if (SystemSwitch::LocalMode())
        return answer(true);
    const std::shared_ptr<GroupState> state = Find(groupID);
    if (!state)
    {
        ReportUnknown(groupID);
        return answer(false);
    }
    if (state->status == Status::Downloaded)
        return answer(true);
    if (state->downloading)
        return answer(false);
    RoutineHost::CoroutineOn(CheckCache(state, std::move(finished)));
}

void AddressGroupManager::DownloadGroup(int groupID)
{
    if (SystemSwitch::LocalMode())
        return;
    const std::shared_ptr<GroupState> state = Find(groupID);
    if (!state)
        ReportUnknown(groupID);
    else if (CanDownload(*state))
        RoutineHost::CoroutineOn(DownloadGroup(state));
}

void AddressGroupManager::DownloadAll()
{
    if (SystemSwitch::LocalMode())
        return;
    // The routines are started from a copy, so the loop does not depend on the map staying
    // unchanged while they and their event handlers run.
    std::vector<std::shared_ptr<GroupState>> states;
    for (const auto& [id, state] : Groups())
        states.push_back(state);
    for (const std::shared_ptr<GroupState>& state : states)
    {
        if (CanDownload(*state))
            RoutineHost::CoroutineOn(DownloadGroup(state));
    }
}

void AddressGroupManager::Change(GroupState& state, Status status)
{
    // Stored before the event is raised, so a handler that calls GetStatus already sees the new
    // value.
    state.status = status;
    onStatusChanged.Raise(state.groupID, status);
}

Routine AddressGroupManager::CheckCache(std::shared_ptr<GroupState> state, Action<bool> finished)
{
    const Handle<std::int64_t> size = Downloads::GetSize({state->label});
    co_await size;
    // A failed query leaves the status as it was: a group that was Failed stays Failed, and the
    // callback then gets false. The error and the result are both read before the handle is
    // released.
    if (!size.Succeeded())
        LogManager::FormatError("AddressGroupManager get download size failed for {0}: {1}", state->groupName,
                                size.Error());
    else
        state->status = size.Result() < 1 ? Status::Downloaded : Status::Dirty;
    size.Release();
    Change(*state, state->status);
    if (finished)
        finished(state->status == Status::Downloaded);
}

Routine AddressGroupManager::DownloadGroup(std::shared_ptr<GroupState> state)
{
    const Handle<std::int64_t> size = Downloads::GetSize({state->label});
    co_await size;
    if (!size.Succeeded())
    {
        LogManager::Error("AddressGroupManager get download size failed before download for " +
                          state->groupName);
        size.Release();
        state->downloading = false;
        Change(*state, Status::Failed);
        co_return;
    }
    const std::int64_t bytes = size.Result();
    size.Release();
    // With nothing left to fetch, the group goes straight to Downloaded, without passing through
    // Downloading or raising any progress.
    if (bytes < 1)
    {
        state->downloading = false;
        Change(*state, Status::Downloaded);
        co_return;
    }

    state->downloading = true;
    Change(*state, Status::Downloading);
    const AnyHandle download = Downloads::Start({state->label});
    state->downloadHandle = download;
    const double startTime = Clock::Seconds();
    double lastReport = startTime;
    // Stays Failed unless the operation ends in success, so the exit through the failure branch
    // needs no assignment.
    Status result = Status::Failed;
    while (true)
    {
        if (download.IsDone())
        {
            result = download.Succeeded() ? Status::Downloaded : Status::Failed;
            break;
        }
        if (download.Status() == OperationStatus::Failed)
        {
            LogManager::FormatError("AddressGroupManager download failed for {0}: {1}", state->groupName,
                                    download.Error());
            break;
        }
        // Limits the reports, not the polling, which goes on each frame. With frames of 0.03 s the
        // first report comes at 0.12 s, as 0.09 is still too early, and the next at 0.24 s.
        if (Clock::Seconds() - lastReport > mc_ReportInterval)
        {
            const DownloadStatus progress = download.GetDownloadStatus();
            onDownloadProgress.Raise(
                state->groupID, progress.downloadedBytes, progress.totalBytes,
                DownloadSpeedText(progress.downloadedBytes, Clock::Seconds() - startTime));
            lastReport = Clock::Seconds();
        }
        co_await NextFrame{};
    }
    // Cleared before the event, so that a handler that reacts to Failed passes CanDownload and can
    // start the group again at once.
    state->downloading = false;
    download.Release();
    Change(*state, result);
}

} // namespace Orvane
