/*
 * Builds small meshes with known triangle and vertex counts and runs them through simplification,
 * level-of-detail generation and skinned combining. Flat sheets from one helper serve as input, so
 * expected numbers follow from the grid size. Simplifying consumes its input and combining
 * destroys the renderers it has merged, so the tests check what happens to the sources as well as
 * the result. The combined skin is checked by baking it, since in an unchanged pose each vertex
 * must land where it already was.
 */
#include "engine/math/Matrix.h"
#include "engine/math/Rotation.h"
#include "kernel/world/MeshCombiner.h"
#include "kernel/world/MeshSimplifier.h"
#include "tests/support/SceneTest.h"

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

/// A flat grid of `columns` × `rows` unit squares, two triangles each, with shared corners and upward
/// normals.
Ref<Mesh> Sheet(int columns, int rows, const std::string& name = "Sheet")
{
    // Vertices are stored column by column, z running fastest, so the vertex at (x, z) has index x
    // * (rows + 1) + z. The index loop below relies on this order.
    MeshData data;
    for (int x = 0; x <= columns; ++x)
        for (int z = 0; z <= rows; ++z)
        {
            data.positions.emplace_back(static_cast<float>(x), 0.0f, static_cast<float>(z));
            data.normals.emplace_back(0.0f, 1.0f, 0.0f);
            data.uvs.emplace_back(static_cast<float>(x), static_cast<float>(z));
        }
    SubMesh subMesh;
    for (int x = 0; x < columns; ++x)
        for (int z = 0; z < rows; ++z)
        {
            // `next` is the same z one column further. For a 1 x 1 sheet, corner is 0 and next is
            // 2, giving triangles 0, 1, 3 and 0, 3, 2, whose winding agrees with the upward
            // normals.
            const auto corner = static_cast<std::uint32_t>(x * (rows + 1) + z);
            const auto next = corner + static_cast<std::uint32_t>(rows + 1);
            subMesh.indices.insert(subMesh.indices.end(),
                                   {corner, corner + 1, next + 1, corner, next + 1, next});
        }
    data.subMeshes.push_back(subMesh);
    const Ref<Mesh> mesh = Asset::Create<Mesh>(std::move(data));
    mesh->SetName(name);
    return mesh;
}

// Counts over the submeshes together, so a mesh split by material gives the same number as a
// joined one.
int Triangles(const Mesh& mesh)
{
    std::size_t indices = 0;
    for (const SubMesh& subMesh : mesh.Data().subMeshes)
        indices += subMesh.indices.size();
    return static_cast<int>(indices / 3);
}

using MeshToolsTest = SceneTest;

TEST_F(MeshToolsTest, SimplifyingStopsAtItsShareOfTriangles)
{
    // `most` is the quality times the 100 triangles of the input. A negative quality behaves like
    // 0 and leaves nothing.
    const struct
    {
        float quality;
        int most;
    } cases[] = {{0.5f, 50}, {0.25f, 25}, {0.0f, 0}, {-2.0f, 0}};
    for (const auto& [quality, most] : cases)
    {
        // A new sheet is needed in each round, because simplifying empties the mesh it is given.
        const Ref<Mesh> input = Sheet(10, 5);
        ASSERT_EQ(Triangles(*input), 100);
        const Ref<Mesh> simplified = MeshSimplifier::Simplify(input, quality);
        ASSERT_TRUE(simplified) << quality;
        EXPECT_LE(Triangles(*simplified), most) << quality;
        // The lower bound catches a simplifier that removes far more than asked: for 0.5 the
        // result has to lie between 25 and 50 triangles.
        EXPECT_GE(Triangles(*simplified), most / 2) << quality;
        EXPECT_EQ(simplified->Name(), "Sheet");
        EXPECT_TRUE(input->Data().positions.empty()) << "the input is cleared";
    }

    // Quality 1 removes nothing, but the mesh is still rebuilt: 8 triangles have 24 corners, which
    // weld back to the 9 grid points.
    const Ref<Mesh> whole = MeshSimplifier::Simplify(Sheet(2, 2), 1.0f);
    EXPECT_EQ(Triangles(*whole), 8);
    EXPECT_EQ(whole->Data().positions.size(), 9u) << "shared corners welded again";
    EXPECT_EQ(whole->Data().uvs.size(), 9u);

    const Ref<Mesh> bare = Sheet(2, 2);
    // A mesh without normals is refused before it is cleared, so the caller still has its 8
    // triangles.
    bare->Edit().normals.clear();
    EXPECT_FALSE(MeshSimplifier::Simplify(bare, 0.5f)) << "no normals";
    EXPECT_EQ(Triangles(*bare), 8) << "refused and untouched";
}

