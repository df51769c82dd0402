/*
 * Wraps the transform of a scene object so that it can be written and read by parts. The combined
 * writes go through the three single ones, and the partial reads all go through QueryTransform, so
 * the check for a missing transform sits in few places. The reference is taken in OnCreate and
 * dropped in OnDestroy, which also removes the linker from SyncObjManager.
 */
#include "game/sync/SyncObjLinker.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/sync/SyncObjManager.h"

namespace Orvane
{

using namespace Engine;

void SyncObjLinker::Unknown(Vector3& position, Quaternion& rotation, Vector3& scale)
{
    position = Vector3(0.0f);
    // The quaternion takes w first, so this is the identity. The scale is zero, not one, so a
    // caller that ignores the false result and applies these values would shrink its object to
    // nothing.
    rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    scale = Vector3(0.0f);
}

void SyncObjLinker::Destroy()
{
    // The qualifier is needed: a bare Destroy would name this member function instead of the
    // engine's.
    Engine::Destroy(Ref<SceneObject>(Owner()));
}

void SyncObjLinker::SyncPosition(const Vector3& position)
{
    if (m_Transform)
        m_Transform->SetPosition(position);
}

void SyncObjLinker::SyncRotation(const Quaternion& rotation)
{
    if (m_Transform)
        m_Transform->SetRotation(rotation);
}

void SyncObjLinker::SyncScale(const Vector3& scale)
{
    if (m_Transform)
        m_Transform->SetLocalScale(scale);
}

void SyncObjLinker::SyncPositionRotation(const Vector3& position, const Quaternion& rotation)
{
    SyncPosition(position);
    SyncRotation(rotation);
}

void SyncObjLinker::SyncPositionScale(const Vector3& position, const Vector3& scale)
{
    SyncPosition(position);
    SyncScale(scale);
}

void SyncObjLinker::SyncTransform(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    SyncPosition(position);
    SyncRotation(rotation);
    SyncScale(scale);
}

bool SyncObjLinker::QueryTransform(Vector3& position, Quaternion& rotation, Vector3& scale) const
{
    if (!m_Transform)
    {
        SyncObjLinker::Unknown(position, rotation, scale);
        return false;
    }
    position = m_Transform->Position();
    rotation = m_Transform->Rotation();
    scale = m_Transform->LocalScale();
    return true;
}

bool SyncObjLinker::QueryPosition(Vector3& position) const
{
    // Locals that only take the parts the caller did not ask for; the other partial reads do the
    // same.
    Quaternion rotation;
    Vector3 scale;
    return QueryTransform(position, rotation, scale);
}

bool SyncObjLinker::QueryRotation(Quaternion& rotation) const
{
    Vector3 position;
    Vector3 scale;
    return QueryTransform(position, rotation, scale);
}

bool SyncObjLinker::QueryScale(Vector3& scale) const
{
    Vector3 position;
    Quaternion rotation;
    return QueryTransform(position, rotation, scale);
}

bool SyncObjLinker::QueryPositionRotation(Vector3& position, Quaternion& rotation) const
{
    Vector3 scale;
    return QueryTransform(position, rotation, scale);
}

bool SyncObjLinker::QueryPositionScale(Vector3& position, Vector3& scale) const
{
    Quaternion rotation;
    return QueryTransform(position, rotation, scale);
}

void SyncObjLinker::OnCreate()
{
    m_Transform = GetTransform();
}

void SyncObjLinker::OnDestroy()
{
    m_Transform = nullptr;
    // Id 0 means the linker was never signed. Passing the linker itself keeps the entry of another
    // one that has since been registered under the same id.
    if (m_UniqueID != 0)
        SyncObjManager::Unregister(m_UniqueID, *this);
}

} // namespace Orvane
