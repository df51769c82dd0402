#include "kernel/data/xml/XmlValues.h"

#include "kernel/core/text/StringConverter.h"

namespace Orvane
{

using namespace Engine;

namespace
{

std::string WriteElements(TypedPointer container)
{
    std::vector<std::string> texts;
    container.type->forEach(container.address, [&](TypedPointer key, TypedPointer element) {
        texts.push_back((key ? XmlValues::Write(key) + ":" : "") + XmlValues::Write(element));
    });
    return Join(texts, ";");
}

/// Vectors, rotations and colours.
template <class T, class... Others>
std::string WriteRecord(TypedPointer value)
{
    if (const T* record = value.As<T>())
        return ToText(*record);
    if constexpr (sizeof...(Others) > 0)
        return WriteRecord<Others...>(value);
    else
        return TextOf(value);
}

} // namespace

Value XmlValues::Read(const std::optional<std::string>& text, const Type& type)
{
    const Value value = StringConverter::ParseValue(text, &type);
    return value.HasValue() ? value : Value::Default(type);
}

std::string XmlValues::Write(TypedPointer value)
{
    if (value.type->forEach)
        return WriteElements(value);
    if (value.type->kind != TypeKind::Enum)
        return WriteRecord<Vector2, Vector3, Vector2Int, Vector3Int, Quaternion, Color>(value);

    std::int64_t number = 0;
    Assign(value, TypedPointer::To(number));
    return ToText(number);
}

} // namespace Orvane
