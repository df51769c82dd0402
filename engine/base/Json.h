#pragma once

#include "engine/base/Value.h"

#include <nlohmann/json_fwd.hpp>

namespace Orvane::Engine
{

/// Include <nlohmann/json.hpp> in a source file to look inside one.
using Json = nlohmann::ordered_json;

/// Reads like "Hero.prefab: children[2].speed: expected float, found string".
class JsonError : public std::exception
{
public:
    explicit JsonError(std::string_view problem);

    const char* what() const noexcept override { return m_Message.c_str(); }

    /// As the error travels outwards, each level puts its own step before the path.
    void InField(std::string_view name);
    void InElement(std::size_t index);
    void InFile(std::string_view name);

private:
    void Compose();

    std::string m_Path;
    std::string m_Problem;
    std::string m_Message;
};

struct JsonOptions
{
    /// Authored content is strict, so that a misspelt field is an error. Lenient reading, for the texts of
    /// peers, skips unknown fields, ignores the case of names, converts between texts, numbers and bools, and
    /// keeps the present value where it meets a null.
    bool lenient = false;

    bool enumsByName = true;

    /// Finds the target of a reference. It throws a `JsonError`, or returns null, when there is none.
    std::function<Mortal*(const std::string& name, const Type& expected)> resolve;

    /// Asked first for every value; they return true when they have dealt with it.
    std::function<bool(const Json& source, TypedPointer target)> customRead;
    std::function<bool(TypedPointer source, Json& target)> customWrite;
};

/// The member of an object that names its class wherever a subclass may stand.
inline constexpr std::string_view mc_TypeTag = "$type";

/// Throws a `JsonError` that names `file` for malformed or too deeply nested text.
Json ParseJson(std::string_view text, std::string_view file = {});

/// The class that an object's tag names, which must be a `base`; `base` itself without a tag.
const Type& TaggedType(const Json& object, const Type& base);

/// Fills `target`, or throws `JsonError`. Members that the text leaves out keep their values. Enumerations
/// are names or numbers, and a record that holds only numbers may be an array of them, as in `[1, 2, 3]`.
void ReadJson(const Json& source, TypedPointer target, const JsonOptions& options = {});

/// Throws `JsonError` for a reference that is set, an opaque value or a cycle.
Json WriteJson(TypedPointer source, const JsonOptions& options = {});

void ReadJsonText(std::string_view text, std::string_view file, TypedPointer target,
                  const JsonOptions& options);
std::string WriteJsonText(TypedPointer source, const JsonOptions& options);

template <class T>
T FromJson(std::string_view text, std::string_view file = {}, const JsonOptions& options = {})
{
    auto result = T();
    ReadJsonText(text, file, TypedPointer::To(result), options);
    return result;
}

/// Compact text.
template <class T>
std::string ToJson(const T& value, const JsonOptions& options = {})
{
    return WriteJsonText(TypedPointer::To(value), options);
}

/// Runs `body` and adds a step to the path of a `JsonError` that leaves it: a field's name or an index.
template <class Step, class Body>
decltype(auto) WithinJson(const Step& step, Body&& body)
{
    try
    {
        return body();
    }
    catch (JsonError& error)
    {
        if constexpr (std::is_integral_v<Step>)
            error.InElement(step);
        else
            error.InField(step);
        throw;
    }
}

/// The same for the name of the file.
template <class Body>
decltype(auto) WithinJsonFile(std::string_view file, Body&& body)
{
    try
    {
        return body();
    }
    catch (JsonError& error)
    {
        error.InFile(file);
        throw;
    }
}

} // namespace Orvane::Engine
