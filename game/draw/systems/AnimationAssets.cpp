/*
 * Turns directions into facing sectors, gathers baked animations into one flat list, addresses
 * their pixels in a texture, and builds the quad mesh and body part texts of sprite units.
 * Animations flow from a library through its books: each book checks its frame rows and passes
 * them with its position map to its materials, then the library copies the animations' data into
 * one array. Lookups by name or index work on a blob of such data and answer -1 on a miss. The
 * checks log what they find and reject nothing, so mismatched animations are still listed.
 */
#include "game/draw/systems/AnimationAssets.h"

#include "engine/base/Enum.h"
#include "engine/base/Numeric.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/render/ShaderUtils.h"

#include <charconv>
#include <cmath>
#include <set>

namespace Orvane
{

using namespace Engine;

namespace
{

// Index 8 is a second entry for +x: 350 degrees are 7.8 sectors, which round to 8 and have to land
// on 0 again.
constexpr std::array<int, 9> mc_Directions = {0, 1, 2, 3, 4, 5, 6, 7, 0};
// Sectors 1 to 3 fold to 2 and sectors 5 to 7 to 6, so a diagonal doesn't become a pure side.
constexpr std::array<int, 9> mc_FourDirections = {0, 2, 2, 2, 4, 6, 6, 6, 0};
constexpr int mc_Down = static_cast<int>(AnimUnitManager::Direction::Down);

/// Degrees from +x in the XY plane, 0 to 360.
double AngleOf(const Vector3& direction)
{
    // The arc tangent of two zeros would give an angle on the x axis, so a vector without x and y
    // is replaced first, whatever its z.
    const Vector3 planar = direction.x == 0.0f && direction.y == 0.0f ? AnimUnitManager::ms_Down : direction;
    double angle = std::atan2(static_cast<double>(planar.y), static_cast<double>(planar.x)) *
                   static_cast<double>(AnimUnitManager::mc_RadToDeg);
    // The arc tangent covers -180 to 180. The shift makes straight down 270 instead of -90, so
    // that dividing by the sector size yields an index from 0 up.
    if (angle < 0.0)
        angle += 360.0;
    return angle;
}

int Lookup(const std::array<int, 9>& table, int index)
{
    return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)]
                                                                : mc_Down;
}

// The smallest power of two not below the value, so 0 and 1 both give 1. The bound of 2^30 keeps
// the shift from running over to 0, which would loop without end, and keeps the result within a
// signed int.
std::uint32_t NextPowerOfTwo(std::uint32_t value)
{
    std::uint32_t power = 1;
    while (power < value && power < (1u << 30))
        power <<= 1;
    return power;
}

const AnimationData* At(const AnimationDataBlob& blob, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < blob.animations.size()
               ? &blob.animations[static_cast<std::size_t>(index)]
               : nullptr;
}

} // namespace

int AnimUnitManager::ConvertAngleByVector(const Vector3& direction)
{
    return RoundToInt(AngleOf(direction) / 45.0);
}

int AnimUnitManager::ConvertDeepAngleByVector(const Vector3& direction)
{
    // The result must not go to `ConvertDirection`, which reads its argument in steps of 45
    // degrees.
    return RoundToInt(AngleOf(direction) / 22.0);
}

int AnimUnitManager::ConvertAngle(int direction)
{
    return direction >= 0 && direction <= 7 ? direction : mc_Down;
}

int AnimUnitManager::ConvertDirection(int angle)
{
    return Lookup(mc_Directions, angle);
}

int AnimUnitManager::Convert4Direction(int angle)
{
    return Lookup(mc_FourDirections, angle);
}

int AnimUnitManager::ConvertDirectionByVector(const Vector3& direction)
{
    return ConvertDirection(ConvertAngleByVector(direction));
}

int AnimUnitManager::Convert4DirectionByVector(const Vector3& direction)
{
    return Convert4Direction(ConvertAngleByVector(direction));
}

AnimationData::AnimationData(std::string_view name, int frames, int maxFrames, float fps, float speed,
                             int animationMapIndex, int colorMapIndex)
    : frames(frames), maxFrames(maxFrames), animationMapIndex(animationMapIndex),
      colorMapIndex(colorMapIndex), frameSpeed(speed)
{
    // `maxFrames` must not be 0, as both times are shares of it. With 16 frames in 32 reserved
    // rows at 8 fps, `frameTime` is 8 / 32 = 0.25 and `duration` 15 / 32 = 0.46875. The speed
    // stays apart until `AnimFrameTime` multiplies it in.
    const float share = 1.0f / static_cast<float>(maxFrames);
    frameTime = share * fps;
    duration = share * static_cast<float>(frames - 1);
    SetName(name);
}

