/*
 * Derives both clocks from one mutex-guarded state, in which each reading is an offset plus the
 * system's time. Freezing replaces the system's part with zero and folds the current time into the
 * offsets, so from then on only Advance changes a reading. Stopwatch builds on Clock::Elapsed and
 * therefore freezes and advances with it.
 */
#include "engine/base/Clock.h"

#include "engine/base/Immortal.h"

#include <chrono>
#include <mutex>

namespace Orvane::Engine
{

namespace
{

template <class Duration>
TimeSpan ToTimeSpan(Duration duration)
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TimeSpan::mc_TicksPerSecond>>;
    return TimeSpan(std::chrono::duration_cast<Ticks>(duration).count());
}

/// Each reading is the system's, which counts as zero once frozen, plus an offset.
struct State
{
    std::mutex mutex;
    // Must be declared before the offsets, because the initialiser of elapsedOffset calls Read,
    // which looks at this flag.
    bool frozen = false;
    // If the steady clock stands at 500 s when the state is made, the offset is -500 s, and a
    // reading at 503 s gives 3 s.
    TimeSpan elapsedOffset = -Read<std::chrono::steady_clock>();
    DateTime utcOffset = DateTime::UnixEpoch();

    template <class SystemClock>
    TimeSpan Read() const
    {
        return frozen ? TimeSpan() : ToTimeSpan(SystemClock::now().time_since_epoch());
    }

    TimeSpan Elapsed() const { return elapsedOffset + Read<std::chrono::steady_clock>(); }
    DateTime UtcNow() const { return utcOffset + Read<std::chrono::system_clock>(); }
};

} // namespace

TimeSpan Clock::Elapsed()
{
    State& state = Immortal<State>();
    const std::scoped_lock lock(state.mutex);
    return state.Elapsed();
}

DateTime Clock::UtcNow()
{
    State& state = Immortal<State>();
    const std::scoped_lock lock(state.mutex);
    return state.UtcNow();
}

void Clock::Freeze()
{
    // UtcNow releases the mutex before the other overload locks it; holding it across both would
    // deadlock.
    Freeze(UtcNow());
}

void Clock::Freeze(const DateTime& now)
{
    State& state = Immortal<State>();
    const std::scoped_lock lock(state.mutex);
    // Has to be read before frozen is set: afterwards the system's part is zero, and the 3 s of
    // the example would become -500 s. Freezing again keeps the value.
    state.elapsedOffset = state.Elapsed();
    state.utcOffset = now.ToUniversalTime();
    state.frozen = true;
}

bool Clock::IsFrozen()
{
    State& state = Immortal<State>();
    const std::scoped_lock lock(state.mutex);
    return state.frozen;
}

void Clock::Advance(double seconds)
{
    // A negative step counts as zero, which keeps Elapsed from running backwards.
    const TimeSpan step = TimeSpan::FromSeconds(std::max(seconds, 0.0));
    State& state = Immortal<State>();
    const std::scoped_lock lock(state.mutex);
    state.utcOffset = state.utcOffset + step;
    state.elapsedOffset = state.elapsedOffset + step;
}

Stopwatch Stopwatch::StartNew()
{
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

void Stopwatch::Start()
{
    if (!m_Started)
        m_Started = Clock::Elapsed();
}

void Stopwatch::Stop()
{
    // Elapsed already includes the earlier runs, so 2 s followed by 3 s leaves 5 s. It needs
    // m_Started, which is therefore cleared afterwards.
    m_Earlier = Elapsed();
    m_Started.reset();
}

} // namespace Orvane::Engine
