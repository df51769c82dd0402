#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Orvane::Engine
{

/// The names of the 32 layers by which cameras and casts choose objects. 0 is "Default" and 5 is "UI".
class Layers
{
public:
    static constexpr int mc_Count = 32;
    static constexpr int mc_Default = 0;
    static constexpr int mc_UI = 5;

    static constexpr bool IsValid(int layer) { return layer >= 0 && layer < mc_Count; }

    /// Throws `std::out_of_range`.
    static void SetName(int layer, std::string name);

    /// -1 for a name that no layer has.
    static int IndexOf(std::string_view name);

    /// Unknown names add no bit.
    static std::uint32_t MaskOf(std::initializer_list<std::string_view> names);
};

} // namespace Orvane::Engine
