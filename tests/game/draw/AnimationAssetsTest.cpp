/*
 * Checks the data behind baked animations and sprites: the size and addressing of baked textures,
 * the conversion of vectors to facing directions, animation books and libraries, generated quad
 * meshes, and the text form of body parts. The tests work on assets and plain functions without an
 * entity world. Books collect animations and materials, and a library joins its books into one
 * list and passes their values on to the materials.
 */
#include "game/draw/systems/AnimationAssets.h"
#include "engine/render/Shader.h"
#include "kernel/core/render/ShaderUtils.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Direction = AnimUnitManager::Direction;

class AnimationAssetsTest : public KernelTest
{
protected:
    // Only the name and maxFrames matter to the callers, which use them to cause name clashes and
    // frame mismatches. The other values are the same each time.
    static Ref<AnimationSO> Animation(const std::string& name, int maxFrames)
    {
        const Ref<AnimationSO> animation = Asset::Create<AnimationSO>();
        animation->SetName(name);
        animation->data = AnimationData(name, 10, maxFrames, 30.0f, 1.0f, 0, 0);
        return animation;
    }
};

TEST_F(AnimationAssetsTest, BakedTexturesArePowersOfTwoAddressedRowByRow)
{
    // The smallest powers of two that hold the pixels, with the width doubled first: 1000 fits
    // into 32 x 32 = 1024, while 1025 needs 64 x 32. Zero and negative counts give an empty size.
    const struct
    {
        int pixels;
        Vector2Int size;
    } sizes[] = {{1000, {32, 32}}, {1025, {64, 32}}, {1, {1, 1}}, {0, {0, 0}}, {-5, {0, 0}}};
    for (const auto& [pixels, size] : sizes)
        EXPECT_EQ(AnimationUtils::CalculateTextureSize(pixels), size) << pixels;

    // Row 2 of 100 entries plus 5 is pixel 205. At a width of 64 that is 3 full lines and 13 more,
    // so x is 13 and y is 3.
    EXPECT_EQ(AnimationUtils::CalculateTexCoord(2, 5, 100, 64, 32), Vector2(13.0f / 64.0f, 3.0f / 32.0f));
    // A width of 0 gives the zero vector instead of a division by zero.
    EXPECT_EQ(AnimationUtils::CalculateTexCoord(2, 5, 100, 0, 32), Vector2(0.0f));

    const AnimationData data("Walk", 30, 60, 30.0f, 2.0f, 1, 2);
    EXPECT_EQ(data.frameTime, 0.5f);
    // 30 frames have 29 steps between them. EXPECT_EQ compares floats exactly, so the value is
    // written as this product; 29 / 60 might round differently.
    EXPECT_EQ(data.duration, (1.0f / 60.0f) * 29.0f);
    EXPECT_EQ(data.AnimFrameTime(), 1.0f);
    EXPECT_EQ(AnimationData(std::string(70, 'a'), 1, 1, 1, 1, 0, 0).name.size(),
              AnimationData::mc_NameCapacity);

    const AnimationDataBlob blob{{data, AnimationData("Die", 5, 60, 30.0f, 1.0f, 3, 4)}};
    EXPECT_EQ(AnimationUtils::FindAnimationIndex(blob, "Die"), 1);
    EXPECT_EQ(AnimationUtils::FindAnimationIndex(blob, "Run"), -1);
    EXPECT_EQ(AnimationUtils::GetAnimationMapIndex(blob, 1), 3);
    EXPECT_EQ(AnimationUtils::GetColorMapIndex(blob, 1), 4);
    // The blob holds the indices 0 and 1, so 2 and -1 lie just outside on either side and give -1.
    EXPECT_EQ(AnimationUtils::GetAnimationMapIndex(blob, 2), -1);
    EXPECT_EQ(AnimationUtils::GetColorMapIndex(blob, -1), -1);

    const Ref<TextureArray> map = AnimationUtils::CreateAnimTextureArray(4, 2, 3);
    EXPECT_EQ(map->LayerCount(), 3);
    EXPECT_EQ(map->Format(), TextureFormat::RgbaFloat);
    // Point filtering keeps neighbouring texels from being blended, which would mix separate baked
    // values.
    EXPECT_EQ(map->Filter(), FilterMode::Point);
}

