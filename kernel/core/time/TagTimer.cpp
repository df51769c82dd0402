/*
 * Keeps two maps from tags to timer ids, one for common and one for frame timers. Registering
 * appends an id to the list of its tag, and clearing a tag passes the whole list to the removal
 * function of that kind. A filing is not told when its timer ends, so the id stays until its tag
 * or everything is cleared.
 */
#include "kernel/core/time/TagTimer.h"

#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/time/TimerManager.h"

#include <unordered_map>
#include <utility>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The filed ids of one kind of timer.
struct Filing
{
    void Add(int tag, std::uint32_t timerID)
    {
        if (tag <= 0 || timerID == 0)
            return LogManager::FormatError("TagTimer add {0} timerID failure: tag={1} id={2}", kind, tag,
                                           timerID);
        timerIDs[tag].push_back(timerID);
    }

    void RemoveTimers(int tag)
    {
        // Takes the list out of the map before any timer is removed, so a second clearing of the
        // tag finds nothing.
        if (const auto filed = timerIDs.extract(tag))
            std::ranges::for_each(filed.mapped(), removeTimer);
    }

    std::string_view kind;
    // Set for each kind, since the same id can name both a common and a frame timer.
    void (*removeTimer)(std::uint32_t);
    std::unordered_map<int, std::vector<std::uint32_t>> timerIDs;
};

struct State
{
    Filing common{"common", &TimerManager::RemoveTimer};
    Filing frame{"frame", &TimerManager::RemoveFrameTimer};
};

} // namespace

void TagTimer::RegisterTag(int tag, std::uint32_t timerID)
{
    Immortal<State>().common.Add(tag, timerID);
}

void TagTimer::RegisterFrameTag(int tag, std::uint32_t timerID)
{
    Immortal<State>().frame.Add(tag, timerID);
}

void TagTimer::ClearTimer(int tag)
{
    Immortal<State>().common.RemoveTimers(tag);
    Immortal<State>().frame.RemoveTimers(tag);
}

void TagTimer::Clear()
{
    Immortal<State>().common.timerIDs.clear();
    Immortal<State>().frame.timerIDs.clear();
}

} // namespace Orvane
