/*
 * Copies a value by walking its type description: Copy picks a way by kind, and the compound kinds
 * come back to Copy for each part. Two tables span the walk: m_SharedCopies keeps objects with
 * several owners shared among the copies, and m_Redirections decides where copied references
 * point.
 */
#include "engine/base/Clone.h"

#include <cstring>

namespace Orvane::Engine
{
namespace
{

[[noreturn]] void Refuse(const Type& type)
{
    throw ConversionError(fmt::format("{} cannot be copied", type.fullName));
}

} // namespace

// Only the source's type is consulted, so the target must already be a constructed value of the
// same type.
void Cloner::Copy(TypedPointer source, TypedPointer target)
{
    const Type& type = *source.type;
    switch (type.kind)
    {
    case TypeKind::Bool:
    case TypeKind::Integer:
    case TypeKind::Float:
    case TypeKind::Enum:
        std::memcpy(target.address, source.address, type.size);
        return;
    case TypeKind::Text:
        // Text kinds are copied by way of their text form, so the copy holds what toText and
        // fromText preserve.
        type.fromText(target.address, type.toText(source.address));
        return;
    case TypeKind::List:
    case TypeKind::Map:
    case TypeKind::Optional:
        return CopyElements(source, target);
    case TypeKind::Pointer:
        return CopyPointee(source, target);
    case TypeKind::Reference:
        return CopyReference(source, target);
    case TypeKind::Record:
        return CopyMembers(source, target);
    case TypeKind::Opaque:
        return type.copyBits ? type.copyBits(source.address, target.address) : Refuse(type);
    }
}

void Cloner::CopyMembers(TypedPointer source, TypedPointer target)
{
    for (const Member& member : source.type->members)
        CopyMember(member, source, target);
}

void Cloner::CopyMember(const Member& member, TypedPointer source, TypedPointer target)
{
    try
    {
        member.Read(source, [&](TypedPointer from) {
            member.Edit(target, [&](TypedPointer to) { Copy(from, to); });
        });
    }
    catch (const std::exception& error)
    {
        // With a handler, a failing member is reported and the next members are still copied; its
        // target may be left partly written. Without one, the error ends the whole copy.
        if (!m_OnFailure)
            throw;
        m_OnFailure(error);
    }
}

void Cloner::CopyElements(TypedPointer source, TypedPointer target)
{
    // Bools are taken by value, because a vector shows them through temporaries.
    const Type& type = *source.type;
    // Gathered first because fill needs the number of entries up front. It must then ask for them
    // in the order in which forEach gave them.
    std::vector<std::pair<TypedPointer, TypedPointer>> entries;
    type.forEach(source.address, [&](TypedPointer key, TypedPointer element) {
        static constexpr bool truthValues[] = {false, true};
        if (element.type->kind == TypeKind::Bool)
            element = TypedPointer::To(truthValues[*element.As<bool>()]);
        entries.emplace_back(key, element);
    });

    auto next = entries.begin();
    type.fill(target.address, entries.size(), [&](TypedPointer key, TypedPointer element) {
        // The key is copied before the iterator moves on, since both halves come from the same
        // entry.
        if (key)
            Copy(next->first, key);
        Copy(next++->second, element);
    });
}

void Cloner::CopyPointee(TypedPointer source, TypedPointer target)
{
    const Type& type = *source.type;
    const TypedPointer original = source.Pointee();
    if (!original)
        return type.adopt(target.address, nullptr);

    // Two shared pointers to one object thus become two shared pointers to one copy, not to two.
    if (const auto known = m_SharedCopies.find(original.address); type.share && known != m_SharedCopies.end())
        return type.share(target.address, known->second.owner, known->second.object.As(type.element()));

    void* created = original.type->CreateAs(type.element());
    if (!created)
        Refuse(*original.type);
    // The target takes the new object before its contents are copied, so it already has an owner
    // if Copy throws.
    type.adopt(target.address, created);

    const TypedPointer copy = target.Pointee();
    if (type.share)
        m_SharedCopies[original.address] = {type.ownerOf(target.address), copy};
    Copy(original, copy);
}

void Cloner::CopyReference(TypedPointer source, TypedPointer target)
{
    Mortal* referent = source.type->referent(source.address);
    const auto redirection = m_Redirections.find(referent);
    // A referent without a redirection is kept, so the copy refers to the same object as the
    // source. Redirections must be in place before the references are copied.
    source.type->refer(target.address, redirection == m_Redirections.end() ? referent : redirection->second);
}

} // namespace Orvane::Engine