void AnimationData::SetName(std::string_view text)
{
    // `text[length]` is the first byte left out. If a two-byte character fills bytes 60 and 61,
    // the cut at 61 would split it; byte 61 is a continuation byte, so the length drops to 60 and
    // the whole character goes.
    std::size_t length = std::min(text.size(), mc_NameCapacity);
    // Step back over the continuation bytes of a character that would be cut.
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0u) == 0x80u)
        --length;
    name.assign(text.substr(0, length));
}

AnimationData AnimationSO::GetData()
{
    // The asset's own data is renamed before the copy, so a renamed asset passes on its new name
    // and a name brought in by `SetData` is replaced.
    data.SetName(Name());
    return data;
}

AnimationBookSO::AnimationBookSO(Ref<TextureArray> map, const std::vector<Ref<AnimationSO>>& list)
    : positionMap(map)
{
    // Validating at each step would log the same mismatches again for every entry added;
    // `UpdateMaterials` validates the whole list. Duplicates are dropped, but a null entry can get
    // in once, hence the null tests in the loops below.
    for (const Ref<AnimationSO>& animation : list)
        TryAddAnimation(animation, false);
}

bool AnimationBookSO::TryAddAnimation(Ref<AnimationSO> animation, bool validate)
{
    if (std::ranges::find(animations, animation) != animations.end())
        return false;
    animations.push_back(animation);
    // Validation only logs: the animation stays in the book, and the result is true even if its
    // frame rows differ.
    if (validate)
        Validate();
    return true;
}

bool AnimationBookSO::TryAddMaterial(Ref<Material> material)
{
    if (!material || std::ranges::find(materials, material) != materials.end())
        return false;
    if (!material->Has(ShaderUtils::MaxFrames) || !material->Has(ShaderUtils::PositionMap))
        return false;
    materials.push_back(material);
    return true;
}

void AnimationBookSO::UpdateMaxFrames()
{
    // With an empty list or a null first entry, the earlier value stays.
    if (!animations.empty() && animations.front())
        m_MaxFrames = animations.front()->data.maxFrames;
}

void AnimationBookSO::Validate()
{
    // This must come first, since the loop compares with `m_MaxFrames`, which may still stem from
    // another first animation.
    UpdateMaxFrames();
    for (const Ref<AnimationSO>& animation : animations)
    {
        if (animation && animation->data.maxFrames != m_MaxFrames)
            LogManager::FormatError("{0} in {1} doesn't match maxFrames!", animation->Name(), Name());
    }
    if (positionMap && positionMap->LayerCount() < static_cast<int>(animations.size()))
        LogManager::FormatError("More animations( {0} ) than positionMap in {1}!", animations.size(), Name());
}

void AnimationBookSO::UpdateMaterials()
{
    // Besides logging, this sets `m_MaxFrames`, so it has to run before the value goes to the
    // materials.
    Validate();
    for (const Ref<Material>& material : materials)
    {
        if (!material)
            continue;
        // Both properties are tested again because the public list can also be filled without
        // `TryAddMaterial`.
        if (material->Has(ShaderUtils::MaxFrames))
            material->SetFloat(ShaderUtils::MaxFrames, static_cast<float>(m_MaxFrames));
        if (material->Has(ShaderUtils::PositionMap))
            material->SetTexture(ShaderUtils::PositionMap, positionMap);
    }
}

void AnimationLibrarySO::Initialize()
{
    // Emptied first, so that a second call doesn't append everything again. Null books and
    // animations take no index, while an animation held by two books gets two.
    animationData.clear();
    for (const Ref<AnimationBookSO>& book : m_AnimBooks)
    {
        if (!book)
            continue;
        book->UpdateMaterials();
        for (const Ref<AnimationSO>& animation : book->animations)
        {
            if (animation)
                animationData.push_back(animation->GetData());
        }
    }
}

