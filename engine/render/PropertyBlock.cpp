#include "engine/render/PropertyBlock.h"

#include "engine/base/Immortal.h"
#include "engine/base/Numeric.h"

#include <utility>

namespace Orvane::Engine
{
namespace
{

struct PropertyNames
{
    std::mutex mutex;
    std::map<std::string, int, std::less<>> numbers;
};

} // namespace

PropertyID::PropertyID(std::string_view name)
{
    auto& [mutex, numbers] = Immortal<PropertyNames>();
    const std::lock_guard lock(mutex);
    auto found = numbers.find(name);
    if (found == numbers.end())
        found = numbers.emplace(name, static_cast<int>(numbers.size()) + 1).first;
    value = found->second;
}

const PropertyBlock::Content* PropertyBlock::Find(PropertyID id) const
{
    const auto found = std::ranges::find(m_Entries, id, &Entry::id);
    return found == m_Entries.end() ? nullptr : &found->content;
}

void PropertyBlock::Set(PropertyID id, const Content& content)
{
    const auto found = std::ranges::find(m_Entries, id, &Entry::id);
    if (found == m_Entries.end())
        return m_Entries.push_back({id, content});

    const Content previous = std::exchange(found->content, content);
    if (const Slice* slice = std::get_if<Slice>(&previous))
        DropVectors(*slice);
}

void PropertyBlock::DropVectors(Slice dropped)
{
    const auto first = m_Vectors.begin() + dropped.first;
    m_Vectors.erase(first, first + dropped.count);
    for (Entry& entry : m_Entries)
    {
        Slice* slice = std::get_if<Slice>(&entry.content);
        if (slice && slice->first > dropped.first)
            slice->first -= dropped.count;
    }
}

void PropertyBlock::SetVectorArray(PropertyID id, std::span<const Vector4> values)
{
    const Slice slice{m_Vectors.size(), values.size()};
    m_Vectors.insert(m_Vectors.end(), values.begin(), values.end());
    Set(id, slice);
}

void PropertyBlock::SetVectorArray(PropertyID id, std::vector<Vector4>&& values)
{
    if (m_Vectors.empty())
    {
        m_Vectors.swap(values);
        Set(id, Slice{0, m_Vectors.size()});
    }
    else
    {
        SetVectorArray(id, std::span<const Vector4>(values));
    }
    values.clear();
}

int PropertyBlock::GetInt(PropertyID id) const
{
    const int* value = FindAs<int>(id);
    return value ? *value : Saturate<int>(GetFloat(id));
}

float PropertyBlock::GetFloat(PropertyID id) const
{
    if (const int* whole = FindAs<int>(id))
        return static_cast<float>(*whole);
    const float* value = FindAs<float>(id);
    return value ? *value : 0.0f;
}

Vector4 PropertyBlock::GetVector(PropertyID id) const
{
    const Vector4* value = FindAs<Vector4>(id);
    return value ? *value : Vector4();
}

Color PropertyBlock::GetColor(PropertyID id) const
{
    return Color(GetVector(id));
}

Matrix4 PropertyBlock::GetMatrix(PropertyID id) const
{
    const Matrix4* value = FindAs<Matrix4>(id);
    return value ? *value : Matrix4(0.0f);
}

Ref<Texture> PropertyBlock::GetTexture(PropertyID id) const
{
    const Ref<Texture>* value = FindAs<Ref<Texture>>(id);
    return value ? *value : Ref<Texture>();
}

std::shared_ptr<ComputeBuffer> PropertyBlock::GetBuffer(PropertyID id) const
{
    const auto* value = FindAs<std::shared_ptr<ComputeBuffer>>(id);
    return value ? *value : nullptr;
}

bool PropertyBlock::UsesTexture(Ref<Texture> texture) const
{
    return std::ranges::any_of(m_Entries, [&](const Entry& entry) {
        const auto* held = std::get_if<Ref<Texture>>(&entry.content);
        return held && *held == texture;
    });
}

std::span<const Vector4> PropertyBlock::GetVectorArray(PropertyID id) const
{
    const Slice* slice = FindAs<Slice>(id);
    return slice ? std::span(m_Vectors).subspan(slice->first, slice->count) : std::span<const Vector4>();
}

void PropertyBlock::Merge(const PropertyBlock& other)
{
    for (const auto& [id, content] : other.m_Entries)
    {
        if (std::holds_alternative<Slice>(content))
            SetVectorArray(id, other.GetVectorArray(id));
        else
            Set(id, content);
    }
}

void PropertyBlock::Merge(PropertyBlock&& other)
{
    if (&other == this)
        return;
    if (m_Vectors.empty())
    {
        // Every slice of `other` then lies where it lay.
        m_Vectors.swap(other.m_Vectors);
        for (const auto& [id, content] : other.m_Entries)
            Set(id, content);
    }
    else
    {
        Merge(std::as_const(other));
    }
    other.Clear();
}

bool PropertyBlock::operator==(const PropertyBlock& other) const
{
    return std::ranges::equal(m_Entries, other.m_Entries, [&](const Entry& mine, const Entry& theirs) {
        if (mine.id != theirs.id || mine.content.index() != theirs.content.index())
            return false;
        return std::visit(
            [&]<class T>(const T& value) {
                const T& theirValue = std::get<T>(theirs.content);
                if constexpr (std::is_same_v<T, Slice>)
                    return std::ranges::equal(
                        std::span(m_Vectors).subspan(value.first, value.count),
                        std::span(other.m_Vectors).subspan(theirValue.first, theirValue.count));
                else
                    return value == theirValue;
            },
            mine.content);
    });
}

bool PropertyBlock::IsSteady() const
{
    return std::ranges::none_of(m_Entries, [](const Entry& entry) {
        if (std::holds_alternative<std::shared_ptr<ComputeBuffer>>(entry.content))
            return true;
        const Ref<Texture>* texture = std::get_if<Ref<Texture>>(&entry.content);
        return texture && *texture && (*texture)->HasChangesToUpload();
    });
}

void PropertyBlock::Clear()
{
    m_Entries.clear();
    m_Vectors.clear();
}

void PropertyValues::ApplyTo(PropertyBlock& block) const
{
    for (const auto& [name, value] : ints)
        block.SetInt(name, value);
    for (const auto& [name, value] : floats)
        block.SetFloat(name, value);
    for (const auto& [name, value] : vectors)
        block.SetVector(name, value);
    for (const auto& [name, value] : colors)
        block.SetColor(name, value);
    for (const auto& [name, value] : textures)
        block.SetTexture(name, value);
}

} // namespace Orvane::Engine