TEST_F(AnimationAssetsTest, DirectionsFallIntoEightAndFourSectors)
{
    // A sector is the angle divided by 45 and rounded: (-1, 0) is 180 degrees, so 4. Just below
    // the right axis, about 354 degrees round up to 8, which must mean Right just as 0 does. With
    // four directions the diagonals go to Up or Down.
    const struct
    {
        Vector3 direction;
        int sector;
        Direction eight;
        Direction four;
    } cases[] = {{{1, 1, 0}, 1, Direction::RightUp, Direction::Up},
                 {{-1, 0, 0}, 4, Direction::Left, Direction::Left},
                 {{1, -0.1f, 0}, 8, Direction::Right, Direction::Right},
                 {{0, 0, 5}, 6, Direction::Down, Direction::Down},
                 {{-1, -1, 0}, 5, Direction::LeftDown, Direction::Down}};
    for (const auto& [direction, sector, eight, four] : cases)
    {
        EXPECT_EQ(AnimUnitManager::ConvertAngleByVector(direction), sector);
        EXPECT_EQ(AnimUnitManager::ConvertDirectionByVector(direction), static_cast<int>(eight));
        EXPECT_EQ(AnimUnitManager::Convert4DirectionByVector(direction), static_cast<int>(four));
    }
    EXPECT_EQ(AnimUnitManager::ConvertDeepAngleByVector({0, 1, 0}), 4) << "90 / 22 rounds to 4";
    // Numbers outside the sectors, such as 9 and -1, fall back to 6, while 3 passes unchanged.
    EXPECT_EQ(AnimUnitManager::ConvertDirection(9), 6);
    EXPECT_EQ(AnimUnitManager::ConvertAngle(-1), 6);
    EXPECT_EQ(AnimUnitManager::ConvertAngle(3), 3);
}

TEST_F(AnimationAssetsTest, BooksCheckTheirAnimationsAndFeedTheirMaterials)
{
    const ConsoleCapture console;
    const Ref<TextureArray> map = AnimationUtils::CreateAnimTextureArray(4, 4, 1);
    const Ref<AnimationBookSO> book = Asset::Create<AnimationBookSO>(map);
    book->SetName("Knight");
    EXPECT_TRUE(book->TryAddAnimation(Animation("Walk", 60), false));
    // Accepted although its 30 frames differ from the book's 60; the mismatch is reported instead.
    // It is also the second animation for a map with one layer, which causes the other report.
    EXPECT_TRUE(book->TryAddAnimation(Animation("Die", 30), true));
    // The same animation object a second time is refused.
    EXPECT_FALSE(book->TryAddAnimation(book->animations[0], false));
    EXPECT_EQ(book->GetMaxFrames(), 60);
    EXPECT_EQ(console.Count("Die in Knight doesn't match maxFrames!"), 1);
    EXPECT_EQ(console.Count("More animations( 2 ) than positionMap in Knight!"), 1);

    const Ref<Material> plain = Asset::Create<Material>(Shader::Find(Shader::mc_Unlit));
    EXPECT_FALSE(book->TryAddMaterial(plain));
    const Ref<Material> baked = plain->Copy();
    // Gives the copy the two properties that plain lacks, at 0 and without a texture, so that the
    // 60 and the map read later must have been passed on by the book or the library.
    baked->SetFloat(ShaderUtils::MaxFrames, 0.0f);
    baked->SetTexture(ShaderUtils::PositionMap, {});
    EXPECT_TRUE(book->TryAddMaterial(baked));
    EXPECT_FALSE(book->TryAddMaterial(baked));

    const Ref<AnimationLibrarySO> library = Asset::Create<AnimationLibrarySO>();
    library->SetName("Library");
    // The empty second book has to be skipped; the two animations of the first make up the whole
    // list.
    library->m_AnimBooks = {book, {}};
    library->Initialize();
    ASSERT_EQ(library->animationData.size(), 2u);
    EXPECT_EQ(library->animationData[1].name, "Die");
    EXPECT_EQ(baked->GetFloat(ShaderUtils::MaxFrames), 60.0f);
    EXPECT_EQ(baked->GetTexture(ShaderUtils::PositionMap), map);

    // Pushed directly into the list, a different object with a name already taken, so that
    // Validate has a clash to find.
    book->animations.push_back(Animation("Walk", 60));
    library->Validate();
    EXPECT_EQ(console.Count("Naming conflict found in Library - Animation Walk and Walk have the same name!"),
              1);

    book->animations.insert(book->animations.begin(), Ref<AnimationSO>());
    book->UpdateMaxFrames();
    EXPECT_EQ(book->GetMaxFrames(), 60) << "a missing first animation keeps the count";
}

