/*
 * Plugs the converters of a serializer into the lenient JSON mapper and supplies those that write
 * vectors and rotations as text. `Options` wraps the list in two hooks, one for reading and one
 * for writing, and `ConverterOf` picks the converter by type. `Initialize` fills the shared
 * serializer, so it has to run before that one is used for these types.
 */
#include "kernel/core/json/JsonExtension.h"

#include "engine/base/Immortal.h"
#include "kernel/core/json/JsonNodes.h"
#include "kernel/core/text/StringConverter.h"

#include <nlohmann/json.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

struct State
{
    JsonSerializer serializer;
};

} // namespace

JsonOptions JsonSerializer::Options() const
{
    JsonOptions options = JsonNodes::Lenient();
    // The hook holds `this` and searches the list on each call, so converters added later count as
    // well. Returning false tells the mapper that no converter took the value.
    options.customRead = [this](const Json& source, TypedPointer target) {
        const JsonConverter* converter = ConverterOf(*target.type);
        if (converter)
            converter->ReadJson(source, target);
        return converter != nullptr;
    };
    options.customWrite = [this](TypedPointer source, Json& target) {
        const JsonConverter* converter = ConverterOf(*source.type);
        if (converter)
            converter->WriteJson(target, source);
        return converter != nullptr;
    };
    return options;
}

const JsonConverter* JsonSerializer::ConverterOf(const Type& type) const
{
    const auto found = std::ranges::find_if(
        m_Converters, [&](const auto& converter) { return converter->CanConvert(type); });
    return found != m_Converters.end() ? found->get() : nullptr;
}

template <class T>
void JsonExtension::TextConverter<T>::WriteJson(Json& target, TypedPointer value) const
{
    if constexpr (std::is_integral_v<typename T::value_type>)
        target = Replace(ToText(*value.As<T>()), " ", "");
    else
        target = StringConverter::Format(*value.As<T>());
}

// A token that is no string, such as a number or an array, is handed to the parser as empty text.
template <class T>
void JsonExtension::TextConverter<T>::ReadJson(const Json& token, TypedPointer target) const
{
    *target.As<T>() = StringConverter::ParseValue<T>(token.is_string() ? JsonNodes::Text(token) : "");
}

// The member bodies live in this file, so a further type needs its own instantiation here to link.
template class JsonExtension::TextConverter<Vector2>;
template class JsonExtension::TextConverter<Vector2Int>;
template class JsonExtension::TextConverter<Vector3>;
template class JsonExtension::TextConverter<Vector3Int>;
template class JsonExtension::TextConverter<Quaternion>;

JsonSerializer& JsonExtension::Serializer()
{
    return Immortal<State>().serializer;
}

void JsonExtension::Initialize()
{
    auto& converters = Serializer().Converters();
    converters.push_back(std::make_unique<Vector2Converter>());
    converters.push_back(std::make_unique<Vector2IntConverter>());
    converters.push_back(std::make_unique<Vector3Converter>());
    converters.push_back(std::make_unique<Vector3IntConverter>());
    converters.push_back(std::make_unique<QuaternionConverter>());
}

} // namespace Orvane
