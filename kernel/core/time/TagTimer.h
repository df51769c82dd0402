#pragma once

#include <cstdint>

namespace Orvane
{

/// Files timer ids under tags, so that all timers of a battle, say, can be removed at once. For the main
/// thread.
class TagTimer
{
public:
    /// The common tags. Any other positive number serves as well.
    enum class TimerTag
    {
        Default = 1,
        Resource = 2,
        Behavior = 3,
        Effect = 4,
        Major = 5,
        Battle = 6,
        Other = 7,
    };

    /// File a common and a frame timer. A tag below 1 or the id 0 logs an error instead.
    static void RegisterTag(int tag, std::uint32_t timerID);
    static void RegisterTag(TimerTag tag, std::uint32_t timerID)
    {
        RegisterTag(static_cast<int>(tag), timerID);
    }
    static void RegisterFrameTag(int tag, std::uint32_t timerID);
    static void RegisterFrameTag(TimerTag tag, std::uint32_t timerID)
    {
        RegisterFrameTag(static_cast<int>(tag), timerID);
    }

    /// Removes the timers of both kinds that are filed under the tag.
    static void ClearTimer(int tag);
    static void ClearTimer(TimerTag tag) { ClearTimer(static_cast<int>(tag)); }

    /// Forgets every filing, and removes no timer.
    static void Clear();
};

} // namespace Orvane
