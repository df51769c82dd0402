#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/physics/Cloth.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace Orvane
{

/// Bone transforms by name, the first of a name in hierarchy order.
using BoneTable = Engine::OrderedMap<std::string, Engine::Ref<Engine::Transform>>;

/// Makes the parts of a dressed character share one skeleton: the head part's skeleton moves under the
/// character root, every skinned renderer and cloth collider of the parts is pointed at its bones by name,
/// and the parts' own copies of the skeleton are destroyed.
class CharacterBoneAssistor
{
public:
    void Rebuild(Engine::Ref<Engine::SceneObject> root);

    Engine::Ref<Engine::Transform> BoneRootNode() const { return m_BoneRootNode; }

private:
    void Combine();

    Engine::Ref<Engine::SceneObject> m_Root;
    Engine::Ref<Engine::Transform> m_BoneRootNode;
    std::vector<Engine::Ref<Engine::Transform>> m_Children;
};

/// The cloth operations of dressed characters.
class ClothUtils
{
public:
    ClothUtils() = delete;

    using Cloths = std::vector<Engine::Ref<Engine::Cloth>>;

    static void EnableCloths(const Cloths* cloths);
    static void DisableCloths(const Cloths* cloths);
    static bool ExistCloth(Engine::Ref<Engine::Transform> node);
    static void FindCloths(Engine::Ref<Engine::Transform> parent, Cloths* cloths);
    /// Points the cloth colliders of the children at the colliders of the shared bones of the same names.
    static void CombineCollisionBones(const BoneTable* bones,
                                      const std::vector<Engine::Ref<Engine::Transform>>* children);
};

} // namespace Orvane
