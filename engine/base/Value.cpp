/*
 * Converts a value of one described type into an object of another. Assign asks TryAssign, which
 * tries its routes in a fixed order: clearing for an empty source, sharing, referring, copying,
 * filling an optional, and last the conversion of scalars. Scalars meet as text or as one wide
 * Number that is tested against the target's range. A route that does not fit returns false, and
 * Assign turns that into a ConversionError.
 */
#include "engine/base/Value.h"

#include "engine/base/Clone.h"
#include "engine/base/Numeric.h"
#include "engine/base/Text.h"

#include <bit>
#include <cstring>

namespace Orvane::Engine
{
namespace
{

/// Holds every 64-bit integer and every double exactly, so that one range test serves all pairs of types.
using Number = long double;
// LoadNumber and StoreInteger copy the first type.size bytes of a 64-bit word, which are its low
// ones only in little-endian order.
static_assert(std::numeric_limits<Number>::digits >= 64 && std::endian::native == std::endian::little);

bool IsScalar(const Type& type)
{
    return type.IsNumber() || type.kind == TypeKind::Bool || type.kind == TypeKind::Enum ||
           type.kind == TypeKind::Text;
}

[[noreturn]] void Refuse(TypedPointer source, const Type& target)
{
    const std::string what = !source                  ? "nothing"
                             : IsScalar(*source.type) ? '"' + TextOf(source) + '"'
                                                      : source.type->name;
    throw ConversionError(fmt::format("cannot convert {} to {}", what, target.name));
}

Number LoadNumber(TypedPointer source)
{
    const Type& type = *source.type;
    if (type.kind == TypeKind::Float)
        return type.size == sizeof(float) ? *source.As<float>() : *source.As<double>();

    std::uint64_t bits = 0;
    std::memcpy(&bits, source.address, type.size);
    // Shifting up and back down spreads the sign: for the single byte 0xFF the shift is 56 and the
    // result is -1.
    const std::size_t unusedBits = 64 - 8 * type.size;
    if (type.isSigned)
        return static_cast<Number>(static_cast<std::int64_t>(bits << unusedBits) >> unusedBits);
    return static_cast<Number>(bits);
}

template <class Float>
bool StoreFloat(Number number, TypedPointer target)
{
    const auto narrowed = static_cast<Float>(number);
    // 1e300 becomes infinite as a float and is refused, while a number that was already infinite
    // or NaN is stored.
    if (std::isfinite(number) && !std::isfinite(narrowed))
        return false;
    *target.As<Float>() = narrowed;
    return true;
}

bool StoreInteger(Number number, TypedPointer target)
{
    const Type& type = *target.type;
    const Number whole = RoundHalfEven(number);
    // A signed byte gives 2^7 = 128 and accepts -128 to 127; an unsigned one gives 256 and accepts
    // 0 to 255. The negated test also refuses NaN, for which both comparisons are false.
    const Number limit = std::ldexp(1.0L, static_cast<int>(8 * type.size) - type.isSigned);
    if (!(whole < limit && whole >= (type.isSigned ? -limit : 0)))
        return false;

    // A negative number goes through the signed type, so its low bytes are right for each size: -1
    // in two bytes is 0xFFFF.
    const auto bits = whole < 0 ? static_cast<std::uint64_t>(Saturate<std::int64_t>(whole))
                                : Saturate<std::uint64_t>(whole);
    std::memcpy(target.address, &bits, type.size);
    return true;
}

bool StoreNumber(Number number, TypedPointer target)
{
    if (target.type->kind == TypeKind::Float)
        return target.type->size == sizeof(float) ? StoreFloat<float>(number, target)
                                                  : StoreFloat<double>(number, target);
    // A bool is settled as 0 or 1 before the rounding, so 0.25 becomes true.
    return StoreInteger(target.type->kind == TypeKind::Bool ? Number(number != 0) : number, target);
}

std::optional<Number> Parse(std::string_view text, const Type& type)
{
    if (type.kind == TypeKind::Bool)
        return ParseBool(text);
    if (type.kind == TypeKind::Float)
        return ParseNumber<double>(text);
    if (type.kind == TypeKind::Enum)
        return ParseEnum(type.enumerators, text);
    // Integers are not parsed as double, which would turn 9007199254740993 into 9007199254740992.
    // StoreNumber tests the target's narrower range later.
    if (type.isSigned)
        return ParseNumber<std::int64_t>(text);
    return ParseNumber<std::uint64_t>(text);
}

bool AssignScalar(TypedPointer source, TypedPointer target)
{
    if (target.type->kind == TypeKind::Text)
        return target.type->fromText(target.address, TextOf(source));
    const auto number =
        source.type->kind == TypeKind::Text ? Parse(TextOf(source), *target.type) : LoadNumber(source);
    return number && StoreNumber(*number, target);
}

bool AssignShared(TypedPointer source, TypedPointer target)
{
    const TypedPointer pointee = source.Pointee();
    void* converted = pointee.As(target.type->element());
    // The test uses the object's actual class, so a pointer to a base can go into a pointer to a
    // derived class when it holds one. An empty source passes with a null target.
    if (pointee && !converted)
        return false;
    target.type->share(target.address, source.type->ownerOf(source.address), converted);
    return true;
}

bool AssignNothing(TypedPointer target)
{
    const Type& type = *target.type;
    if (type.kind == TypeKind::Text)
        return type.fromText(target.address, "");
    if (type.kind == TypeKind::Reference)
        return type.refer(target.address, nullptr);

    if (type.kind == TypeKind::Pointer)
        type.adopt(target.address, nullptr);
    else if (type.fill && !type.fixedCount)
        type.fill(target.address, 0, nullptr);
    else
        return false;
    return true;
}

bool TryAssign(TypedPointer source, TypedPointer target)
{
    const Type& type = *target.type;
    if (!source)
        return AssignNothing(target);
    // This comes before the copy, so that two shared pointers of the same type share one object.
    if (source.type->share && type.share)
        return AssignShared(source, target);
    if (source.type->referent && type.refer)
        return type.refer(target.address, source.type->referent(source.address));

    // The source may be of a derived class; then only its part of the target's type is copied.
    if (void* same = source.As(type))
    {
        if (same != target.address)
            Cloner().Copy({same, &type}, target);
        return true;
    }
    // Reached only when the source is not itself an optional of this type. If the element cannot
    // be converted, the inner Assign throws.
    if (type.kind == TypeKind::Optional)
    {
        type.fill(target.address, 1, [&](TypedPointer, TypedPointer element) { Assign(source, element); });
        return true;
    }
    return IsScalar(*source.type) && IsScalar(type) && AssignScalar(source, target);
}

std::string IntegerText(TypedPointer value)
{
    const Number number = LoadNumber(value);
    const std::string_view name = EnumName(value.type->enumerators, Saturate<std::int64_t>(number));
    if (!name.empty())
        return std::string(name);
    return number < 0 ? ToText(Saturate<std::int64_t>(number)) : ToText(Saturate<std::uint64_t>(number));
}

} // namespace

void Assign(TypedPointer source, TypedPointer target)
{
    if (!TryAssign(source, target))
        Refuse(source, *target.type);
}

std::string TextOf(TypedPointer value)
{
    if (!value)
        return {};

    switch (value.type->kind)
    {
    case TypeKind::Bool:
        return ToText(*value.As<bool>());
    case TypeKind::Integer:
    case TypeKind::Enum:
        return IntegerText(value);
    case TypeKind::Float:
        return value.type->size == sizeof(float) ? ToText(*value.As<float>()) : ToText(*value.As<double>());
    default:
        return value.type->toText ? value.type->toText(value.address) : value.type->fullName;
    }
}

Value Value::Default(const Type& type)
{
    if (!type.CanCreate())
        throw ConversionError(fmt::format("{} cannot be created", type.fullName));

    Value value;
    // A shared_ptr<void> made from a void pointer does not know the class, so the type's own
    // destroy is handed over as the deleter.
    value.m_Object = std::shared_ptr<void>(type.create(), type.destroy);
    value.m_Type = &type;
    return value;
}

Value Value::To(const Type& type) const
{
    Value result = Default(type);
    Assign(Pointer(), result.Pointer());
    return result;
}

} // namespace Orvane::Engine