TEST_F(MeshToolsTest, WeldingKeepsHardEdgesAndTrianglesCollapseOnTheirNearestCorner)
{
    MeshSimplifier::Triangle up;
    up.vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)};
    up.normals = {Vector3(0, 1, 0), Vector3(0, 1, 0), Vector3(0, 1, 0)};
    // The two triangles share the corners (0, 0, 0) and (1, 0, 0). Welding by position alone would
    // leave 4 vertices; because the normals differ, 6 remain.
    MeshSimplifier::Triangle side = up;
    side.vertices = {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0)};
    side.normals = {Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(0, 0, 1)};
    const Ref<Mesh> welded = MeshSimplifier::ToMesh({up, side});
    EXPECT_EQ(welded->Data().positions.size(), 6u) << "the normals differ at the shared corners";

    MeshSimplifier::Triangle thin = up;
    // Corner 1 lies a millionth from corner 0 and counts as the same place. It is therefore
    // skipped as a neighbour, and corner 2, at distance 1, is the answer.
    thin.vertices[1] = Vector3(1e-6f, 0.0f, 0.0f);
    EXPECT_TRUE(thin.IsZero());
    EXPECT_EQ(thin.GetClosestVertexIndex(thin.vertices[0]), 2);
    EXPECT_EQ(up.GetClosestVertexIndex(Vector3(0.0f)), 1) << "the lower index wins the tie";
    MeshSimplifier::Triangle point = up;
    point.vertices = {Vector3(0.0f), Vector3(0.0f), Vector3(0.0f)};
    // With all three corners in one place there is no neighbour to collapse onto, hence -1.
    EXPECT_EQ(point.GetClosestVertexIndex(Vector3(0.0f)), -1);
    // Corner 2 of `side` equals corner 1 of `up`, (1, 0, 0), so it is replaced by corner 2 of
    // `up`, normal included.
    EXPECT_TRUE(side.UpdateVertex(up, 1, 2));
    EXPECT_EQ(side.vertices[2], Vector3(0, 0, 1));
    EXPECT_EQ(side.normals[2], Vector3(0, 1, 0));
}

TEST_F(MeshToolsTest, LevelsOfDetailAreNamedCopiesOfFallingSize)
{
    const Ref<Mesh> mesh = Sheet(10, 5, "Rock");
    const float quality[] = {1.0f, 0.5f, 0.25f};
    const std::vector<Ref<Mesh>> chain = MeshLodGenerator::GenerateLOD(mesh, 3, quality);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(Triangles(*chain[0]), 100);
    EXPECT_LE(Triangles(*chain[1]), 50);
    EXPECT_LE(Triangles(*chain[2]), 25);
    EXPECT_EQ(chain[0]->Name(), "Rock_Lod0");
    EXPECT_EQ(chain[2]->Name(), "Rock_Lod2");
    // Simplifying clears its input, so the generator must not hand over the caller's mesh itself.
    EXPECT_EQ(Triangles(*mesh), 100) << "the source stays";
    // A list of qualities caps the number of levels at its own length, 3 here. A curve can be
    // sampled for any level, so the next call gets all 4.
    EXPECT_EQ(MeshLodGenerator::GenerateLOD(mesh, 5, quality).size(), 3u) << "levels without a quality";
    EXPECT_EQ(MeshLodGenerator::GenerateLOD(mesh, 4, Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f)).size(), 4u);
    EXPECT_TRUE(MeshLodGenerator::GenerateLOD(nullptr, 3, quality).empty());
}

