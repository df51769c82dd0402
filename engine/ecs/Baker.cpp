/*
 * Walks the scene's object trees depth first and lets one instance of each baker type visit the
 * components of each active object. Bakers reach back through `m_Conversion` for the object's
 * entity, which is made on first request. `m_Current` and `m_Usage` hold the state of one object
 * at a time, so its pose is written after its bakers have run and before its children overwrite
 * that state.
 */
#include "engine/ecs/Baker.h"

#include "engine/base/Console.h"
#include "engine/ecs/DeclaredTypes.h"
#include "engine/ecs/Transforms.h"
#include "engine/scene/Scene.h"

namespace Orvane::Engine
{

class SceneConversion
{
public:
    explicit SceneConversion(EntityManager& entities) : m_Entities(entities)
    {
        // The bakers keep a plain pointer to this conversion, so it must not move while they run.
        for (const Type* const type : CreatableSubclassesOf(TypeOf<BakerBase>()))
            m_Bakers.emplace_back(type->Create<BakerBase>())->m_Conversion = this;
    }

    EntityManager& Entities() const { return m_Entities; }
    const std::vector<Entity>& Made() const { return m_Made; }

    Entity CurrentEntity(TransformUsage usage)
    {
        if (!m_Current)
            m_Current = m_Made.emplace_back(m_Entities.Create());
        // Relies on the enumerators rising: Renderable, then Dynamic, then Renderable again leaves
        // Dynamic.
        m_Usage = std::max(m_Usage, usage);
        return m_Current;
    }

    /// `parent` is the entity of the nearest dynamic object above, if there is one.
    void ConvertTree(Ref<SceneObject> object, Entity parent)
    {
        if (m_Bakers.empty() || !object || !object->IsActiveInHierarchy())
            return;

        Bake(*object);
        // Bakers have run since the first check, and the object may be gone.
        if (!object)
            return;

        Place(object->GetTransform(), parent);
        // Taken before the recursion, which resets both members. Below an object that is not
        // dynamic, the older parent stays.
        if (m_Usage == TransformUsage::Dynamic)
            parent = m_Current;
        for (const Ref<Transform>& child : object->GetTransform().Children())
            ConvertTree(child ? &child->Owner() : nullptr, parent);
    }

private:
    void Bake(const SceneObject& object)
    {
        m_Current = {};
        m_Usage = TransformUsage::None;
        for (const Ref<Component>& component : object.GetComponents<Component>())
        {
            for (const auto& baker : m_Bakers)
            {
                if (component)
                    RunGuarded([&] { baker->Visit(*component); });
            }
        }
    }

    void Place(const Transform& transform, Entity parent) const
    {
        if (m_Usage == TransformUsage::None)
            return;

        Matrix4 matrix = transform.LocalToWorld();
        m_Entities.Add(m_Current, LocalToWorld{matrix});
        if (m_Usage != TransformUsage::Dynamic)
            return;

        // Both matrices are in world space: unrotated and unscaled, a parent at x = 10 and a child
        // at x = 12 give a local x of 2. Without a parent, the world matrix serves as the local
        // one.
        if (const auto* const parentMatrix = m_Entities.Find<LocalToWorld>(parent))
        {
            matrix = Inverse(parentMatrix->value) * matrix;
            m_Entities.Add(m_Current, Parent{parent});
        }
        m_Entities.Add(m_Current, LocalTransform::FromMatrix(matrix));
    }

    EntityManager& m_Entities;
    std::vector<std::unique_ptr<BakerBase>> m_Bakers;
    std::vector<Entity> m_Made;
    Entity m_Current;
    TransformUsage m_Usage = TransformUsage::None;
};

std::vector<Entity> BakerBase::Convert(const Scene& scene, EntityManager& entities)
{
    SceneConversion conversion(entities);
    for (const Ref<SceneObject>& root : scene.Roots())
        conversion.ConvertTree(root, {});
    return conversion.Made();
}

// Not for a baker's constructor, which runs before `m_Conversion` is set.
Entity BakerBase::GetEntity(TransformUsage usage) const
{
    return m_Conversion->CurrentEntity(usage);
}

EntityManager& BakerBase::Entities() const
{
    return m_Conversion->Entities();
}

} // namespace Orvane::Engine
