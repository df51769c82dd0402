/*
 * Converts typed data to JSON text and back, and reads and writes such text in files. The
 * templates in the header pass their data here as a `TypedPointer`; `Accepts` turns down unusable
 * arguments, and `Attempt` runs the work. An exception thereby becomes a log line, and the caller
 * gets an empty or missing result.
 */
#include "kernel/core/json/JsonUtils.h"

#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/json/JsonNodes.h"
#include "kernel/core/log/LogManager.h"

#include <nlohmann/json.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

/// False when `body` has thrown, which is logged.
template <class Body>
bool Attempt(std::string_view operation, const Body& body)
{
    try
    {
        body();
        return true;
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("JsonUtils {0} exception: {1}", operation, error.what());
        return false;
    }
}

bool IsNull(TypedPointer data)
{
    // The kind is tested first, so `Pointee()` is asked only of pointers and optionals.
    return (data.type->kind == TypeKind::Pointer || data.type->kind == TypeKind::Optional) && !data.Pointee();
}

} // namespace

std::string JsonUtils::CacheFolder()
{
    return SystemConfig::CacheFolder() + ADDRESS_PREFIX;
}

std::string JsonUtils::Format(std::string_view json)
{
    // Starts as a copy of the input, which survives when parsing throws before the assignment.
    std::string text(json);
    if (!json.empty())
        Attempt("format", [&] { text = JsonNodes::Indented(Engine::ParseJson(json)); });
    return text;
}

bool JsonUtils::Accepts(bool valid, std::string_view complaint)
{
    if (!valid)
        LogManager::FormatError("JsonUtils {0}", complaint);
    return valid;
}

bool JsonUtils::ReadInto(std::string_view operation, std::string_view json, TypedPointer target)
{
    // On false, `Read` drops the target and returns a fresh `T()`, so a partly filled value does
    // not get out.
    return Attempt(operation, [&] { ReadJsonText(json, {}, target, JsonNodes::Lenient()); });
}

std::optional<std::string> JsonUtils::Write(std::string_view operation, TypedPointer data)
{
    std::optional<std::string> text;
    Attempt(operation, [&] { text = WriteJsonText(data, JsonNodes::Lenient()); });
    return text;
}

std::string JsonUtils::EncodeCells(TypedPointer data)
{
    std::string cells;
    Attempt("encode json", [&] {
        const std::string text = WriteJsonText(data, JsonNodes::Lenient());
        // In {"cells":[1,2]} the brackets stand at 9 and 13, which gives the five characters
        // [1,2]. The cut runs from the first to the last bracket, so the record must hold no other
        // list. Without an opening bracket `first` is npos and exceeds `last`.
        const std::size_t first = text.find('[');
        const std::size_t last = text.rfind(']');
        if (last == std::string::npos || first > last)
            throw JsonError(data.type->name + " holds no list");
        cells = text.substr(first, last - first + 1);
    });
    return cells;
}

std::string JsonUtils::FileText(std::string_view path)
{
    return FileUtils::LoadFileText(path);
}

std::string JsonUtils::CachePath(std::string_view filename)
{
    return CacheFolder().append(filename) + SystemConfig::DATA_JSON_EXTENSION;
}

void JsonUtils::SaveIndented(std::string_view filename, TypedPointer data)
{
    if (!Accepts(!filename.empty(), "save json parameter is invalid!"))
        return;
    // The text is complete before `SaveText` is called, so a failed conversion does not touch the
    // file.
    Attempt("save json", [&] {
        FileUtils::SaveText(filename, JsonNodes::Indented(WriteJson(data, JsonNodes::Lenient())));
    });
}

void JsonUtils::SaveCells(std::string_view filename, TypedPointer data)
{
    if (!Accepts(!filename.empty(), "save cache json parameter is invalid!"))
        return;
    // `EncodeCells` logs its own failure and returns an empty text, which skips the write.
    Attempt("save cache json", [&] {
        if (const std::string cells = EncodeCells(data); !cells.empty())
            FileUtils::SaveText(CachePath(filename), JsonNodes::Indented(Engine::ParseJson(cells)));
    });
}

std::optional<std::string> JsonUtils::PackText(TypedPointer data)
{
    if (!Accepts(!IsNull(data), "pack json parameter is invalid!"))
        return std::nullopt;
    // A failed write gives an empty text here, so `nullopt` means a null argument; `PackBytes`
    // returns `nullopt` for both.
    return Write("pack json", data).value_or("");
}

std::optional<JsonUtils::Bytes> JsonUtils::PackBytes(TypedPointer data)
{
    if (!Accepts(!IsNull(data), "pack json byte parameter is invalid!"))
        return std::nullopt;
    const std::optional<std::string> text = Write("pack json byte", data);
    return text ? std::optional(Bytes(text->begin(), text->end())) : std::nullopt;
}

} // namespace Orvane
