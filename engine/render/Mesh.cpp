/*
 * Holds geometry in main memory, copies it to GL buffers when needed and draws its submeshes from
 * there. `Edit` marks the mesh as changed, the next `Bind` validates and uploads it, and
 * `DrawBound` then relies on the vertex array that `Bind` left bound. Once a sealed mesh has been
 * uploaded, its geometry is dropped, and the counts, topologies and bounds kept in its place
 * answer the later queries.
 */
#include "engine/render/Mesh.h"

#include "engine/base/Console.h"
#include "engine/render/ShaderProgram.h"

#include <GLES3/gl31.h>

namespace Orvane::Engine
{
namespace
{

/// One list of attributes, as the device sees it.
struct Stream
{
    VertexInput input;
    int components;
    std::span<const std::byte> bytes;
};

// The component count comes from the size, so T must consist of floats alone: a vector of 12 bytes
// gives 3. The stream only views the values and must not outlive them.
template <class T>
Stream StreamOf(VertexInput input, const std::vector<T>& values)
{
    return {input, sizeof(T) / sizeof(float), std::as_bytes(std::span(values))};
}

std::array<Stream, 5> StreamsOf(const MeshData& data)
{
    return {StreamOf(PositionInput, data.positions), StreamOf(NormalInput, data.normals),
            StreamOf(ColorInput, data.colors), StreamOf(UVInput, data.uvs),
            StreamOf(SecondUVInput, data.secondUVs)};
}

// Given only the submeshes before some other one, this is also the byte offset at which that one's
// indices start.
std::size_t IndexBytes(std::span<const SubMesh> subMeshes)
{
    std::size_t count = 0;
    for (const SubMesh& subMesh : subMeshes)
        count += subMesh.indices.size();
    return count * sizeof(std::uint32_t);
}

void UploadVertices(const MeshData& data)
{
    // The lists lie one after another in a single buffer, not interleaved. With 4 vertices that
    // have just positions and UVs, the positions take bytes 0 to 47 and the UVs start at 48.
    std::size_t size = 0;
    for (const Stream& stream : StreamsOf(data))
        size += stream.bytes.size();
    glBufferData(GL_ARRAY_BUFFER, size, nullptr, GL_STATIC_DRAW);

    std::size_t offset = 0;
    for (const auto& [input, components, bytes] : StreamsOf(data))
    {
        // An earlier upload may have enabled this attribute in the same vertex array; left on, it
        // would still read from its old offset.
        glDisableVertexAttribArray(input);
        if (bytes.empty())
            continue;
        glBufferSubData(GL_ARRAY_BUFFER, offset, bytes.size(), bytes.data());
        // GL takes the offset into the bound buffer as a pointer.
        glVertexAttribPointer(input, components, GL_FLOAT, GL_FALSE, 0,
                              reinterpret_cast<void*>(offset)); // NOLINT(performance-no-int-to-ptr)
        glEnableVertexAttribArray(input);
        offset += bytes.size();
    }
}

void UploadIndices(const MeshData& data)
{
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, IndexBytes(data.subMeshes), nullptr, GL_STATIC_DRAW);
    std::size_t offset = 0;
    for (const SubMesh& subMesh : data.subMeshes)
    {
        const std::span<const std::byte> bytes = std::as_bytes(std::span(subMesh.indices));
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, offset, bytes.size(), bytes.data());
        offset += bytes.size();
    }
}

} // namespace

void MeshData::Clear()
{
    positions.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    secondUVs.clear();
    // The submeshes stay, with their topologies, so that the lists can be refilled in the same
    // layout.
    for (SubMesh& subMesh : subMeshes)
        subMesh.indices.clear();
}

void MeshData::AddQuad(const Rect& rect, const Rect& uv, const Color& color)
{
    if (subMeshes.empty())
        subMeshes.emplace_back();
    // Runs before the corners are added, while the vertex count is still the index of the first
    // new one: a second quad on 4 vertices gets 4, 5, 6, 4, 6, 7.
    for (const std::uint32_t corner : {0, 1, 2, 0, 2, 3})
        subMeshes.front().indices.push_back(static_cast<std::uint32_t>(positions.size()) + corner);
    for (const Vector2& corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)})
    {
        positions.emplace_back(rect.Min() + rect.Size() * corner, 0.0f);
        uvs.push_back(uv.Min() + uv.Size() * corner);
        colors.push_back(color);
    }
}

void MeshData::Validate() const
{
    // An empty list means that the attribute is absent; any other must match the positions one to
    // one.
    for (const std::size_t count : {normals.size(), colors.size(), uvs.size(), secondUVs.size()})
    {
        if (count != 0 && count != positions.size())
            throw std::invalid_argument(
                fmt::format("{} attributes for {} vertices", count, positions.size()));
    }
    for (const SubMesh& subMesh : subMeshes)
    {
        if (!subMesh.indices.empty() && std::ranges::max(subMesh.indices) >= positions.size())
            throw std::invalid_argument(fmt::format("an index beyond the {} vertices", positions.size()));
    }
}

void MeshData::RecalculateNormals()
{
    // Sized anew before validation, so normals left from an earlier vertex count cannot make it
    // throw. Validation in turn must precede the loop, which uses the indices unchecked.
    normals.assign(positions.size(), Vector3());
    Validate();
    for (const auto& [indices, topology] : subMeshes)
    {
        for (std::size_t first = 0; topology == Topology::Triangles && first + 2 < indices.size(); first += 3)
        {
            const auto corners = std::span(indices).subspan(first, 3);
            const Vector3& origin = positions[corners[0]];
            // Left unnormalized: its length is twice the triangle's area, so larger triangles
            // weigh more in the normal of a shared vertex.
            const Vector3 normal = Cross(positions[corners[1]] - origin, positions[corners[2]] - origin);
            for (const std::uint32_t corner : corners)
                normals[corner] += normal;
        }
    }
    for (Vector3& normal : normals)
        normal = NormalizeSafe(normal);
}

