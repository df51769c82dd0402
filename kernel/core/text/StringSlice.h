#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

namespace Orvane
{

/// A stretch of a shared text, which it keeps alive. Positions and lengths count UTF-16 units from the
/// slice's start. Making a slice of a text copies that once; cutting, trimming, comparing, hashing and
/// searching never copy. A bad position throws `std::out_of_range`.
class StringSlice
{
public:
    struct PreHashed;

    /// A slice without a text: it equals every empty slice, but not the empty text.
    StringSlice() = default;
    StringSlice(std::string_view str, int index, int length)
        : StringSlice(StringSlice(str).Slice(index, length))
    {
    }

    template <std::convertible_to<std::string_view> Text>
    StringSlice(const Text& str)
    {
        Hold(str);
    }

    /// Where the slice starts in its text.
    int Index() const { return m_Data ? static_cast<int>(m_Units.data() - m_Data->data()) : 0; }
    int Length() const { return static_cast<int>(m_Units.size()); }
    std::u16string_view Units() const { return m_Units; }
    char16_t operator[](int id) const { return m_Units.at(static_cast<std::size_t>(id)); }

    std::string ToString() const;
    explicit operator std::string() const { return ToString(); }

    /// Depends on the characters alone.
    int GetHashCode() const;

    bool Equals(const StringSlice& other) const { return m_Units == other.m_Units; }
    bool StartsWith(const StringSlice& str) const { return m_Data && m_Units.starts_with(str.m_Units); }
    bool EndsWith(const StringSlice& str) const { return m_Data && m_Units.ends_with(str.m_Units); }
    /// An empty slice contains nothing.
    bool Contains(const StringSlice& str) const
    {
        return Length() > 0 && m_Units.find(str.m_Units) != m_Units.npos;
    }

    template <std::convertible_to<std::string_view> Text>
    bool Equals(const Text& str) const
    {
        return m_Data && MatchAt(0, str) == Length();
    }

    template <std::convertible_to<std::string_view> Text>
    bool StartsWith(const Text& str) const
    {
        return m_Data && MatchAt(0, str) >= 0;
    }

    template <std::convertible_to<std::string_view> Text>
    bool EndsWith(const Text& str) const
    {
        return EndsWithText(str);
    }

    template <std::convertible_to<std::string_view> Text>
    bool Contains(const Text& str) const
    {
        return ContainsText(str);
    }

    bool operator==(const StringSlice& other) const { return Equals(other); }

    template <std::convertible_to<std::string_view> Text>
    bool operator==(const Text& str) const
    {
        return Equals(str);
    }

    StringSlice Slice(int index, int length) const;
    StringSlice Slice(int index) const;

    /// -1 when the character is not there.
    int FirstIndexOf(char16_t c) const { return static_cast<int>(m_Units.find(c)); }
    int LastIndexOf(char16_t c) const { return static_cast<int>(m_Units.rfind(c)); }

    StringSlice TrimStart() const;
    StringSlice TrimEnd() const;
    StringSlice Trim() const { return TrimStart().TrimEnd(); }

    /// Digits, perhaps after a "-"; the empty slice reads as 0. On failure `result` is 0.
    bool TryParseToInt(int& result) const;

private:
    void Hold(std::string_view text);

    /// Where `text` ends if it stands at `position`, or else -1.
    int MatchAt(int position, std::string_view text) const;
    bool EndsWithText(std::string_view text) const;
    bool ContainsText(std::string_view text) const;

    std::shared_ptr<const std::u16string> m_Data;
    std::u16string_view m_Units;
};

/// A slice that remembers its hash, for repeated look-ups.
struct StringSlice::PreHashed
{
    /// 0 until it is computed.
    mutable int hash = 0;
    StringSlice slice;

    PreHashed() = default;

    template <std::convertible_to<StringSlice> Source>
    PreHashed(const Source& ss) : slice(ss)
    {
        GetHashCode();
    }

    bool Equals(const PreHashed& other) const { return slice == other.slice; }
    int GetHashCode() const { return hash != 0 ? hash : hash = slice.GetHashCode(); }
    bool operator==(const PreHashed& other) const { return Equals(other); }
};

/// The hash and the equality for maps that are keyed by slices, pre-hashed or not.
struct StringSliceEqualityComparer
{
    static const StringSliceEqualityComparer Instance;

    static bool Equals(const auto& x, const auto& y) { return x.Equals(y); }
    static int GetHashCode(const auto& obj) { return obj.GetHashCode(); }

    bool operator()(const auto& x, const auto& y) const { return Equals(x, y); }
    std::size_t operator()(const auto& obj) const { return static_cast<std::size_t>(GetHashCode(obj)); }
};

inline constexpr StringSliceEqualityComparer StringSliceEqualityComparer::Instance{};

} // namespace Orvane
