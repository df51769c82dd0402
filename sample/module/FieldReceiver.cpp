#include "sample/module/FieldReceiver.h"

#include "game/combat/HealthManager.h"
#include "game/sync/EntityTransformManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"

namespace Orvane
{

using namespace Engine;

namespace
{

Quaternion RotationOf(const msg::NetQuaternion& rotation)
{
    const Quaternion received(rotation.w(), rotation.x(), rotation.y(), rotation.z());
    // A rotation left out of the message is all zeros, which turns nothing.
    return received == Quaternion(0.0f, 0.0f, 0.0f, 0.0f) ? Quaternion(1.0f, 0.0f, 0.0f, 0.0f) : received;
}

bool SyncTransforms(const NetBytes& bytes)
{
    std::uint16_t netID = 0;
    const std::optional<msg::SyncTransforms_S2C> message =
        NetDataWrapper::Decode<msg::SyncTransforms_S2C>(*bytes, netID);
    if (!message)
        return false;
    for (const msg::NetTransform& transform : message->transforms())
    {
        const msg::NetVector3& position = transform.position();
        EntityTransformManager::SyncTransform(transform.uniqueid(),
                                              Vector3(position.x(), position.y(), position.z()),
                                              RotationOf(transform.rotation()), transform.scale());
    }
    return true;
}

bool SyncHealths(const NetBytes& bytes)
{
    std::uint16_t netID = 0;
    const std::optional<msg::SyncHealths_S2C> message =
        NetDataWrapper::Decode<msg::SyncHealths_S2C>(*bytes, netID);
    if (!message)
        return false;
    HealthManager::SyncHealths(&*message);
    return true;
}

} // namespace

void FieldReceiver::RegisterCallback()
{
    AddByteCallback(msg::ID_SyncTransforms_S2C, &SyncTransforms);
    AddByteCallback(msg::ID_SyncHealths_S2C, &SyncHealths);
}

} // namespace Orvane