Mesh& Mesh::Quad()
{
    static Ref<Mesh> quad;
    if (!quad)
    {
        quad = Asset::Create<Mesh>();
        quad->Edit().AddQuad({-0.5f, -0.5f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, Color::White);
        quad->Edit().RecalculateNormals();
    }
    return *quad;
}

MeshData& Mesh::Edit()
{
    if (m_Sealed)
        throw std::logic_error(fmt::format("The mesh \"{}\" is sealed and can no longer be edited", Name()));
    // The bounds and the upload are marked stale by the call, not by the writes. Call this again
    // for changes made after a `Bind` or `GetBounds`, rather than write through a reference kept
    // from before.
    m_Bounds.reset();
    m_Changed = true;
    return m_Data;
}

void Mesh::Seal()
{
    // Only stops editing; the geometry is dropped by the next `Bind` that finds it validly
    // uploaded.
    m_Sealed = true;
}

int Mesh::VertexCount() const
{
    return m_Freed ? m_Freed->vertexCount : static_cast<int>(m_Data.positions.size());
}

int Mesh::SubMeshCount() const
{
    return m_Freed ? static_cast<int>(m_Freed->subMeshes.size()) : static_cast<int>(m_Data.subMeshes.size());
}

const Bounds& Mesh::GetBounds() const
{
    if (!m_Bounds)
    {
        // Starts from a real vertex, so that a mesh far from the origin does not get bounds that
        // reach back to it. No vertices give a box of no size at the origin.
        Vector3 min = m_Data.positions.empty() ? Vector3() : m_Data.positions.front();
        Vector3 max = min;
        for (const Vector3& position : m_Data.positions)
        {
            min = glm::min(min, position);
            max = glm::max(max, position);
        }
        m_Bounds = Bounds::FromMinMax(min, max);
    }
    return *m_Bounds;
}

bool Mesh::Bind() const
{
    // Without its geometry, a freed mesh cannot reach a device that was made anew.
    if (m_Freed && !m_VertexArray.Exists())
        return false;
    // The flag is tested first so that it is cleared even when the vertex array is missing;
    // otherwise the next call would upload again. Invalid data is thus reported once, and `Bind`
    // goes on returning false until the next edit.
    const bool needsUpload = std::exchange(m_Changed, false) || !m_VertexArray.Exists();
    // Must precede the upload, since the vertex array records the attribute layout and the index
    // buffer binding.
    glBindVertexArray(m_VertexArray.Name());
    if (needsUpload)
        Upload();
    // A disabled attribute reads this constant, which is state of the context and not of the
    // vertex array, so it is set at each bind.
    if (m_Freed ? !m_Freed->colors : m_Data.colors.empty())
        glVertexAttrib4f(ColorInput, 1.0f, 1.0f, 1.0f, 1.0f);
    if (m_Sealed && m_Valid && !m_Freed)
        DropReadableCopy();
    return m_Valid;
}

void Mesh::DropReadableCopy() const
{
    // Bounds and layout are taken while the data is still there, and before `m_Freed` is set,
    // which turns the counting methods over to the layout.
    GetBounds();
    Layout layout{.vertexCount = VertexCount(), .colors = !m_Data.colors.empty()};
    for (const SubMesh& subMesh : m_Data.subMeshes)
        layout.subMeshes.emplace_back(subMesh.indices.size(), subMesh.topology);
    m_Freed = std::move(layout);
    // Meshes are made only through `Asset::Create`, never as const objects.
    const_cast<MeshData&>(m_Data) = MeshData{};
}

void Mesh::Upload() const
{
    // Stays false when validation fails, so that `Bind` tells the caller not to draw.
    m_Valid = false;
    try
    {
        m_Data.Validate();
    }
    catch (const std::invalid_argument& error)
    {
        return Console::Error(fmt::format("The mesh \"{}\" has {}", Name(), error.what()));
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_Vertices.Name());
    UploadVertices(m_Data);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices.Name());
    UploadIndices(m_Data);
    m_Valid = true;
}

std::size_t Mesh::IndexCount(int subMesh) const
{
    return m_Freed ? m_Freed->subMeshes.at(subMesh).first : m_Data.subMeshes.at(subMesh).indices.size();
}

void Mesh::DrawBound(int subMesh, int instanceCount) const
{
    std::size_t count = 0;
    Topology topology = Topology::Triangles;
    std::size_t offset = 0;
    if (m_Freed)
    {
        // `at` throws for a submesh out of range, before the unchecked accesses below. With
        // submeshes of 6 and 3 indices, drawing submesh 1 takes 3 indices from byte 24.
        std::tie(count, topology) = m_Freed->subMeshes.at(subMesh);
        for (int earlier = 0; earlier < subMesh; ++earlier)
            offset += m_Freed->subMeshes[earlier].first * sizeof(std::uint32_t);
    }
    else
    {
        count = m_Data.subMeshes.at(subMesh).indices.size();
        topology = m_Data.subMeshes[subMesh].topology;
        offset = IndexBytes(std::span(m_Data.subMeshes).first(subMesh));
    }
    glDrawElementsInstanced(
        topology == Topology::Lines ? GL_LINES : GL_TRIANGLES, count, GL_UNSIGNED_INT,
        reinterpret_cast<void*>(offset), // NOLINT(performance-no-int-to-ptr): a buffer offset
        instanceCount);
}

} // namespace Orvane::Engine
