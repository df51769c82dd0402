/*
 * Ties the game to a utility class on the Java side: calls go out through `CallUtility`, and JSON
 * text comes back into `OnDataReceive`. `Initialize` sends the scene object's name and the
 * receiving method, which the answers depend on. An incoming object then goes to the log or out as
 * an event. The `initialized` flag is shared by all instances, and destroying one runs `Exit`.
 */
#include "kernel/services/device/JavaBridge.h"

#include "engine/device/Java.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/SwitchDataSOConfig.h"
#include "kernel/events/EventDispatcher.h"

#include <nlohmann/json.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr char UtilityClass[] = "com.corvistane.plugin.MobileUtils";
constexpr int Indentation = 2;

constinit bool initialized = false;
bool debug = false;

void CallUtility(std::string_view method, JavaArguments arguments = {})
{
    // A failed Java call ends here in the log, so neither `Initialize` nor `Exit` can tell its
    // caller that it failed.
    try
    {
        JavaSide::Current().CallStatic(UtilityClass, method, std::move(arguments));
    }
    catch (const std::exception& error)
    {
        LogManager::Error(error.what());
    }
}

} // namespace

void JavaBridge::Initialize()
{
    if (std::exchange(initialized, true))
        return;

    // Only a table that is loaded already answers in time for the settings.
    DataSOManager::AsyncGet<SwitchDataSOConfig>([](const SwitchDataSOConfig& switches) {
        // Without a common row `debug` keeps its earlier value, false at first.
        if (const SwitchDataSOData* common = switches.Common())
            debug = common->bridgeDebug;
    });
    const Json settings = {{"object", mc_ObjectName}, {"receiver", "OnDataReceive"}, {"debug", debug}};
    CallUtility("Initialize", {settings.dump()});
}

void JavaBridge::Exit()
{
    if (std::exchange(initialized, false))
        CallUtility("Destroy");
}

void JavaBridge::OnDataReceive(const std::string& data)
{
    if (data.empty())
        return;
    try
    {
        // The try block also covers the handlers below, so a `std::exception` leaving an event
        // listener is logged here too.
        const Json message = ParseJson(data);
        if (!message.is_object())
            throw JsonError("expected an object");
        if (message.contains("error"))
            OnError(message);
        else
            OnData(message);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("Bridge receive data exception: {0}", error.what());
    }
}

void JavaBridge::OnError(const Json& data)
{
    LogManager::Error(data.dump(Indentation));
}

void JavaBridge::OnData(const Json& data)
{
    // The level is checked first so that the message is not turned into text for a log nobody
    // sees.
    if (LogManager::IsShown(LogManager::LogLevel::DEBUG))
        LogManager::Debug("Bridge receive json: " + data.dump(Indentation));
    EventDispatcher::TriggerEvent(Events::BridgeEvent::HandleData, data);
}

} // namespace Orvane
