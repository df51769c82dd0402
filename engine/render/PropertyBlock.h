#pragma once

#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <span>
#include <variant>
#include <vector>

namespace Orvane::Engine
{

class ComputeBuffer;

/// The number of a shader property, the same for one name throughout the process. Looking a name up takes
/// a lock, so code that runs every frame keeps the number.
struct PropertyID
{
    PropertyID() = default;
    PropertyID(int number) : value(number) {}
    PropertyID(std::string_view name);
    PropertyID(const char* name) : PropertyID(std::string_view(name)) {}
    PropertyID(const std::string& name) : PropertyID(std::string_view(name)) {}

    bool operator==(const PropertyID&) const = default;

    /// No name has the number 0.
    int value = 0;
};

/// Values for a shader's uniforms. A property that is missing, or of another kind, reads as zero; whole
/// numbers and floats convert into each other, and so do colours and vectors.
class PropertyBlock
{
public:
    void SetInt(PropertyID id, int value) { Set(id, value); }
    void SetFloat(PropertyID id, float value) { Set(id, value); }
    void SetVector(PropertyID id, const Vector4& value) { Set(id, value); }
    void SetColor(PropertyID id, const Color& value) { Set(id, value.ToVector()); }
    void SetMatrix(PropertyID id, const Matrix4& value) { Set(id, value); }
    void SetTexture(PropertyID id, Ref<Texture> value) { Set(id, value); }
    /// Feeds the storage block of that name.
    void SetBuffer(PropertyID id, std::shared_ptr<ComputeBuffer> value) { Set(id, std::move(value)); }

    /// Feeds a uniform array of that name. A vertex input of that name gets one vector per instance instead,
    /// bit for bit: declare it as `uvec4` or `ivec4` to read packed words.
    void SetVectorArray(PropertyID id, std::span<const Vector4> values);
    /// The same, but takes the values where the block holds no other array, rather than copying them:
    /// `values` is left empty, with memory that the block held before.
    void SetVectorArray(PropertyID id, std::vector<Vector4>&& values);

    bool Has(PropertyID id) const { return Find(id) != nullptr; }
    int GetInt(PropertyID id) const;
    float GetFloat(PropertyID id) const;
    Vector4 GetVector(PropertyID id) const;
    Color GetColor(PropertyID id) const;
    Matrix4 GetMatrix(PropertyID id) const;
    Ref<Texture> GetTexture(PropertyID id) const;
    std::shared_ptr<ComputeBuffer> GetBuffer(PropertyID id) const;
    /// Whether any property holds that texture.
    bool UsesTexture(Ref<Texture> texture) const;
    /// Valid until the block changes.
    std::span<const Vector4> GetVectorArray(PropertyID id) const;

    /// Takes every value of `other`, in place of its own.
    void Merge(const PropertyBlock& other);
    /// The same, but takes the arrays rather than copying them where this block holds none: `other` is left
    /// empty, with memory that this block held before.
    void Merge(PropertyBlock&& other);

    bool IsEmpty() const { return m_Entries.empty(); }
    /// The same properties with the same values, set in the same order.
    bool operator==(const PropertyBlock& other) const;
    /// Holds no buffer, whose contents the device may change, and no texture with changes still to upload: a
    /// draw with it shows what it showed before.
    bool IsSteady() const;
    /// Keeps the memory, so that filling the block again allocates nothing.
    void Clear();

private:
    /// A stretch of `m_Vectors`.
    struct Slice
    {
        std::size_t first;
        std::size_t count;
    };

    using Content =
        std::variant<int, float, Vector4, Matrix4, Ref<Texture>, std::shared_ptr<ComputeBuffer>, Slice>;

    struct Entry
    {
        PropertyID id;
        Content content;
    };

    void Set(PropertyID id, const Content& content);
    void DropVectors(Slice dropped);
    const Content* Find(PropertyID id) const;

    template <class T>
    const T* FindAs(PropertyID id) const
    {
        return std::get_if<T>(Find(id));
    }

    std::vector<Entry> m_Entries;
    std::vector<Vector4> m_Vectors;
};

/// Property values as files hold them.
struct PropertyValues
{
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, Color> colors;
    std::map<std::string, Ref<Texture>> textures;

    void ApplyTo(PropertyBlock& block) const;

    ORVANE_TYPE(PropertyValues, void, ints, floats, vectors, colors, textures)
};

} // namespace Orvane::Engine
