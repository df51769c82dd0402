/*
 * Carries out the app's requests to the platform around it, with one class for each kind of
 * platform. The base class merely logs, and a pack overrides just the requests that it handles, so
 * the rest end in those log lines. On Android each request becomes a call on the Java activity
 * through `CallActivity`, while the Windows pack opens the given file itself.
 */
#include "kernel/core/platform/ApplicationPack.h"

#include "engine/base/Text.h"
#include "engine/scene/MainLoop.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/platform/ApplicationPackManager.h"
#include "kernel/core/platform/SystemProcessUtils.h"

namespace Orvane
{

using namespace Engine;

void ApplicationPackBase::Initialize(const std::string& goName)
{
    LogManager::FormatInfo("ApplicationPackBase initialize: {0}", goName);
}

void ApplicationPackBase::Exit()
{
    LogManager::Info("ApplicationPackBase exit");
}

void ApplicationPackBase::HideLogo()
{
    LogManager::Info("ApplicationPackBase hide logo");
}

void ApplicationPackBase::InitSDK()
{
    LogManager::Info("ApplicationPackBase init sdk");
}

void ApplicationPackBase::CallFunction(const std::string& funcName, const JavaArguments&)
{
    LogManager::FormatInfo("ApplicationPackBase call function: {0}", funcName);
}

void ApplicationPackBase::InstallApplicationPack(const std::string& packPath)
{
    LogManager::FormatInfo("ApplicationPackBase install application pack: {0}", packPath);
}

void ApplicationPackBase::RestartApplication(float delaySecond)
{
    LogManager::FormatInfo("ApplicationPackBase restart application: {0}", delaySecond);
}

// The activity is looked up once and kept for the pack's lifetime. This happens outside the catch
// of `CallActivity`, so a failing lookup leaves the constructor as an exception and no pack is
// made.
AndroidPack::AndroidPack() : m_Activity(JavaSide::Current().CurrentActivity())
{
    ApplicationPackManager::SetCurrentActivity(m_Activity);
}

void AndroidPack::Initialize(const std::string& goName)
{
    CallActivity("Initialize", {goName, "NativeCallback"});
}

void AndroidPack::Exit()
{
    CallActivity("Exit");
}

void AndroidPack::HideLogo()
{
    CallActivity("HideLogo");
}

void AndroidPack::InitSDK()
{
    CallActivity("InitSDK");
}

void AndroidPack::CallFunction(const std::string& funcName, const JavaArguments& args)
{
    LogManager::FormatInfo("AndroidPack call function: {0}", funcName);
    // The name is used unchanged as the Java method's name, so it must match one there.
    CallActivity(funcName, args);
}

void AndroidPack::InstallApplicationPack(const std::string& packPath)
{
    LogManager::FormatInfo("AndroidPack install application pack: {0}", packPath);
    CallActivity("InstallApplicationPack", {packPath});
}

void AndroidPack::RestartApplication(float delaySecond)
{
    LogManager::FormatInfo("AndroidPack restart application: {0}", delaySecond);
    // The delay is passed on to the Java method; nothing waits here.
    CallActivity("RestartApplication", {delaySecond});
}

// Takes the arguments by value so that they can be moved into the call. Callers get no sign of a
// failure beyond the log, since the exception ends here and nothing is returned.
void AndroidPack::CallActivity(std::string_view method, JavaArguments arguments) const
{
    try
    {
        JavaSide::Current().Call(m_Activity, method, std::move(arguments));
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("AndroidPack exception: {0}", error.what());
    }
}

void WindowsPack::InstallApplicationPack(const std::string& packPath)
{
    LogManager::FormatInfo("WindowsPack install application pack: {0}", packPath);
    try
    {
        // The ending is compared without regard to case, so "PACK.ZIP" is opened as a file too.
        if (EndsWithIgnoreCase(packPath, ".zip"))
            SystemProcessUtils::OpenExternalFile(packPath);
        else
            SystemProcessUtils::OpenExternalApp(packPath);
        // Reached only if the opening did not throw, so the app keeps running after a failed
        // launch.
        MainLoop::RequestQuit();
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("WindowsPack exception: {0}", error.what());
    }
}

void WebGLPack::InstallApplicationPack(const std::string&)
{
    LogManager::Error("Not supported under WebGL!");
}

} // namespace Orvane
