/*
 * Reads the meshes of a glTF document into the engine's own mesh data. The text is first checked
 * for NUL characters, then parsed by tinygltf with file access and image decoding switched off.
 * For each mesh, its primitives are appended one after another to shared vertex lists, each with
 * its own sub-mesh whose indices are shifted to where its vertices begin. `Accessor` checks the
 * byte range once on construction, and the readers above it take their numbers through it.
 * Problems are reported by throwing, so no partial result reaches the caller.
 */
#include "engine/render/Gltf.h"

#include <tiny_gltf.h>

#include <cstring>
#include <numeric>

namespace Orvane::Engine
{
namespace
{

constexpr std::string_view BinaryMagic = "glTF";

/// The JSON of a binary file: its first chunk, whose header the library checks.
std::string_view BinaryJson(std::string_view file)
{
    // A binary file has a 12-byte header, then the chunk's length and type in 4 bytes each, so the
    // JSON starts at byte 20.
    constexpr std::size_t ChunkStart = 12;
    constexpr std::size_t ChunkData = 20;
    if (file.size() < ChunkData)
        return {};
    std::uint32_t length = 0;
    // The length is little-endian and is put together byte by byte, which works on any machine and
    // at any alignment.
    for (std::size_t byte = 0; byte < sizeof length; ++byte)
        length |= std::uint32_t{static_cast<unsigned char>(file[ChunkStart + byte])} << (8 * byte);
    // `substr` cuts a length that runs past the end of the file down to what is there.
    return file.substr(ChunkData, length);
}

/// The library's reader takes a NUL character for the end of the JSON and drops whatever follows it. Only
/// the padding at the end of a binary file's chunk may be NUL.
void RefuseNul(std::string_view file)
{
    const bool isBinary = file.starts_with(BinaryMagic);
    const std::string_view json = isBinary ? BinaryJson(file) : file;
    const std::size_t nul = json.find('\0');
    // From the first NUL on, a binary chunk may hold nothing but NULs and spaces. The set's length
    // of 2 is given because a plain literal would end at its own NUL.
    if (nul == std::string_view::npos ||
        (isBinary && json.find_first_not_of(std::string_view("\0 ", 2), nul) == std::string_view::npos))
        return;
    throw std::runtime_error(fmt::format("the mesh holds a NUL character at byte {}", nul));
}

tinygltf::Model Parse(std::string_view file)
{
    RefuseNul(file);
    tinygltf::TinyGLTF parser;
    // Without these callbacks the library opens no file that the document names.
    parser.SetFsCallbacks({});
    // Reports success without decoding, so a document with images still parses although its
    // pictures are ignored.
    parser.SetImageLoader([](tinygltf::Image*, int, std::string*, std::string*, int, int,
                             const unsigned char*, int, void*) { return true; },
                          nullptr);

    tinygltf::Model model;
    std::string error;
    std::string warning;
    const auto size = static_cast<unsigned>(file.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    // The first bytes decide between the binary and the text form.
    const bool parsed = file.starts_with(BinaryMagic)
                            ? parser.LoadBinaryFromMemory(&model, &error, &warning, bytes, size)
                            : parser.LoadASCIIFromString(&model, &error, &warning, file.data(), size, "");
    if (!parsed)
        throw std::runtime_error("the mesh is damaged or cut off: " + error);
    if (model.meshes.empty())
        throw std::runtime_error("the file holds no mesh");
    return model;
}

/// The numbers of one accessor, checked to lie inside their buffer.
class Accessor
{
public:
    // `at` throws for an index out of range, including the -1 of an accessor without a buffer
    // view. The layout and the bytes refer into the model, which must outlive this object.
    Accessor(const tinygltf::Model& model, int index) : m_Layout(model.accessors.at(index))
    {
        const tinygltf::BufferView& view = model.bufferViews.at(m_Layout.bufferView);
        const std::span<const std::uint8_t> buffer = model.buffers.at(view.buffer).data;
        // The library gives the element size for tightly packed data and -1 for a stride it finds
        // invalid.
        m_Stride = m_Layout.ByteStride(view);
        if (m_Stride <= 0 || m_Layout.sparse.isSparse)
            throw std::runtime_error("the mesh has data in a form that is not supported");

        // Bounding each number by the buffer's size first keeps the sums below from wrapping
        // around to a small value. An empty accessor is refused too, since `Count() - 1` would
        // wrap.
        const bool isSmall = std::max({view.byteOffset, m_Layout.byteOffset, Count()}) <= buffer.size();
        const std::size_t start = view.byteOffset + m_Layout.byteOffset;
        // The last element needs its own bytes but no full stride: 3 positions of 12 bytes at a
        // stride of 32 take 2 * 32 + 12 = 76 bytes.
        if (!isSmall || Count() == 0 ||
            start + (Count() - 1) * m_Stride + std::size_t(Width()) * std::size_t(NumberSize()) >
                buffer.size())
            throw std::runtime_error("the mesh's data is cut off");
        m_Bytes = buffer.subspan(start);
    }

    std::size_t Count() const { return m_Layout.count; }
    int Width() const { return tinygltf::GetNumComponentsInType(m_Layout.type); }

    double At(std::size_t element, int component) const
    {
        // Neither argument is checked here; callers stay below `Count()` and `Width()`.
        const std::uint8_t* number =
            m_Bytes.data() + element * m_Stride + std::size_t(component) * std::size_t(NumberSize());
        switch (m_Layout.componentType)
        {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return Read<std::uint8_t>(number);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return Read<std::uint16_t>(number);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return Read<std::uint32_t>(number);
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return Read<float>(number);
        }
        // Signed bytes and shorts end up here.
        throw std::runtime_error("the mesh has numbers of a kind that is not supported");
    }

private:
    int NumberSize() const { return tinygltf::GetComponentSizeInBytes(m_Layout.componentType); }

    template <class T>
    double Read(const std::uint8_t* bytes) const
    {
        T value;
        // Copied because the number may lie at an address that is not aligned for its type.
        std::memcpy(&value, bytes, sizeof value);
        // A normalized integer is a share of its type's largest value, so the byte 51 becomes 0.2.
        // Doubles hold 32-bit indices exactly.
        return m_Layout.normalized ? value / static_cast<double>(std::numeric_limits<T>::max()) : value;
    }

    const tinygltf::Accessor& m_Layout;
    int m_Stride = 0;
    std::span<const std::uint8_t> m_Bytes;
};

/// Empty when the primitive lacks the attribute. Missing components are 1.
std::vector<Vector4> ReadAttribute(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                                   const char* name)
{
    const auto found = primitive.attributes.find(name);
    if (found == primitive.attributes.end())
        return {};
    const Accessor accessor(model, found->second);
    // The filler gives a colour of three components an alpha of 1.
    std::vector<Vector4> values(accessor.Count(), Vector4(1.0f));
    for (std::size_t element = 0; element < values.size(); ++element)
    {
        for (int component = 0; component < std::min(accessor.Width(), Vector4::length()); ++component)
            values[element][component] = static_cast<float>(accessor.At(element, component));
    }
    return values;
}

SubMesh ReadSubMesh(const tinygltf::Model& model, const tinygltf::Primitive& primitive, std::uint32_t first,
                    std::uint32_t vertexCount)
{
    // Strips, fans, loops and points are refused, since the code below takes the indices as
    // separate triangles or lines.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != TINYGLTF_MODE_LINE)
        throw std::runtime_error("the mesh has a primitive that is neither triangles nor lines");

    SubMesh subMesh{.topology = primitive.mode == TINYGLTF_MODE_LINE ? Topology::Lines : Topology::Triangles};
    std::vector<std::uint32_t>& indices = subMesh.indices;
    if (primitive.indices < 0)
    {
        // Without indices the vertices are used in order: 3 vertices after 8 earlier ones give 8,
        // 9, 10.
        indices.resize(vertexCount);
        std::iota(indices.begin(), indices.end(), first);
    }
    else
    {
        const Accessor accessor(model, primitive.indices);
        // The file's indices count from the primitive's own first vertex. The sum is formed as a
        // double and clamped, so a huge index cannot wrap around to a valid vertex.
        for (std::size_t element = 0; element < accessor.Count(); ++element)
            indices.push_back(Saturate<std::uint32_t>(first + accessor.At(element, 0)));
    }

    // Mirroring x turns each triangle's winding around, and swapping its last two corners turns it
    // back: 0, 1, 2 becomes 0, 2, 1. Lines have no winding and stay as they are.
    for (std::size_t corner = 2; subMesh.topology == Topology::Triangles && corner < indices.size();
         corner += 3)
        std::swap(indices[corner - 1], indices[corner]);
    return subMesh;
}

void AppendPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive, MeshData& data)
{
    const std::size_t first = data.positions.size();
    // A list that only some primitives have is filled up for the others.
    const auto append = [&]<class T>(const char* name, std::vector<T>& list, const T& filler, auto convert) {
        const std::vector<Vector4> values = ReadAttribute(model, primitive, name);
        // A list that no primitive has had so far stays empty.
        if (values.empty() && list.empty())
            return;
        // With 4 earlier vertices that had no colours and 3 new ones that do, the list is filled
        // to 4 and then grows to 7. The other way round, 4 colours are filled up to 7.
        list.resize(values.empty() ? data.positions.size() : first, filler);
        std::ranges::transform(values, std::back_inserter(list), convert);
    };
    // Negating x turns glTF's right-handed space into a left-handed one.
    const auto mirrored = [](const Vector4& value) { return Vector3(-value.x, value.y, value.z); };
    // glTF measures v from the top of the picture, so it is flipped.
    const auto upright = [](const Vector4& value) { return Vector2(value.x, 1.0f - value.y); };

    // Positions come first, because the fill for a missing attribute takes its length from them.
    append("POSITION", data.positions, Vector3(), mirrored);
    append("NORMAL", data.normals, Axis::Up, mirrored);
    append("COLOR_0", data.colors, Color::White, [](const Vector4& value) { return Color(value); });
    append("TEXCOORD_0", data.uvs, Vector2(), upright);
    append("TEXCOORD_1", data.secondUVs, Vector2(), upright);
    data.subMeshes.push_back(ReadSubMesh(model, primitive, first, data.positions.size() - first));
}

} // namespace

std::vector<GltfMesh> ReadGltf(std::string_view file)
{
    const tinygltf::Model model = Parse(file);
    std::vector<GltfMesh> meshes;
    for (const tinygltf::Mesh& source : model.meshes)
    {
        MeshData& data = meshes.emplace_back(GltfMesh{source.name}).data;
        for (const tinygltf::Primitive& primitive : source.primitives)
            AppendPrimitive(model, primitive, data);
        data.Validate();
        // Normals are calculated when no primitive brought any. If just some did, the others keep
        // the upward filler.
        if (data.normals.empty())
            data.RecalculateNormals();
    }
    return meshes;
}

} // namespace Orvane::Engine
