#pragma once

#include <functional>
#include <string>

namespace Orvane
{

/// The hash and the equality for maps that are keyed by `const Member*` or `const Method*`. A member is the
/// same one whether it was found through its own class or through a subclass.
struct FastMemberComparer
{
    static const FastMemberComparer Instance;

    template <class Descriptor>
    static bool Equals(const Descriptor* x, const Descriptor* y)
    {
        return x == y || (x && y && x->owner == y->owner && x->name == y->name);
    }

    template <class Descriptor>
    static std::size_t GetHashCode(const Descriptor* obj)
    {
        return obj ? std::hash<const void*>()(obj->owner) ^ std::hash<std::string>()(obj->name) : 0;
    }

    bool operator()(const auto* x, const auto* y) const { return Equals(x, y); }
    std::size_t operator()(const auto* obj) const { return GetHashCode(obj); }
};

inline constexpr FastMemberComparer FastMemberComparer::Instance{};

} // namespace Orvane
