#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <span>
#include <vector>

namespace Orvane
{

/// Where a pair of an object and a candidate stands between two computed frames.
enum class EntityEventState : std::uint8_t
{
    Undefined = 0, ///< as collected; the merge never produces it
    Enter = 1,     ///< in the current frame only
    Stay = 2,      ///< in both frames
    Exit = 3,      ///< in the previous frame only
};

/// A pair record: a plain value with a state and a total order over its key fields only (never the state or
/// the payload). Zero from `CompareTo` means the same pair.
template <class T>
concept IEntityEvent = std::copyable<T> && requires(T record, const T& other)
{
    {
        record.state
        } -> std::convertible_to<EntityEventState>;
    {
        record.CompareTo(other)
        } -> std::convertible_to<int>;
};

namespace Detail
{

template <class T>
int CompareKeys(T left, T right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}

} // namespace Detail

/// A pair keyed by an entity's index; its version is not compared.
struct EntityEntityEvent
{
    Engine::Entity entity;
    EntityEventState state = EntityEventState::Undefined;

    int CompareTo(const EntityEntityEvent& other) const
    {
        return Detail::CompareKeys(entity.index, other.entity.index);
    }
};

/// A pair keyed by a unique id.
struct EntityUniqueIDEvent
{
    std::uint32_t uniqueID = 0;
    EntityEventState state = EntityEventState::Undefined;

    int CompareTo(const EntityUniqueIDEvent& other) const
    {
        return Detail::CompareKeys(uniqueID, other.uniqueID);
    }
};

/// A player near a flag: `userID` is the player's user, `position` where it stood when it was collected.
struct FlagTarget
{
    std::uint32_t userID = 0;
    Engine::Vector3 position{0.0f};
};

/// A flag and a player who occupies it, keyed by the flag's unique id, then by the player's user id.
struct EntityFlagEvent
{
    std::uint32_t uniqueID = 0;
    FlagTarget target;
    EntityEventState state = EntityEventState::Undefined;

    int CompareTo(const EntityFlagEvent& other) const
    {
        const int byFlag = Detail::CompareKeys(uniqueID, other.uniqueID);
        return byFlag != 0 ? byFlag : Detail::CompareKeys(target.userID, other.target.userID);
    }
};

/// The pairs of the last computed frame beside those of the frame under way, turned by one merge of the
/// two sorted lists into one enter, stay or exit event per pair. The owner holds it by value, allocates it
/// when it is made and disposes of it when it goes; once per computed frame it swaps, collects into
/// `current` and merges.
template <IEntityEvent T>
struct EntityEventBuffers
{
    std::vector<T> previous; ///< ascending by key
    std::vector<T> current;  ///< in any order until the merge sorts it

    void AllocateBuffers()
    {
        previous.clear();
        current.clear();
    }

    void Dispose()
    {
        previous = {};
        current = {};
    }

    /// `previous` becomes the last frame's pairs and `current` an empty list over the old storage.
    void SwapBuffers()
    {
        previous.swap(current);
        current.clear();
    }

    void GetStateEvents(std::vector<T>& statefulEvents, bool sortCurrent = true)
    {
        GetStateEvents(previous, current, statefulEvents, sortCurrent);
    }

    /// Fills `statefulEvents` with the frame's events in ascending key order. `previousEvents` must be
    /// ascending; `currentEvents` is sorted in place unless `sortCurrent` is false, in which case the caller
    /// filled it in ascending order. Enter and stay carry the current payload, exit the last one collected.
    static void GetStateEvents(const std::vector<T>& previousEvents, std::vector<T>& currentEvents,
                               std::vector<T>& statefulEvents, bool sortCurrent = true)
    {
        if (sortCurrent)
            SortCurrent(currentEvents);
        statefulEvents.clear();
        ForEachStateEvent(std::span<const T>(previousEvents), std::span<const T>(currentEvents),
                          [&](const T& record) { statefulEvents.push_back(record); });
    }

    /// Sorts a frame's pairs by key, as the merge wants them.
    static void SortCurrent(std::vector<T>& currentEvents)
    {
        std::sort(currentEvents.begin(), currentEvents.end(),
                  [](const T& left, const T& right) { return left.CompareTo(right) < 0; });
    }

    /// Hands `visit` each event of the merge of the ascending `previousEvents` and `currentEvents`, in
    /// ascending key order, as `GetStateEvents` lists them. The merge of the runs of one range of keys of
    /// both lists gives that range's events of the merge of the whole lists.
    template <class Visit>
    static void ForEachStateEvent(std::span<const T> previousEvents, std::span<const T> currentEvents,
                                  Visit&& visit)
    {
        const auto with = [](T record, EntityEventState state) {
            record.state = state;
            return record;
        };
        std::size_t c = 0;
        std::size_t p = 0;
        while (c < currentEvents.size() && p < previousEvents.size())
        {
            const int order = previousEvents[p].CompareTo(currentEvents[c]);
            if (order == 0)
            {
                visit(with(currentEvents[c], EntityEventState::Stay));
                ++c;
                ++p;
            }
            else if (order < 0)
                visit(with(previousEvents[p++], EntityEventState::Exit));
            else
                visit(with(currentEvents[c++], EntityEventState::Enter));
        }
        for (; p < previousEvents.size(); ++p)
            visit(with(previousEvents[p], EntityEventState::Exit));
        for (; c < currentEvents.size(); ++c)
            visit(with(currentEvents[c], EntityEventState::Enter));
    }
};

} // namespace Orvane
