/*
 * Checks that body parts are bound to one shared skeleton, that a baked mesh reflects blend shapes
 * and bones, and that face shaping weights survive a save and a load. Each test builds its own
 * small hierarchy, with Node as a shortcut for bare transforms. The first test passes through the
 * assistor and needs a frame before its outcome is complete, while the other two read their
 * results straight after the calls.
 */
#include "engine/physics/Cloth.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "kernel/media/avatar/CharacterBoneAssistor.h"
#include "kernel/media/avatar/CharacterModifier.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Engine::Cloth;
using Engine::ClothCollider;
using Engine::SkinnedMeshRenderer;
using testing::ElementsAre;

class SkeletonTest : public KernelTest
{
protected:
    static Ref<Transform> Node(const std::string& name, Ref<Transform> parent)
    {
        return &SceneObject::Create(name, parent)->GetTransform();
    }

    // Writes each bone as "name@parent", because the shared skeleton and a part's own copy use the
    // same bone names and a name alone would not tell them apart. The parent is read without a
    // check, so a listed bone must have one.
    static std::vector<std::string> Names(const std::vector<Ref<Transform>>& bones)
    {
        std::vector<std::string> names;
        names.reserve(bones.size());
        for (const Ref<Transform>& bone : bones)
            names.push_back(bone ? bone->Owner().Name() + "@" + bone->Parent()->Owner().Name() : "none");
        return names;
    }
};

TEST_F(SkeletonTest, PartsShareTheHeadsSkeletonAndMissingBonesKeepTheirPlace)
{
    const Ref<SceneObject> root = SceneObject::Create("Character");
    const Ref<Transform> head = Node("Head", &root->GetTransform());
    const Ref<Transform> skeleton = Node("CC_Base_BoneRoot", head);
    // The shared skeleton has A with C below it and no B. The part's copy further down has A, B
    // and C side by side, so bones must be matched by name and not by their path.
    const Ref<Transform> sharedA = Node("A", skeleton);
    Node("C", sharedA);
    sharedA->Owner().AddComponent<ClothCollider>();

    const Ref<Transform> upper = Node("Upper", &root->GetTransform());
    const Ref<Transform> copy = Node("RL_BoneRoot", upper);
    const Ref<Transform> ownA = Node("A", copy);
    const Ref<Transform> ownB = Node("B", copy);
    const Ref<Transform> ownC = Node("C", copy);
    const Ref<ClothCollider> ownCollider = ownA->Owner().AddComponent<ClothCollider>();
    const Ref<SceneObject> body = SceneObject::Create("Body", upper);
    const Ref<SkinnedMeshRenderer> renderer = body->AddComponent<SkinnedMeshRenderer>();
    renderer->sharedMesh = Engine::Asset::Create<Engine::Mesh>();
    renderer->bones = {ownA, ownB, ownC};
    renderer->rootBone = ownA;
    const Ref<Cloth> cloth = body->AddComponent<Cloth>();
    // The empty second entry makes the rebuild meet a missing collider in the list.
    cloth->colliders = std::vector<Ref<ClothCollider>>{ownCollider, nullptr};

    CharacterBoneAssistor assistor;
    assistor.Rebuild(root);
    // The part's own skeleton is destroyed and the cloth built by the end of this frame; the
    // checks on both rely on it.
    StepFrames();

    EXPECT_EQ(skeleton->Parent(), &root->GetTransform());
    // B has no counterpart, so its slot is filled with the skeleton's root. It must not be
    // dropped: vertex weights refer to bones by index, and C would move from 2 to 1.
    EXPECT_THAT(Names(renderer->bones),
                ElementsAre("A@CC_Base_BoneRoot", "CC_Base_BoneRoot@Character", "C@A"));
    EXPECT_EQ(renderer->rootBone, sharedA);
    EXPECT_FALSE(copy);
    // The collider is exchanged for the one on the shared A, since the part's own goes away with
    // its skeleton.
    EXPECT_EQ(cloth->colliders->front(), sharedA->Owner().GetComponent<ClothCollider>());
    EXPECT_EQ(cloth->Builds(), 1);
    EXPECT_TRUE(cloth->IsEnabled());

    assistor.Rebuild(nullptr);
    EXPECT_EQ(m_Console.Count("CharacterBoneAssistor rebuild gameObject is null!"), 1);
}

