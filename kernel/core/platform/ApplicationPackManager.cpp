/*
 * Keeps the platform's current pack and passes the app's requests on to it. `Initialize` chooses
 * and stores the pack, and the other requests reach it through `Forward`, which drops them while
 * there is none. The activity sits in the same shared state but is set separately, by the Android
 * pack's constructor.
 */
#include "kernel/core/platform/ApplicationPackManager.h"

#include "engine/base/Device.h"
#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/platform/ApplicationPack.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct PackState
{
    std::shared_ptr<ApplicationPackBase> pack;
    std::optional<JavaHandle> activity;
};

std::shared_ptr<ApplicationPackBase> CreatePack()
{
    if (Device::IsPhone())
        return std::make_shared<AndroidPack>();
    return std::make_shared<OtherPack>();
}

template <class Operation, class... Args>
void Forward(Operation operation, const Args&... args)
{
    // Copying the shared pointer keeps the pack alive for the whole call, even if the call leads
    // to another `Initialize` that replaces it.
    if (const auto pack = Immortal<PackState>().pack)
        LogManager::Guard([&] { std::invoke(operation, pack, args...); });
}

} // namespace

void ApplicationPackManager::Initialize(Ref<SceneObject> go)
{
    LogManager::Guard([&] {
        // Stored before forwarding, because `Forward` reads the pack from the state. If creation
        // throws, the former pack stays and is not initialized again.
        Immortal<PackState>().pack = CreatePack();
        Forward(&ApplicationPackBase::Initialize, go->Name());
    });
}

void ApplicationPackManager::Exit()
{
    Forward(&ApplicationPackBase::Exit);
}

void ApplicationPackManager::HideLogo()
{
    Forward(&ApplicationPackBase::HideLogo);
}

void ApplicationPackManager::InitSDK()
{
    Forward(&ApplicationPackBase::InitSDK);
}

void ApplicationPackManager::RestartApplication(float delaySecond)
{
    Forward(&ApplicationPackBase::RestartApplication, delaySecond);
}

void ApplicationPackManager::CallFunction(const std::string& funcName, const JavaArguments& args)
{
    if (!funcName.empty())
        Forward(&ApplicationPackBase::CallFunction, funcName, args);
}

void ApplicationPackManager::InstallApplicationPack(const std::string& packPath)
{
    if (!packPath.empty())
        Forward(&ApplicationPackBase::InstallApplicationPack, packPath);
}

std::optional<JavaHandle> ApplicationPackManager::CurrentActivity()
{
    return Immortal<PackState>().activity;
}

// An empty value clears the activity here only; an existing `AndroidPack` goes on using its own
// handle.
void ApplicationPackManager::SetCurrentActivity(std::optional<JavaHandle> activity)
{
    Immortal<PackState>().activity = std::move(activity);
}

} // namespace Orvane
