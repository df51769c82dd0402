#pragma once

#include "engine/ecs/Entity.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/draw/systems/AnimUnitManager.h"

#include <array>
#include <string>
#include <vector>

namespace Orvane
{

/// One baked animation: how many of the frame rows that its book reserves it fills, where its position and
/// colour maps are, and how fast it plays.
struct AnimationData
{
    /// The longest name that the fixed 64 bytes of a name hold.
    static constexpr std::size_t mc_NameCapacity = 61;

    int frames = 0;
    int maxFrames = 0;
    int animationMapIndex = 0;
    int colorMapIndex = 0;
    float frameSpeed = 0.0f;
    /// `fps` / `maxFrames`: the share of the reserved rows played per second at speed 1.
    float frameTime = 0.0f;
    /// (`frames` - 1) / `maxFrames`: the same share at the last frame.
    float duration = 0.0f;
    std::string name;

    AnimationData() = default;
    AnimationData(std::string_view name, int frames, int maxFrames, float fps, float speed,
                  int animationMapIndex, int colorMapIndex);

    float AnimFrameTime() const { return frameTime * frameSpeed; }

    /// Cut to `mc_NameCapacity` bytes, never inside a character.
    void SetName(std::string_view text);

    ORVANE_TYPE(AnimationData, void, frames, maxFrames, animationMapIndex, colorMapIndex, frameSpeed,
                frameTime, duration, name)
};

/// The animations of a library, as the baking step stores them for the shaders' users.
struct AnimationDataBlob
{
    std::vector<AnimationData> animations;
};

/// One animation as a data asset, named after the animation.
class AnimationSO final : public Engine::Asset
{
public:
    AnimationData data;

    /// A copy that carries the asset's name.
    AnimationData GetData();
    void SetData(const AnimationData& other) { data = other; }

    ORVANE_TYPE(AnimationSO, Engine::Asset, data)
};

/// The animations that share one baked position map, and the materials that draw with it.
class AnimationBookSO final : public Engine::Asset
{
public:
    Engine::Ref<Engine::TextureArray> positionMap;
    std::vector<Engine::Ref<AnimationSO>> animations;
    std::vector<Engine::Ref<Engine::Material>> materials;

    AnimationBookSO() = default;
    explicit AnimationBookSO(Engine::Ref<Engine::TextureArray> map) : positionMap(map) {}
    AnimationBookSO(Engine::Ref<Engine::TextureArray> map, const std::vector<Engine::Ref<AnimationSO>>& list);

    /// False for an animation that the book holds already.
    bool TryAddAnimation(Engine::Ref<AnimationSO> animation, bool validate);
    /// False for a material that the book holds or that lacks "_MaxFrames" or "_PositionMap".
    bool TryAddMaterial(Engine::Ref<Engine::Material> material);

    /// Takes the frame rows of the first animation, if there is one.
    void UpdateMaxFrames();
    int GetMaxFrames() const { return m_MaxFrames; }

    /// Logs the animations whose frame rows differ from the book's, and a position map with too few layers.
    void Validate();

    /// Validates, then hands the frame rows and the position map to every material.
    void UpdateMaterials();

private:
    int m_MaxFrames = 0;

    ORVANE_TYPE(AnimationBookSO, Engine::Asset, positionMap, animations, materials, m_MaxFrames)
};

/// Every baked animation of the game, book by book.
class AnimationLibrarySO final : public Engine::Asset
{
public:
    std::vector<AnimationData> animationData;
    std::vector<Engine::Ref<AnimationBookSO>> m_AnimBooks;

    /// Readies the books' materials and numbers all animations book by book.
    void Initialize();

    /// Logs each animation whose name an earlier one has.
    void Validate() const;

    ORVANE_TYPE(AnimationLibrarySO, Engine::Asset, animationData, m_AnimBooks)
};

/// Finding baked animations, and making and addressing their textures.
class AnimationUtils
{
public:
    AnimationUtils() = delete;

