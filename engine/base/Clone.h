#pragma once

#include "engine/base/Value.h"

#include <unordered_map>

namespace Orvane::Engine
{

/// Copies described objects member by member. What is owned is copied too, a shared object only once
/// however often it is met. Throws `ConversionError` for a part that cannot be copied.
class Cloner
{
public:
    /// References to `original` become references to `copy`. All others keep their target.
    void Redirect(const Mortal& original, Mortal& copy) { m_Redirections[&original] = &copy; }

    /// Both are of the same type, and are not the same object.
    void Copy(TypedPointer source, TypedPointer target);

private:
    struct SharedCopy
    {
        std::shared_ptr<void> owner;
        TypedPointer object;
    };

    void CopyMembers(TypedPointer source, TypedPointer target);
    void CopyElements(TypedPointer source, TypedPointer target);
    void CopyPointee(TypedPointer source, TypedPointer target);
    void CopyReference(TypedPointer source, TypedPointer target);

    std::unordered_map<const Mortal*, Mortal*> m_Redirections;
    std::unordered_map<const void*, SharedCopy> m_SharedCopies;
};

/// A deep copy of a described value. For a polymorphic object, pass the pointer that owns it.
template <class T>
T Clone(const T& source)
{
    auto copy = T();
    Cloner().Copy(Detail::Exactly(source), Detail::Exactly(copy));
    return copy;
}

} // namespace Orvane::Engine
