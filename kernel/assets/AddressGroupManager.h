#pragma once

#include "engine/base/Event.h"
#include "engine/base/OrderedMap.h"
#include "engine/content/Handle.h"
#include "engine/scene/Routine.h"

#include <memory>

namespace Orvane
{

/// Optional content that the user downloads after start-up, in groups: each offered row of `ResGroupSOConfig`
/// names a label, and its group is everything under that label. In local mode every group counts as
/// downloaded. Main thread only; the routines run on the driver's assistant.
class AddressGroupManager
{
public:
    enum class Status
    {
        Dirty = 0, ///< Not known to be present.
        Downloading = 1,
        Downloaded = 2,
        Failed = 3,
    };

    class GroupState
    {
    public:
        bool downloading = false; ///< A download has passed its size check and not ended yet.
        int groupID = -1;
        std::string groupName;
        std::string label;
        Status status = Status::Dirty;

        /// The last download's handle, which keeps its value after it was released.
        Engine::AnyHandle downloadHandle;
    };

    /// The group and its new status, also when it did not change.
    static Engine::Event<int, Status> onStatusChanged;

    /// The group, the bytes downloaded so far and in all, and the speed as text.
    static Engine::Event<int, std::int64_t, std::int64_t, const std::string&> onDownloadProgress;

    /// Builds the groups from the table, once it has arrived.
    static void Initialize();
    static void Exit() { Clear(); }

    /// Forgets the groups; running routines finish on their own records.
    static void Clear();

    static Status GetStatus(int groupID);
    static bool TryGetStatus(int groupID, Status& status);

    /// Asks the cache whether the group is present, and answers `finished` once.
    static void RefreshStatus(int groupID, Engine::Action<bool> finished = {});
    static void DownloadGroup(int groupID);
    static void DownloadAll();

    static const GroupState* Group(int groupID);

private:
    static void InitGroups();
    static Engine::Routine CheckCache(std::shared_ptr<GroupState> state, Engine::Action<bool> finished);
    static Engine::Routine DownloadGroup(std::shared_ptr<GroupState> state);
    static bool CanDownload(const GroupState& state)
    {
        return state.status != Status::Downloaded && !state.downloading;
    }
    static void Change(GroupState& state, Status status);
};

} // namespace Orvane
