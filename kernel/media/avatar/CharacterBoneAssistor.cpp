/*
 * Joins the separately built parts of a character onto a single skeleton. A rebuild first moves
 * the head part's skeleton to the character root, or takes one that is already there, and then
 * lists its bones by name. Skinned renderers and cloth colliders are redirected through that
 * table, and only then are the parts' own skeleton copies destroyed, since the redirection reads
 * names from the old bones. Bones are matched by name alone, so the parts must name their bones
 * alike.
 */
#include "kernel/media/avatar/CharacterBoneAssistor.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/pools/ListPool.h"
#include "kernel/data/tables/AvatarTypes.h"
#include "kernel/media/avatar/CharacterModifier.h"

namespace Orvane
{
using namespace Engine;

namespace
{

// Looks at direct children only and returns null when none has the name.
Ref<Transform> ChildNamed(const Transform& parent, std::string_view name)
{
    for (const Ref<Transform>& child : parent.Children())
    {
        if (child->Owner().Name() == name)
            return child;
    }
    return nullptr;
}

// The high skeleton wins when both are present; the low one is the fallback.
Ref<Transform> SkeletonRootUnder(const Transform& parent)
{
    const Ref<Transform> high = ChildNamed(parent, CharacterModifyUtils::BoneRootHigh);
    return high ? high : ChildNamed(parent, CharacterModifyUtils::BoneRootLow);
}

void AddBones(const Ref<Transform>& node, BoneTable& table)
{
    // A node is entered before its children, and an existing name is not overwritten, so of two
    // bones with one name the one met first in depth-first order stays.
    table.try_emplace(node->Owner().Name(), node);
    for (const Ref<Transform>& child : node->Children())
        AddBones(child, table);
}

} // namespace

void CharacterBoneAssistor::Rebuild(Ref<SceneObject> root)
{
    if (!root)
        return LogManager::Error("CharacterBoneAssistor rebuild gameObject is null!");
    m_Root = root;
    m_Children.clear();
    m_BoneRootNode = nullptr;
    if (const Ref<Transform> head = ChildNamed(root->GetTransform(), EnumName(CharacterPartType::Head)))
    {
        m_BoneRootNode = SkeletonRootUnder(*head);
        // The skeleton has to leave the head before the parts are combined, because the last step
        // there destroys the skeleton it finds directly under each part. World pose is kept so
        // that the bones do not jump.
        if (m_BoneRootNode)
            m_BoneRootNode->SetParent(&root->GetTransform(), KeepPose::World);
    }
    // Read after the move, so the list includes the moved skeleton itself, and renderers or cloths
    // attached to its bones are handled as well.
    m_Children = root->GetTransform().Children();
    // Covers a character without a head part and one whose skeleton was already moved to the root
    // by an earlier rebuild.
    if (!m_BoneRootNode)
        m_BoneRootNode = SkeletonRootUnder(root->GetTransform());
    if (m_BoneRootNode)
        Combine();
}

void CharacterBoneAssistor::Combine()
{
    BoneTable bones;
    AddBones(m_BoneRootNode, bones);

    const auto renderers = ListPool<Ref<SkinnedMeshRenderer>>::Borrow();
    for (const Ref<Transform>& child : m_Children)
    {
        for (const Ref<SkinnedMeshRenderer>& renderer :
             child->Owner().GetComponentsInChildren<SkinnedMeshRenderer>(Inactive::Include))
            renderers->push_back(renderer);
    }
    LogManager::Debug(
        fmt::format("Find renderersCount={}, boneDictCount={}", renderers->size(), bones.size()));

    for (const Ref<SkinnedMeshRenderer>& renderer : *renderers)
    {
        if (!renderer || !renderer->sharedMesh)
            continue;
        // The list keeps its length and order, since the mesh's bone indices and bind poses refer to it: a
        // bone that the shared skeleton lacks gives its place to the skeleton's root.
        std::vector<Ref<Transform>> shared;
        for (const Ref<Transform>& bone : renderer->bones)
        {
            const auto found = bone ? bones.find(bone->Owner().Name()) : bones.end();
            // A mesh with bones A, B and C on a skeleton that lacks B gets A, the skeleton root
            // and C, so index 2 still means C. A null entry is filled with the root too.
            shared.push_back(found != bones.end() ? found->second : m_BoneRootNode);
        }
        const std::string rootName = renderer->rootBone ? renderer->rootBone->Owner().Name() : std::string();
        Ref<Transform> rootBone;
        if (renderer->rootBone)
        {
            // The new root bone is sought among this mesh's remapped bones, not in the whole
            // table; without a match there it becomes null.
            const auto match = std::ranges::find_if(
                shared, [&](const Ref<Transform>& bone) { return bone && bone->Owner().Name() == rootName; });
            rootBone = match != shared.end() ? *match : nullptr;
        }
        renderer->bones = std::move(shared);
        renderer->rootBone = rootBone;
    }

    // Must run before the copies are destroyed, as the colliders still sit on the old bones and
    // are matched by those bones' names.
    ClothUtils::CombineCollisionBones(&bones, &m_Children);

    for (const Ref<Transform>& child : m_Children)
    {
        if (!child)
            continue;
        const Ref<Transform> copy = SkeletonRootUnder(*child);
        if (!copy)
            continue;
        // Detached first, so that the part no longer contains the copy, whenever the destruction
        // itself takes place.
        copy->SetParent(nullptr, KeepPose::World);
        LogManager::Debug(
            fmt::format("Destroy child bone node: {0}.{1}", child->Owner().Name(), copy->Owner().Name()));
        Destroy(&copy->Owner());
    }
    ListPool<Ref<SkinnedMeshRenderer>>::Revert(renderers);
}

void ClothUtils::EnableCloths(const Cloths* cloths)
{
    if (!cloths)
        return;
    for (const Ref<Cloth>& cloth : *cloths)
    {
        if (cloth)
            cloth->SetEnabled(true);
    }
}

void ClothUtils::DisableCloths(const Cloths* cloths)
{
    if (!cloths)
        return;
    for (const Ref<Cloth>& cloth : *cloths)
    {
        if (cloth)
            cloth->SetEnabled(false);
    }
}

bool ClothUtils::ExistCloth(Ref<Transform> node)
{
    return node && !node->Owner().GetComponentsInChildren<Cloth>(Inactive::Include).empty();
}

void ClothUtils::FindCloths(Ref<Transform> parent, Cloths* cloths)
{
    if (!parent || !cloths)
        return;
    // Appends without clearing, which lets the caller gather the cloths of several parts in one
    // list.
    for (const Ref<Cloth>& cloth : parent->Owner().GetComponentsInChildren<Cloth>(Inactive::Include))
        cloths->push_back(cloth);
}

void ClothUtils::CombineCollisionBones(const BoneTable* bones, const std::vector<Ref<Transform>>* children)
{
    if (!bones || bones->empty() || !children || children->empty())
        return;
    const auto cloths = ListPool<Ref<Cloth>>::Borrow();
    for (const Ref<Transform>& child : *children)
        FindCloths(child, cloths.get());
    LogManager::Debug(fmt::format("Find cloths count={}", cloths->size()));
    if (!cloths->empty())
    {
        // The cloths are off while their colliders are exchanged. Afterwards the whole list is
        // switched on, including cloths that were off before.
        DisableCloths(cloths.get());
        for (const Ref<Cloth>& cloth : *cloths)
        {
            if (!cloth)
                continue;
            auto& colliders = cloth->colliders;
            if (!colliders || colliders->empty())
                continue;
            // Taken by reference, because the entry in the cloth's own list is replaced. A
            // collider whose name is not in the table stays as it is.
            for (Ref<ClothCollider>& collider : *colliders)
            {
                if (!collider)
                    continue;
                const auto bone = bones->find(collider->Owner().Name());
                if (bone != bones->end())
                    collider = bone->second->Owner().GetComponent<ClothCollider>();
            }
            // Building comes after the exchange, so that a cloth built here starts with the shared
            // skeleton's colliders.
            if (!cloth->IsBuilt())
            {
                cloth->Initialize();
                cloth->BuildAndRun();
            }
        }
        EnableCloths(cloths.get());
    }
    ListPool<Ref<Cloth>>::Revert(cloths);
}

} // namespace Orvane
