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
    using FailureHandler = void (*)(const std::exception& error);

    /// With a handler, a member that cannot be copied is reported to it, and the other members still are.
    explicit Cloner(FailureHandler onFailure = nullptr) : m_OnFailure(onFailure) {}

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
    void CopyMember(const Member& member, TypedPointer source, TypedPointer target);
    void CopyElements(TypedPointer source, TypedPointer target);
    void CopyPointee(TypedPointer source, TypedPointer target);
    void CopyReference(TypedPointer source, TypedPointer target);

    FailureHandler m_OnFailure;
    std::unordered_map<const Mortal*, Mortal*> m_Redirections;
    std::unordered_map<const void*, SharedCopy> m_SharedCopies;
};

/// A deep copy of a described value. For a polymorphic object, pass the pointer that owns it.
template <class T>
T Clone(const T& source, Cloner cloner = Cloner())
{
    auto copy = T();
    cloner.Copy(Detail::Exactly(source), Detail::Exactly(copy));
    return copy;
}

} // namespace Orvane::Engine
