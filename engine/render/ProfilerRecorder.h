#pragma once

#include <cstdint>
#include <string_view>

namespace Orvane::Engine
{

/// Reads one of the engine's statistics: "System Used Memory" (bytes held by the process) in the category
/// "Memory", and "Draw Calls Count" (draws of the last frame) in the category "Render". Main thread only.
class ProfilerRecorder
{
public:
    ProfilerRecorder() = default;

    /// Invalid for a statistic that the engine does not keep.
    static ProfilerRecorder StartNew(std::string_view category, std::string_view statistic);

    bool Valid() const { return m_Statistic != Statistic::None; }
    /// 0 for an invalid recorder, and where the machine gives no reading.
    std::int64_t LastValue() const;

    void Dispose() { m_Statistic = Statistic::None; }

private:
    enum class Statistic
    {
        None,
        UsedMemory,
        DrawCalls,
    };

    Statistic m_Statistic = Statistic::None;
};

} // namespace Orvane::Engine