TEST_F(SkeletonTest, ABakedMeshFollowsItsShapesAndBones)
{
    const Ref<SceneObject> object = SceneObject::Create("Skin");
    const Ref<Transform> bone = Node("Bone", nullptr);
    bone->SetLocalPosition({0.0f, 1.0f, 0.0f});
    const Ref<SkinnedMeshRenderer> renderer = object->AddComponent<SkinnedMeshRenderer>();
    Engine::MeshData data;
    data.positions = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    renderer->sharedMesh = Engine::Asset::Create<Engine::Mesh>(data);
    renderer->rig.blendShapes.push_back(
        {.name = "Lift", .deltaPositions = {{0.0f, 0.1f, 0.0f}, {0.0f, 0.1f, 0.0f}}});
    // Weight 100 applies the whole offset, so both vertices rise by 0.1 even without bones.
    renderer->SetBlendShapeWeight(0, 100.0f);

    Engine::MeshData baked;
    renderer->BakeMesh(baked);
    EXPECT_THAT(baked.positions, ElementsAre(Vector3(0.0f, 0.1f, 0.0f), Vector3(1.0f, 0.1f, 0.0f)));

    // The first vertex follows the bone; the second hangs on a bone that is missing and stays.
    renderer->bones = {bone, nullptr};
    // With identity bind poses a bone's transform acts on the vertices directly: vertex 0 goes
    // from 0 to 0.1 by the shape and to 1.1 by the bone at height 1.
    renderer->rig.bindPoses = {Matrix4(1.0f), Matrix4(1.0f)};
    // Each vertex puts its whole weight on its first bone; the remaining three indices have weight
    // 0 and do not count.
    renderer->rig.boneWeights = {{.bones = {0, 0, 0, 0}, .weights = {1.0f, 0.0f, 0.0f, 0.0f}},
                                 {.bones = {1, 0, 0, 0}, .weights = {1.0f, 0.0f, 0.0f, 0.0f}}};
    renderer->BakeMesh(baked);
    EXPECT_NEAR(baked.positions[0].y, 1.1f, 1e-6f);
    EXPECT_NEAR(baked.positions[1].y, 0.1f, 1e-6f);
    // An index past the single shape reads as 0.
    EXPECT_EQ(renderer->GetBlendShapeWeight(5), 0.0f);
}

TEST_F(SkeletonTest, FaceShapingWeightsAreSavedFromTheHeadAndLoadedBack)
{
    const Ref<SceneObject> head = SceneObject::Create("Head");
    const Ref<SceneObject> face = SceneObject::Create("Face", &head->GetTransform());
    // The face is inactive, so saving and loading must also find renderers on objects that are
    // switched off.
    face->SetActive(false);
    const Ref<SkinnedMeshRenderer> renderer = face->AddComponent<SkinnedMeshRenderer>();
    renderer->sharedMesh = Engine::Asset::Create<Engine::Mesh>();
    renderer->rig.blendShapes = {{.name = "Shaping_Nose"}, {.name = "Blink"}, {.name = "Shaping_Chin"}};
    // Fractions are cut off on saving, not rounded: 37.8 becomes 37 and 12.2 becomes 12. Blink is
    // left out because its name lacks the Shaping_ prefix.
    renderer->SetBlendShapeWeight(0, 37.8f);
    renderer->SetBlendShapeWeight(1, 50.0f);
    renderer->SetBlendShapeWeight(2, 12.2f);

    CharacterModifyBlendShape shapes;
    // This entry is gone after Save, which replaces the earlier data instead of adding to it.
    shapes.ModifyData(9, 1.0f);
    shapes.Save(head);
    EXPECT_THAT(shapes.Data(), ElementsAre(testing::Pair(0, 37.0f), testing::Pair(2, 12.0f)));

    shapes.ModifyData(2, 80.0f);
    // The mesh has no shape 7, so loading has to pass over this entry without disturbing the
    // others.
    shapes.ModifyData(7, 90.0f);
    shapes.Load(head);
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 37.0f);
    // Blink was never saved, so loading leaves its weight as it was.
    EXPECT_EQ(renderer->GetBlendShapeWeight(1), 50.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(2), 80.0f);
    // Saving from no object keeps the data: the entries 0, 2 and 7 are still there.
    shapes.Save(nullptr);
    EXPECT_EQ(shapes.Data().size(), 3u);
}

} // namespace
} // namespace Orvane::Tests
