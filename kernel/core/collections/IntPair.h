/*
 * Holds two integers whose template flag decides whether their order counts in equality and
 * hashing. The integer operators turn both operands into pairs and run one wrapping operation on
 * each element through a shared helper. A float or float vector operand takes the result out of
 * integer arithmetic and into an engine vector. The hash specialisation at the end lets both kinds
 * serve as keys in the standard unordered containers.
 */
#pragma once

#include "engine/math/Vector.h"

#include <string>

namespace Orvane
{

/// Two integers with element-wise arithmetic that wraps round, and in which a division by 0 gives 0. Integers
/// and integer vectors stand in for a pair on either side; between two kinds of pair the left one decides.
template <bool IsOrdered>
struct BasicIntPair
{
    // Only declared here, since the type is still incomplete inside its own body; the definition
    // follows the class.
    static const BasicIntPair zero;

    int x = 0;
    int y = 0;

    constexpr BasicIntPair() = default;
    constexpr BasicIntPair(int x, int y) : x(x), y(y) {}
    // Explicit, so a lone integer does not silently become a pair in a call or comparison.
    constexpr explicit BasicIntPair(int both) : x(both), y(both) {}
    constexpr BasicIntPair(const Engine::Vector2Int& vector) : x(vector.x), y(vector.y) {}
    // Crossing between the kinds keeps x and y in place; only the rule for comparing them changes.
    constexpr BasicIntPair(const BasicIntPair<!IsOrdered>& other) : x(other.x), y(other.y) {}
    operator Engine::Vector2Int() const { return {x, y}; }

    BasicIntPair Ascending() const { return {std::min(x, y), std::max(x, y)}; }
    BasicIntPair Descending() const { return {std::max(x, y), std::min(x, y)}; }

    /// Whether `i` is one of the two.
    bool Contains(int i) const { return i == x || i == y; }

    // For the unordered kind (2,5) equals (5,2); for the ordered kind it does not.
    bool Equals(const BasicIntPair& other) const
    {
        return (x == other.x && y == other.y) || (!IsOrdered && x == other.y && y == other.x);
    }

    int GetHashCode() const
    {
        constexpr int Spread = 100000;
        // Equal pairs must hash alike, so the unordered kind hashes its larger element first:
        // (2,5) and (5,2) both give 500002, while the ordered (2,5) gives 200005.
        const BasicIntPair pair = IsOrdered ? *this : Descending();
        return Engine::WrappingAdd(Engine::WrappingMultiply(pair.x, Spread), pair.y);
    }

    std::string ToString() const { return fmt::format("({0},{1})", x, y); }

    bool operator==(const BasicIntPair& other) const { return Equals(other); }

    template <class T>
    static constexpr bool mc_IsPlainOperand = std::is_same_v<T, int> || std::is_same_v<T, Engine::Vector2Int>;

    template <class T>
    static constexpr bool mc_IsOperand = mc_IsPlainOperand<T> || std::is_same_v<T, BasicIntPair<true>> ||
                                         std::is_same_v<T, BasicIntPair<false>>;

    // Both kinds declare the operators below, so this must hold in just one of them for a given
    // operand pair, or the call would be ambiguous. A pair on the left settles the kind; a plain
    // left operand leaves it to the right one.
    template <class Left, class Right>
    static constexpr bool mc_Yields = (std::is_same_v<Left, BasicIntPair> && mc_IsOperand<Right>) ||
                                      (mc_IsPlainOperand<Left> && std::is_same_v<Right, BasicIntPair>);

    template <class Left, class Right, class = std::enable_if_t<mc_Yields<Left, Right>>>
    friend BasicIntPair operator+(const Left& left, const Right& right)
    {
        return Apply(Engine::WrappingAdd<int>, left, right);
    }

    template <class Left, class Right, class = std::enable_if_t<mc_Yields<Left, Right>>>
    friend BasicIntPair operator-(const Left& left, const Right& right)
    {
        return Apply(Engine::WrappingSubtract<int>, left, right);
    }

    template <class Left, class Right, class = std::enable_if_t<mc_Yields<Left, Right>>>
    friend BasicIntPair operator*(const Left& left, const Right& right)
    {
        return Apply(Engine::WrappingMultiply<int>, left, right);
    }

    template <class Left, class Right, class = std::enable_if_t<mc_Yields<Left, Right>>>
    friend BasicIntPair operator/(const Left& left, const Right& right)
    {
        // Each element is checked by itself, so (8,9) / (2,0) gives (4,0).
        return Apply([](int a, int b) { return b == 0 ? 0 : Engine::WrappingDivide(a, b); }, left, right);
    }

    // The type of the factor picks the arithmetic: (3,4) * 2 matches the integer template exactly
    // and stays a pair, while (3,4) * 2.0f comes here.
    friend Engine::Vector2 operator*(const BasicIntPair& pair, float factor)
    {
        return pair.ToFloats() * factor;
    }
    friend Engine::Vector2 operator*(float factor, const BasicIntPair& pair) { return pair * factor; }
    // The integer rule for a divisor of 0 is not applied in the float overloads.
    friend Engine::Vector2 operator/(const BasicIntPair& pair, float divisor)
    {
        return pair.ToFloats() / divisor;
    }
    friend Engine::Vector2 operator/(float dividend, const BasicIntPair& pair)
    {
        return dividend / pair.ToFloats();
    }
    friend Engine::Vector2 operator*(const BasicIntPair& pair, const Engine::Vector2& vector)
    {
        return pair.ToFloats() * vector;
    }
    friend Engine::Vector2 operator*(const Engine::Vector2& vector, const BasicIntPair& pair)
    {
        return pair * vector;
    }

    /// z passes unchanged.
    friend Engine::Vector3 operator*(const BasicIntPair& pair, const Engine::Vector3& vector)
    {
        return {pair * Engine::Vector2(vector), vector.z};
    }
    friend Engine::Vector3 operator*(const Engine::Vector3& vector, const BasicIntPair& pair)
    {
        return pair * vector;
    }

private:
    // A float holds every integer exactly only up to 16777216 in size, so larger elements may be
    // rounded.
    Engine::Vector2 ToFloats() const { return Engine::Vector2(x, y); }

    static BasicIntPair Apply(int (*operation)(int, int), const auto& left, const auto& right)
    {
        // Direct initialisation is what admits the explicit integer constructor: in (10,20) - 3
        // the right side becomes (3,3), and the result is (7,17).
        const BasicIntPair a(left);
        const BasicIntPair b(right);
        return {operation(a.x, b.x), operation(a.y, b.y)};
    }
};

template <bool IsOrdered>
inline constexpr BasicIntPair<IsOrdered> BasicIntPair<IsOrdered>::zero{};

using IntPair = BasicIntPair<true>;

/// An unordered pair: it keeps its elements as given, but equals and hashes like its reverse.
using UIntPair = BasicIntPair<false>;

} // namespace Orvane

template <bool IsOrdered>
struct std::hash<Orvane::BasicIntPair<IsOrdered>>
{
    std::size_t operator()(const Orvane::BasicIntPair<IsOrdered>& pair) const { return pair.GetHashCode(); }
};
