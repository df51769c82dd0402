#pragma once

#include "kernel/core/text/StringSlice.h"

namespace Orvane
{

/// Slices of texts, and texts searched for slices. Positions and comparisons go by UTF-16 units.
class StringSliceExtension
{
public:
    static void Append(std::string& sb, const StringSlice& slice) { sb += slice.ToString(); }

    static StringSlice Slice(std::string_view str, int index, int length) { return {str, index, length}; }
    static StringSlice Slice(std::string_view str, int index) { return Slice(str).Slice(index); }
    static StringSlice Slice(std::string_view str) { return str; }

    static bool StartsWith(std::string_view str, const StringSlice& slice)
    {
        return Slice(str).StartsWith(slice);
    }
    static bool EndsWith(std::string_view str, const StringSlice& slice)
    {
        return Slice(str).EndsWith(slice);
    }

    /// The empty text contains nothing; any other contains the empty slice.
    static bool Contains(std::string_view str, const StringSlice& slice)
    {
        return Slice(str).Contains(slice);
    }
};

} // namespace Orvane
