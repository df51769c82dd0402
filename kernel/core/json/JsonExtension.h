#pragma once

#include "engine/base/Json.h"
#include "engine/math/Vector.h"

namespace Orvane
{

/// Gives some types a JSON form of their own.
class JsonConverter
{
public:
    virtual ~JsonConverter() = default;

    virtual void WriteJson(Engine::Json& target, Engine::TypedPointer value) const = 0;
    virtual void ReadJson(const Engine::Json& token, Engine::TypedPointer target) const = 0;
    virtual bool CanConvert(const Engine::Type& objectType) const = 0;
};

/// The lenient JSON mapper with a list of converters, of which the first that fits is used. It throws
/// `JsonError`.
class JsonSerializer
{
public:
    std::vector<std::unique_ptr<JsonConverter>>& Converters() { return m_Converters; }

    template <class T>
    std::string Serialize(const T& value) const
    {
        return ToJson(value, Options());
    }

    template <class T>
    T Deserialize(std::string_view json) const
    {
        return FromJson<T>(json, {}, Options());
    }

    /// For `ReadJson` and `WriteJson`; valid while the serializer lives.
    Engine::JsonOptions Options() const;

private:
    const JsonConverter* ConverterOf(const Engine::Type& type) const;

    std::vector<std::unique_ptr<JsonConverter>> m_Converters;
};

/// The shared serializer, in which vectors and rotations are strings such as "(1.5000,2.0000)".
class JsonExtension
{
public:
    JsonExtension() = delete;

    /// A token that does not read gives zero.
    template <class T>
    class TextConverter final : public JsonConverter
    {
    public:
        void WriteJson(Engine::Json& target, Engine::TypedPointer value) const override;
        void ReadJson(const Engine::Json& token, Engine::TypedPointer target) const override;
        bool CanConvert(const Engine::Type& objectType) const override
        {
            return objectType == Engine::TypeOf<T>();
        }
    };

    using Vector2Converter = TextConverter<Engine::Vector2>;
    using Vector2IntConverter = TextConverter<Engine::Vector2Int>;
    using Vector3Converter = TextConverter<Engine::Vector3>;
    using Vector3IntConverter = TextConverter<Engine::Vector3Int>;
    using QuaternionConverter = TextConverter<Engine::Quaternion>;

    static JsonSerializer& Serializer();

    /// Adds the five converters. Start-up calls it once.
    static void Initialize();
};

} // namespace Orvane
