/*
 * Turns type names into types and converts values to a type known only at run time. ParseType
 * tries the keyword tables and then the registry, expanding short class names on the way.
 * ConvertType chooses by the target: scalars go to Convert, enumerations to their integer, lists
 * and maps to ConvertObject, and the rest is handed back unchanged. Errors from a scalar
 * conversion reach the caller of ConvertType, whereas ConvertObject and ConvertStruct log them and
 * return an empty value.
 */
#include "engine/base/DateTime.h"
#include "engine/base/Diagnostics.h"
#include "engine/base/Text.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/Decimal.h"
#include "kernel/core/runtime/TypeUtils.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

namespace
{

// The type is held as a getter, which lets the tables be compile-time constants.
struct Keyword
{
    std::string_view word;
    TypeGetter type;
};

// Kept apart from the other scalars because UnderlyingInteger searches this table alone. It has
// one entry for each pairing of 1, 2, 4 or 8 bytes with signed or unsigned.
constexpr Keyword Integers[] = {
    {"byte", &TypeOf<std::uint8_t>},    {"sbyte", &TypeOf<std::int8_t>},   {"short", &TypeOf<std::int16_t>},
    {"ushort", &TypeOf<std::uint16_t>}, {"int", &TypeOf<std::int32_t>},    {"uint", &TypeOf<std::uint32_t>},
    {"long", &TypeOf<std::int64_t>},    {"ulong", &TypeOf<std::uint64_t>},
};

constexpr Keyword OtherScalars[] = {
    {"bool", &TypeOf<bool>},         {"char", &TypeOf<char16_t>},   {"float", &TypeOf<float>},
    {"double", &TypeOf<double>},     {"decimal", &TypeOf<Decimal>}, {"string", &TypeOf<std::string>},
    {"datetime", &TypeOf<DateTime>},
};

// These can be parsed by keyword, but ConvertType does not convert to them.
constexpr Keyword EngineTypes[] = {
    {"vector2", &TypeOf<Vector2>},
    {"vector3", &TypeOf<Vector3>},
    {"vector4", &TypeOf<Vector4>},
    {"vector2int", &TypeOf<Vector2Int>},
    {"vector3int", &TypeOf<Vector3Int>},
    {"color", &TypeOf<Color>},
    {"rect", &TypeOf<Rect>},
    {"quaternion", &TypeOf<Quaternion>},
};

/// These are found in the registry, which spares this low file the headers of the renderer and the content.
constexpr std::pair<std::string_view, std::string_view> ObjectClasses[] = {
    {"object", "Orvane.Engine.Object"},       {"sceneobject", "Orvane.Engine.SceneObject"},
    {"transform", "Orvane.Engine.Transform"}, {"camera", "Orvane.Engine.Camera"},
    {"sprite", "Orvane.Engine.Sprite"},       {"texture", "Orvane.Engine.Texture"},
    {"text", "Orvane.Engine.TextAsset"},
};

// "Camera" gives "Orvane.Engine.Camera"; a text that is not in the table is taken to be a full
// name already and comes back as it is.
std::string_view FullNameFor(std::string_view text)
{
    const auto found = std::ranges::find_if(
        ObjectClasses, [&](const auto& entry) { return EqualsIgnoreCase(entry.first, text); });
    return found != std::end(ObjectClasses) ? found->second : text;
}

// Searches the tables in the order given and returns the first match, or null.
template <class Predicate>
const Type* FindKeyword(std::initializer_list<std::span<const Keyword>> tables, Predicate matches)
{
    for (const std::span<const Keyword> table : tables)
    {
        if (const auto found = std::ranges::find_if(table, matches); found != table.end())
            return &found->type();
    }
    return nullptr;
}

// Walks the registry library by library. If two full names differ only in letter case, the one met
// first wins.
const Type* FindByFullName(std::string_view fullName)
{
    for (const std::string& library : TypeRegistry::Libraries())
    {
        for (const Type* type : TypeRegistry::TypesOf(library))
        {
            if (EqualsIgnoreCase(type->fullName, fullName))
                return type;
        }
    }
    return nullptr;
}

const Type& UnderlyingInteger(const Type& enumeration)
{
    // The result is dereferenced unchecked, which relies on the table covering the enumeration's
    // size and sign. An unsigned enumeration of one byte gives "byte".
    return *FindKeyword({Integers}, [&](const Keyword& integer) {
        return integer.type().size == enumeration.size && integer.type().isSigned == enumeration.isSigned;
    });
}

// Counts UTF-16 units, so an emoji that needs a surrogate pair is refused, as is an empty text.
char16_t OnlyCharacter(const std::string& text)
{
    const std::u16string units = ToUtf16(text);
    if (units.size() != 1)
        throw ConversionError(fmt::format("\"{}\" is not one character", text));
    return units.front();
}

/// `Value::To`, and also characters to and from text, and fractional decimals to other numbers.
Value Convert(const Value& obj, const Type& type)
{
    if (const auto* text = obj.TryGet<std::string>(); text && type == TypeOf<char16_t>())
        return OnlyCharacter(*text);
    if (const auto* character = obj.TryGet<char16_t>(); character && type == TypeOf<std::string>())
        return FromUtf16({character, 1});
    // A decimal such as 2.5 reaches the target by way of double. Whole ones skip that step and so
    // keep digits that double lacks: 9007199254740993 would turn into 9007199254740992. Text
    // targets skip it as well and keep the decimal's own digits.
    if (obj.Is<Decimal>() && type.kind != TypeKind::Text && Contains(obj.ToString(), "."))
        return obj.To(TypeOf<double>()).To(type);
    return obj.To(type);
}

bool HasConverter(const Type& type)
{
    return type.CanCreate() && (type.kind != TypeKind::Opaque || type.copyBits);
}

} // namespace

