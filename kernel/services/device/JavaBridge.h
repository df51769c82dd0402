#pragma once

#include "engine/base/Json.h"
#include "engine/scene/SceneObject.h"

namespace Orvane
{

/// Receives the JSON messages of the Java side's utility class, on a scene object named `mc_ObjectName`, and
/// raises each as `BridgeEvent::HandleData`. Failures are logged.
class JavaBridge final : public Engine::Component
{
public:
    static constexpr char mc_ObjectName[] = "JavaBridge";

    // Keys and values of the messages.
    static constexpr char DATA[] = "data";
    static constexpr char ACTION[] = "action";
    static constexpr char KEYBOARD[] = "KEYBOARD";
    static constexpr char SHOW[] = "show";
    static constexpr char HEIGHT[] = "height";

    /// Tells the Java side where to send its messages. Until `Exit` it is not told again, even after a
    /// failure.
    static void Initialize();
    static void Exit();

    /// An object with the key "error" is logged and not raised.
    void OnDataReceive(const std::string& data);
    void OnError(const Engine::Json& data);
    void OnData(const Engine::Json& data);

private:
    void OnDestroy() override { Exit(); }

    ORVANE_TYPE(JavaBridge, Engine::Component)
    ORVANE_METHODS(OnDataReceive)
};

} // namespace Orvane