void AnimationLibrarySO::Validate() const
{
    // Names are collected across all books, because a search by name stops at the first match and
    // wouldn't reach a later namesake. An animation held by two books is logged too.
    std::map<std::string, std::string> seen;
    for (const Ref<AnimationBookSO>& book : m_AnimBooks)
    {
        if (!book)
            continue;
        for (const Ref<AnimationSO>& animation : book->animations)
        {
            if (!animation)
                continue;
            const std::string name = animation->Name();
            const auto [first, added] = seen.emplace(name, name);
            if (!added)
                LogManager::FormatError(
                    "Naming conflict found in {0} - Animation {1} and {2} have the same name!", Name(),
                    first->second, name);
        }
    }
}

int AnimationUtils::FindAnimationIndex(const AnimationDataBlob& blob, std::string_view name)
{
    // The comparison is exact. Names set through `SetName` have at most `mc_NameCapacity` bytes,
    // so a longer search text matches none of them.
    for (std::size_t index = 0; index < blob.animations.size(); ++index)
    {
        if (blob.animations[index].name == name)
            return static_cast<int>(index);
    }
    return -1;
}

int AnimationUtils::GetAnimationMapIndex(const AnimationDataBlob& blob, int index)
{
    const AnimationData* const data = At(blob, index);
    return data ? data->animationMapIndex : -1;
}

int AnimationUtils::GetColorMapIndex(const AnimationDataBlob& blob, int index)
{
    const AnimationData* const data = At(blob, index);
    return data ? data->colorMapIndex : -1;
}

Ref<Texture> AnimationUtils::CreateAnimTexture(int width, int height)
{
    // Each pixel is addressed as one vertex in one frame, so blending neighbours or converting
    // colours would falsify the stored values.
    const Ref<Texture> texture = Asset::Create<Texture>(
        TextureLayout{.width = width, .height = height, .format = TextureFormat::RgbaFloat, .linear = true});
    texture->SetFilter(FilterMode::Point);
    texture->SetWrap(WrapMode::Clamp);
    return texture;
}

Ref<TextureArray> AnimationUtils::CreateAnimTextureArray(int width, int height, int depth)
{
    const Ref<TextureArray> texture = Asset::Create<TextureArray>(
        TextureLayout{.width = width, .height = height, .format = TextureFormat::RgbaFloat, .linear = true},
        depth);
    texture->SetFilter(FilterMode::Point);
    texture->SetWrap(WrapMode::Clamp);
    return texture;
}

Vector2Int AnimationUtils::CalculateTextureSize(int totalPixels)
{
    if (totalPixels < 1)
        return {0, 0};
    const float pixels = static_cast<float>(totalPixels);
    // The width comes from the square root, and the height from the rows still needed, so the
    // texture may be wider than high. For 300 pixels the root rounds up to 18 and the width to 32;
    // 300 / 32 needs 10 rows, which become 16.
    const auto side = static_cast<std::uint32_t>(CeilToInt(std::sqrt(pixels)));
    const std::uint32_t width = NextPowerOfTwo(side);
    const auto rows = static_cast<std::uint32_t>(CeilToInt(pixels / static_cast<float>(width)));
    return {static_cast<int>(width), static_cast<int>(NextPowerOfTwo(rows))};
}

Vector2 AnimationUtils::CalculateTexCoord(int frame, int vertexID, int vertexCount, int texWidth,
                                          int texHeight)
{
    if (texWidth < 1 || texHeight < 1)
        return {0.0f, 0.0f};
    // Computed in 64 bits, as the product can exceed an int. Frame 2, vertex 5 of 100 is pixel
    // 205; in a texture of 64 by 32 that is column 13 of row 3, so (13 / 64, 3 / 32).
    const std::int64_t pixel = static_cast<std::int64_t>(frame) * vertexCount + vertexID;
    const std::int64_t row = pixel / texWidth;
    return {static_cast<float>(pixel % texWidth) / static_cast<float>(texWidth),
            static_cast<float>(row) / static_cast<float>(texHeight)};
}