TEST_F(AnimationAssetsTest, SpriteQuadsBeyondTheShownOnesCollapse)
{
    AnimUnitMeshGenerator generator(3);
    const Ref<Mesh> mesh = generator.GetMesh();
    ASSERT_EQ(mesh->Data().positions.size(), 12u);
    EXPECT_EQ(mesh->Data().subMeshes[0].indices.size(), 18u);
    // Each quad has 4 vertices and 6 indices. Index 9 is the fourth of the second quad, whose
    // vertices start at 4, and refers to its third vertex.
    EXPECT_EQ(mesh->Data().subMeshes[0].indices[9], 6u);

    const Quad quad{.vertices = {.v00 = {0, 0}, .v01 = {0, 1}, .v10 = {1, 0}, .v11 = {1, 1}},
                    .uv = {.uv00 = {0.25f, 0.5f}, .uv11 = {0.5f, 1.0f}}};
    generator.SetQuad(0, quad);
    // There are only the quads 0 to 2, so this one must be ignored and not written past the end.
    generator.SetQuad(7, quad);
    generator.SetIgnoreIndex(1);
    generator.RefreshMesh();
    const MeshData& data = mesh->Data();
    // The mesh order starts at the upper left with v01, goes on to v11 and ends with v10. The
    // texture coordinates follow: vertex 0 takes x from uv00 and y from uv11.
    EXPECT_EQ(data.positions[0], Vector3(0, 1, 0));
    EXPECT_EQ(data.positions[1], Vector3(1, 1, 0));
    EXPECT_EQ(data.positions[3], Vector3(1, 0, 0));
    EXPECT_EQ(data.uvs[0], Vector2(0.25f, 1.0f));
    EXPECT_EQ(data.uvs[3], Vector2(0.5f, 0.5f));
    // The rest collapse onto the first vertex as it was before the refresh.
    for (std::size_t vertex = 4; vertex < 12; ++vertex)
        EXPECT_EQ(data.positions[vertex], Vector3(0.0f)) << vertex;

    // An index beyond the three quads and a generator without quads must both get through a
    // refresh.
    generator.SetIgnoreIndex(10);
    generator.RefreshMesh();
    AnimUnitMeshGenerator empty(0);
    empty.RefreshMesh();
    EXPECT_TRUE(empty.GetMesh()->Data().positions.empty());
}

TEST_F(AnimationAssetsTest, BodypartsPackAndParse)
{
    const Bodypart weapon = Bodypart::Parse("Weapon");
    EXPECT_EQ(weapon.id, 21);
    EXPECT_EQ(weapon.name, "Weapon");
    // The packed form is the id, the separator and the name, and Pack gives the same text back.
    const Bodypart custom = Bodypart::Parse("7#BODYPART#Cape");
    EXPECT_EQ(custom.id, 7);
    EXPECT_EQ(custom.name, "Cape");
    EXPECT_EQ(Bodypart::Pack(custom), "7#BODYPART#Cape");
    // An unknown name parses to the id 0, but the constructor from a string gives 99. An id
    // without a name uses its number as text.
    EXPECT_EQ(Bodypart::Parse("Nothing").id, 0);
    EXPECT_EQ(Bodypart(40).name, "40");
    EXPECT_EQ(Bodypart(std::string("Tail")).id, 99);
    // Equality goes by the name; the ids 1 and 7 differ.
    EXPECT_TRUE(Bodypart(1, "Body").Equals(Bodypart(7, "Body")));
}

} // namespace
} // namespace Orvane::Tests