const Type* TypeUtils::ParseType(std::string_view type)
{
    if (type.empty())
        return nullptr;

    const Type* found = FindKeyword({Integers, OtherScalars, EngineTypes}, [&](const Keyword& keyword) {
        return EqualsIgnoreCase(keyword.word, type);
    });
    // Keywords take precedence, so the slower walk through the registry happens only when none
    // matches.
    if (!found)
        found = FindByFullName(FullNameFor(type));
    if (!found)
        LogManager::FormatError("TypeUtils parse type exception: {0}", type);
    return found;
}

Value TypeUtils::ConvertType(const Value& obj, const Type* type)
{
    if (!type)
        return obj;
    // The second pass takes the scalar branch with the integer type. A missing value therefore
    // gives that integer's default.
    if (type->kind == TypeKind::Enum)
        return ConvertType(obj, &UnderlyingInteger(*type));
    // A missing value is no error for a scalar: it becomes the default of the type.
    if (FindKeyword({Integers, OtherScalars}, [&](const Keyword& scalar) { return scalar.type() == *type; }))
        return obj.HasValue() ? Convert(obj, *type) : Value::Default(*type);
    if (type->kind == TypeKind::List || type->kind == TypeKind::Map)
        return ConvertObject(obj, *type);
    return obj;
}

Value TypeUtils::ConvertObject(const Value& obj, const Type& type)
{
    try
    {
        // An empty value or an unsuitable type is only a warning; an exception from Convert is
        // logged as an error. Both end in the empty value below.
        if (obj.HasValue() && HasConverter(type))
            return Convert(obj, type);
        LogManager::FormatWarning("TypeUtils convert object type {0} failure: return null!", type.fullName);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("TypeUtils convert object type {0} failure: {1}", type.fullName,
                                Describe(error));
    }
    return {};
}

Value TypeUtils::ConvertStruct(const Value& obj, const Type& type)
{
    try
    {
        if (obj.HasValue() && HasConverter(type))
            return Convert(obj, type);
        LogManager::FormatWarning("TypeUtils convert<{0}> failure: return default!", type.fullName);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("TypeUtils convert<{0}> failure: {1}", type.fullName, Describe(error));
    }
    // The template in the header recognizes this empty value and returns `T()` in its place.
    return {};
}

std::shared_ptr<void> TypeUtils::ShareAs(const Value& obj, const Type& type)
{
    const auto holder = std::make_shared<Value>(obj);
    const TypedPointer boxed = obj.Pointer();
    // A value that holds an owning pointer is looked through, so that the type is matched against
    // the object and not against the pointer.
    const bool isShared = boxed && boxed.type->ownerOf;
    void* object = (isShared ? boxed.Pointee() : boxed).As(type);
    return object ? std::shared_ptr<void>(holder, object) : nullptr;
}

} // namespace Orvane
