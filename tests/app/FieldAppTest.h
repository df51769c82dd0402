#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/CameraComponents.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "tests/app/ScriptedAppTest.h"

#include <cstdint>
#include <string>

namespace Orvane::Tests
{

/// The app with the sample's field, which a script connects to a server that the test runs itself.
class FieldAppTest : public ScriptedAppTest
{
protected:
    /// The field is open once its camera follows a unit.
    static bool FieldIsOpen()
    {
        return EntityWorldManager::Initialized() &&
               EntityWorldManager::GetEntityManager().SingletonEntity<CameraFollowComponent>() !=
                   Engine::Entity{};
    }

    /// Local mode connects nothing by itself: once the field has opened and made its connector from the
    /// sample's table, the script connects it to the server on `port`.
    void ThenConnect(int port)
    {
        ThenWaitFor(
            [] {
                int uniqueID = 0;
                NetConnectType type{};
                return FieldIsOpen() &&
                       NetConnectorManager::FindElement(msg::ID_SyncTransforms_C2S, uniqueID, type);
            },
            0);
        Then([port] {
            NetConnectorManager::Connect(NetworkConnectors::SOCKET_ID,
                                         {std::string("127.0.0.1"), port, false, false});
            return true;
        });
    }
};

/// Makes `transform` name `uniqueID` upright at `position`, at a scale of one.
inline void PutTransform(msg::NetTransform& transform, std::uint32_t uniqueID,
                         const Engine::Vector3& position)
{
    transform.set_uniqueid(uniqueID);
    transform.mutable_position()->set_x(position.x);
    transform.mutable_position()->set_y(position.y);
    transform.mutable_position()->set_z(position.z);
    transform.mutable_rotation()->set_w(1.0f);
    transform.set_scale(1.0f);
}

} // namespace Orvane::Tests