/// A skinned part of `bones` bones, its vertices along x and bound to bone 0 with weight 1.
Ref<SkinnedMeshRenderer> SkinnedPart(const Ref<SceneObject>& parent, const std::string& name, int bones,
                                     const Ref<Material>& material, const Vector3& position)
{
    const Ref<SceneObject> part = SceneObject::Create(name);
    part->GetTransform().SetParent(&parent->GetTransform());
    // The part is placed before its bones are made, because each bind pose is computed from the
    // transforms as they stand in the loop.
    part->GetTransform().SetPosition(position);
    const Ref<SkinnedMeshRenderer> renderer = part->AddComponent<SkinnedMeshRenderer>();
    renderer->sharedMesh = Sheet(1, 1, name);
    renderer->SetSharedMaterial(material);
    for (int bone = 0; bone < bones; ++bone)
    {
        const Ref<SceneObject> joint = SceneObject::Create(fmt::format("{}Bone{}", name, bone));
        joint->GetTransform().SetParent(&part->GetTransform(), KeepPose::Local);
        // The bind pose takes a vertex from the part's space to the joint's. It must be added
        // together with the bone, since both lists are read by the same index.
        renderer->bones.push_back(&joint->GetTransform());
        renderer->rig.bindPoses.push_back(joint->GetTransform().WorldToLocal() *
                                          part->GetTransform().LocalToWorld());
    }
    BoneWeight weight;
    weight.weights = {1.0f, 0.0f, 0.0f, 0.0f};
    renderer->rig.boneWeights.assign(renderer->sharedMesh->Data().positions.size(), weight);
    return renderer;
}

TEST_F(MeshToolsTest, CombinedPartsShareOneSkinAndStayWhereTheyWere)
{
    const Ref<Material> material = Asset::Create<Material>();
    const Ref<SceneObject> hero = SceneObject::Create("Hero(Clone)");
    SkinnedPart(hero, "Body", 10, material, {0, 0, 0});
    SkinnedPart(hero, "Cape", 5, material, {2, 0, 0});
    // The sword has a plain renderer and no bones. Its own transform becomes a bone, which makes
    // 10 + 5 + 1 = 16.
    const Ref<SceneObject> sword = SceneObject::Create("Sword");
    sword->GetTransform().SetParent(&hero->GetTransform());
    sword->GetTransform().SetPosition({5, 1, 0});
    const Ref<MeshRenderer> blade = sword->AddComponent<MeshRenderer>();
    blade->mesh = Sheet(1, 1, "Blade");
    blade->SetSharedMaterial(material);

    const Ref<SkinnedMeshRenderer> combined = MeshCombiner::ConbineAndConvertGameObject(hero, false);
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->sharedMesh->Name(), "Hero");
    EXPECT_EQ(combined->bones.size(), 16u);
    EXPECT_EQ(combined->materials.size(), 1u);
    EXPECT_EQ(hero->GetComponentsInChildren<SkinnedMeshRenderer>().size(), 1u) << "the sources are gone";
    EXPECT_FALSE(sword->GetComponent<MeshRenderer>());
    const MeshData& data = combined->sharedMesh->Data();
    ASSERT_EQ(data.positions.size(), 12u);
    // Each sheet has 4 vertices, so vertex 4 is the cape's first and vertex 8 the sword's. Their
    // bone 0 is shifted by the bones before them, to 10 and 15.
    EXPECT_EQ(combined->rig.boneWeights[4].bones[0], 10) << "the cape's bones follow the body's";
    EXPECT_EQ(combined->rig.boneWeights[8].bones[0], 15);

    // Nothing has moved since combining, so baking must reproduce the stored positions; a wrong
    // bind pose or bone index would show up here.
    MeshData baked;
    combined->BakeMesh(baked);
    for (std::size_t vertex = 0; vertex < 12; ++vertex)
        EXPECT_LT(Length(baked.positions[vertex] - data.positions[vertex]), 1e-4f) << vertex;
    EXPECT_EQ(data.positions[8], Vector3(5, 1, 0)) << "the sword's corner, in the world";

    // Raising the sword by 3 should raise its vertices from y = 1 to y = 4 through bone 15, while
    // the cape's vertices follow other bones.
    sword->GetTransform().SetPosition({5, 4, 0});
    combined->BakeMesh(baked);
    EXPECT_LT(Length(baked.positions[8] - Vector3(5, 4, 0)), 1e-4f) << "bone 15 moves the sword";
    EXPECT_LT(Length(baked.positions[4] - data.positions[4]), 1e-4f) << "and nothing else";
}

