#pragma once

#include "engine/base/Json.h"

namespace Orvane
{

/// Turns declared types into JSON text and back, as leniently as `JsonNodes` reads, and keeps JSON files in
/// the cache folder. A failure is logged and gives the empty text or `T()`; to tell that from a value that
/// was read, ask for a `std::optional` or a pointer.
class JsonUtils
{
public:
    JsonUtils() = delete;

    using Bytes = std::vector<std::uint8_t>;

    static constexpr char EDITOR_SUBFOLDER[] = "Editor/Data/Json/";
    static constexpr char ADDRESS_PREFIX[] = "Json/";

    static std::string CacheFolder();

    template <class T>
    static std::string Serialize(const T& data)
    {
        return Write("serialize", Engine::TypedPointer::To(data)).value_or("");
    }

    /// The empty text is no error.
    template <class T>
    static T Deserialize(std::string_view json)
    {
        return json.empty() ? T() : Read<T>("deserialize", json);
    }

    /// For a record that wraps a list named `cells`: the text is only that list.
    template <class T>
    static std::string Encode(const T& data)
    {
        return EncodeCells(Engine::TypedPointer::To(data));
    }

    template <class T>
    static T Decode(std::string_view json)
    {
        return json.empty() ? T() : Read<T>("decode json", fmt::format("{{\"cells\":{}}}", json));
    }

    template <class T>
    static T ParseJson(std::string_view json)
    {
        return Accepts(!json.empty(), "parse json parameter is invalid!") ? Read<T>("parse json", json) : T();
    }

    /// These two take a full path.
    template <class T>
    static T LoadJson(std::string_view filename)
    {
        return Accepts(!filename.empty(), "load json filename is null!") ? ParseJson<T>(FileText(filename))
                                                                         : T();
    }

    template <class T>
    static void SaveJson(std::string_view filename, const T& data)
    {
        SaveIndented(filename, Engine::TypedPointer::To(data));
    }

    /// These two take a bare name, and store as `Encode` does. A missing file is no error, and data that
    /// cannot be encoded leaves the file as it is.
    template <class T>
    static T LoadCache(std::string_view filename)
    {
        const bool isValid = Accepts(!filename.empty(), "load cache json filename is null!");
        return isValid ? Decode<T>(FileText(CachePath(filename))) : T();
    }

    template <class T>
    static void SaveCache(std::string_view filename, const T& data)
    {
        SaveCells(filename, Engine::TypedPointer::To(data));
    }

    /// Indents a text; what is no JSON comes back as it is.
    static std::string Format(std::string_view json);

    /// Compact. Nothing for an empty pointer or optional.
    template <class T>
    static std::optional<std::string> PackJson(const T& data)
    {
        return PackText(Engine::TypedPointer::To(data));
    }

    template <class T>
    static std::optional<Bytes> PackJsonByte(const T& data)
    {
        return PackBytes(Engine::TypedPointer::To(data));
    }

private:
    template <class T>
    static T Read(std::string_view operation, std::string_view json)
    {
        auto result = T();
        return ReadInto(operation, json, Engine::TypedPointer::To(result)) ? std::move(result) : T();
    }

    static bool Accepts(bool valid, std::string_view complaint);
    static bool ReadInto(std::string_view operation, std::string_view json, Engine::TypedPointer target);
    static std::optional<std::string> Write(std::string_view operation, Engine::TypedPointer data);
    static std::string EncodeCells(Engine::TypedPointer data);
    static std::string FileText(std::string_view path);
    static std::string CachePath(std::string_view filename);
    static void SaveIndented(std::string_view filename, Engine::TypedPointer data);
    static void SaveCells(std::string_view filename, Engine::TypedPointer data);
    static std::optional<std::string> PackText(Engine::TypedPointer data);
    static std::optional<Bytes> PackBytes(Engine::TypedPointer data);
};

} // namespace Orvane