AnimUnitMeshGenerator::AnimUnitMeshGenerator(int quadsLength)
    : m_Mesh(Asset::Create<Mesh>()), m_Quads(static_cast<std::size_t>(std::max(quadsLength, 0))),
      m_VerticesLength(4 * std::max(quadsLength, 0))
{
    MeshData& data = m_Mesh->Edit();
    data.positions.assign(static_cast<std::size_t>(m_VerticesLength), Vector3(0.0f));
    data.uvs.assign(static_cast<std::size_t>(m_VerticesLength), Vector2(0.0f));
    std::vector<std::uint32_t> indices;
    for (std::uint32_t quad = 0; quad < m_Quads.size(); ++quad)
    {
        // Two triangles that share corners 1 and 2 and wind the same way; the order matches
        // `corners` in `RefreshMesh`. The second quad gets 4, 5, 6, 6, 5, 7.
        for (const std::uint32_t corner : {0u, 1u, 2u, 2u, 1u, 3u})
            indices.push_back(4 * quad + corner);
    }
    data.subMeshes.assign(1, {});
    data.subMeshes.front().indices = std::move(indices);
}

AnimUnitMeshGenerator::~AnimUnitMeshGenerator()
{
    // The generator owns the mesh, so what `GetMesh` hands out must not be used after it. Copying
    // is ruled out for the same reason.
    DestroyNow(m_Mesh);
}

void AnimUnitMeshGenerator::SetQuad(int index, const Quad& quad)
{
    // This stores the quad only; the mesh changes with the next `RefreshMesh`.
    if (index >= 0 && static_cast<std::size_t>(index) < m_Quads.size())
        m_Quads[static_cast<std::size_t>(index)] = quad;
}

void AnimUnitMeshGenerator::RefreshMesh()
{
    if (m_Quads.empty() || !m_Mesh)
        return;
    MeshData& data = m_Mesh->Edit();
    // `SetIgnoreIndex` takes any number, so it is limited here. It starts at 0, which shows no
    // quad.
    const int shown = std::clamp(m_IgnoreIndex, 0, static_cast<int>(m_Quads.size()));
    const Vector3 first = data.positions.front();
    for (int quad = 0; quad < shown; ++quad)
    {
        const Quad& source = m_Quads[static_cast<std::size_t>(quad)];
        const QuadVertices& v = source.vertices;
        const QuadUV& uv = source.uv;
        const std::size_t base = 4 * static_cast<std::size_t>(quad);
        // Top left, top right, bottom left, bottom right; `uvs` must keep the same order.
        const Vector2 corners[4] = {v.v01, v.v11, v.v00, v.v10};
        const Vector2 uvs[4] = {{uv.uv00.x, uv.uv11.y}, uv.uv11, uv.uv00, {uv.uv11.x, uv.uv00.y}};
        for (std::size_t corner = 0; corner < 4; ++corner)
        {
            data.positions[base + corner] = Vector3(corners[corner], 0.0f);
            data.uvs[base + corner] = uvs[corner];
        }
    }
    // Triangles whose corners coincide have no area, so the hidden quads vanish without a change
    // to the indices.
    for (std::size_t vertex = 4 * static_cast<std::size_t>(shown); vertex < data.positions.size(); ++vertex)
        data.positions[vertex] = first;
}

Bodypart::Bodypart(int id) : id(id)
{
    // An id that is no `Part` is named by its digits: 11 becomes "Primary", 7 becomes "7".
    const std::string_view known = EnumName(static_cast<Part>(id));
    name = known.empty() ? std::to_string(id) : std::string(known);
}

Bodypart::Bodypart(std::string name) : id(static_cast<int>(Part::Custom)), name(std::move(name)) {}

std::string Bodypart::Pack() const
{
    return fmt::format("{}{}{}", id, mc_Separator, name);
}

Bodypart Bodypart::Parse(std::string_view text)
{
    // Splitting at the first separator lets a name contain the separator itself and still survive
    // `Pack` and `Parse`.
    const std::size_t separator = text.find(mc_Separator);
    if (separator == std::string_view::npos)
    {
        // Stays `Head` when the text names no part, so a bare custom name is not kept.
        Part part = Part::Head;
        for (const Enumerator& member : Enumerators<Part>())
        {
            if (member.name == text)
            {
                part = static_cast<Part>(member.value);
                break;
            }
        }
        return Bodypart(static_cast<int>(part));
    }
    int id = 0;
    const std::string_view number = text.substr(0, separator);
    // If no number can be read, `id` stays 0, the value of `Head`, while the name is still taken
    // from the text.
    std::from_chars(number.data(), number.data() + number.size(), id);
    return {id, std::string(text.substr(separator + mc_Separator.size()))};
}

} // namespace Orvane