    /// -1 when no animation has the name.
    static int FindAnimationIndex(const AnimationDataBlob& blob, std::string_view name);
    /// -1 for an index outside the blob.
    static int GetAnimationMapIndex(const AnimationDataBlob& blob, int index);
    static int GetColorMapIndex(const AnimationDataBlob& blob, int index);

    /// Four floats a pixel, linear, clamped and point-filtered, without mipmaps.
    static Engine::Ref<Engine::Texture> CreateAnimTexture(int width, int height);
    static Engine::Ref<Engine::TextureArray> CreateAnimTextureArray(int width, int height, int depth);

    /// The power-of-two texture that holds as many pixels; (0, 0) below 1.
    static Engine::Vector2Int CalculateTextureSize(int totalPixels);
    /// The corner of the pixel of a vertex in a frame, pixels running row by row; (0, 0) for a size below 1.
    static Engine::Vector2 CalculateTexCoord(int frame, int vertexID, int vertexCount, int texWidth,
                                             int texHeight);
};

/// The corners of a sprite quad: the first digit the x side (0 left), the second the y side (0 bottom).
struct QuadVertices
{
    Engine::Vector2 v00{0.0f};
    Engine::Vector2 v01{0.0f};
    Engine::Vector2 v10{0.0f};
    Engine::Vector2 v11{0.0f};
};

struct QuadUV
{
    Engine::Vector2 uv00{0.0f};
    Engine::Vector2 uv11{0.0f};
};

struct Quad
{
    QuadVertices vertices;
    QuadUV uv;
};

struct AnimUnitSkeletonFrame
{
    Quad quad;
};

struct AnimUnitSkeletonAnim
{
    float frameRate = 0.0f;
    std::vector<AnimUnitSkeletonFrame> frames;
};

class AnimUnit
{
};

/// A dynamic mesh of sprite quads of which the first `SetIgnoreIndex` are shown.
class AnimUnitMeshGenerator
{
public:
    explicit AnimUnitMeshGenerator(int quadsLength);
    ~AnimUnitMeshGenerator();
    AnimUnitMeshGenerator(const AnimUnitMeshGenerator&) = delete;
    AnimUnitMeshGenerator& operator=(const AnimUnitMeshGenerator&) = delete;

    /// How many of the leading quads are shown.
    void SetIgnoreIndex(int index) { m_IgnoreIndex = index; }
    /// Ignores an index outside the quads.
    void SetQuad(int index, const Quad& quad);
    /// Writes the shown quads, and collapses the rest to a point.
    void RefreshMesh();
    Engine::Ref<Engine::Mesh> GetMesh() const { return m_Mesh; }

private:
    Engine::Ref<Engine::Mesh> m_Mesh;
    std::vector<Quad> m_Quads;
    int m_IgnoreIndex = 0;
    int m_VerticesLength = 0;
};

/// A body part of a sprite unit: an id of `Part` and a name.
class Bodypart
{
public:
    enum class Part : std::int32_t
    {
        Head = 0,
        Body = 1,
        HandL = 2,
        HandR = 3,
        FootL = 4,
        FootR = 5,
        Primary = 11,
        Secondary = 12,
        Weapon = 21,
        Shield = 22,
        Custom = 99,
    };

    static constexpr std::string_view mc_Separator = "#BODYPART#";

    int id = 0;
    std::string name;

    explicit Bodypart(int id);
    explicit Bodypart(std::string name);
    Bodypart(int id, std::string name) : id(id), name(std::move(name)) {}

    /// The id, the separator and the name.
    std::string Pack() const;
    static std::string Pack(const Bodypart& part) { return part.Pack(); }
    /// A packed text, or the name of a part.
    static Bodypart Parse(std::string_view text);

    /// By name only.
    bool Equals(const Bodypart& other) const { return name == other.name; }
    const std::string& ToString() const { return name; }
};
ORVANE_ENUM(Bodypart::Part, Head, Body, HandL, HandR, FootL, FootR, Primary, Secondary, Weapon, Shield,
            Custom)

} // namespace Orvane