TEST_F(MeshToolsTest, EachMaterialBecomesASubMeshAndNoSourceChangesNothing)
{
    const Ref<Material> cloth = Asset::Create<Material>();
    const Ref<Material> metal = Asset::Create<Material>();
    const Ref<SceneObject> knight = SceneObject::Create("Knight");
    const Ref<SkinnedMeshRenderer> body = SkinnedPart(knight, "Body", 2, cloth, {0, 0, 0});
    const Ref<SkinnedMeshRenderer> armour = SkinnedPart(knight, "Armour", 3, metal, {1, 0, 0});
    const Ref<SkinnedMeshRenderer> target = knight->AddComponent<SkinnedMeshRenderer>();
    const Ref<SkinnedMeshRenderer> bodies[] = {body, armour};
    // Submeshes and materials follow the order of the sources. The armour's bones come after the
    // body's 2, so its vertex 4 points at bone 2 of 5.
    MeshCombiner::Combine(target, bodies, {});
    ASSERT_EQ(target->sharedMesh->Data().subMeshes.size(), 2u);
    EXPECT_EQ(target->materials, (std::vector<Ref<Material>>{cloth, metal}));
    EXPECT_EQ(target->bones.size(), 5u);
    EXPECT_EQ(target->rig.boneWeights[4].bones[0], 2);

    const Ref<SceneObject> empty = SceneObject::Create("Empty");
    const Ref<SkinnedMeshRenderer> untouched = empty->AddComponent<SkinnedMeshRenderer>();
    MeshCombiner::Combine(untouched, {}, {});
    EXPECT_FALSE(untouched->sharedMesh);

    const Ref<SceneObject> mixed = SceneObject::Create("Mixed");
    const Ref<SkinnedMeshRenderer> kept = SkinnedPart(mixed, "Kept", 1, metal, {0, 0, 0});
    const Ref<SkinnedMeshRenderer> taken = SkinnedPart(mixed, "Taken", 1, cloth, {0, 0, 0});
    // Each part fails for one reason: `kept` has the wanted material but no bind pose for its
    // bone, `taken` has its bind pose but the wrong material. With no part left the target gets no
    // mesh, and the sources are not destroyed.
    kept->rig.bindPoses.clear();
    const Ref<SkinnedMeshRenderer> parts[] = {kept, taken};
    const Ref<SkinnedMeshRenderer> single = mixed->AddComponent<SkinnedMeshRenderer>();
    MeshCombiner::Combine(single, parts, {}, metal);
    EXPECT_TRUE(kept) << "too few bind poses: left alone";
    EXPECT_TRUE(taken) << "another material: left in place";
    EXPECT_FALSE(single->sharedMesh);
}

} // namespace
} // namespace Orvane::Tests
