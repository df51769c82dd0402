#pragma once

#include "engine/content/Resources.h"
#include "engine/scene/Asset.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/ProcessWide.h"

namespace Orvane
{

/// Gives a data-asset class one instance: the built-in resource that is named after the class. For the main
/// thread. The class declares its fields with `ORVANE_TYPE(T, SingletonSO<T>, ...)`.
template <class T>
class SingletonSO : public Engine::Asset
{
public:
    /// Without such a resource it is an empty asset. A destroyed instance is replaced.
    static Engine::Ref<T> Instance()
    {
        Engine::Ref<T>& instance = ProcessWide<Slot>().instance;
        if (!instance)
        {
            instance = LoadOrCreate();
            static_cast<SingletonSO&>(*instance).InitInstance();
        }
        return instance;
    }

    /// `T::Instance()->Perch()` brings the instance into being at a moment of the caller's choice.
    void Perch() const {}

protected:
    /// Runs once for each instance, when it has been loaded or made.
    virtual void InitInstance() {}

private:
    struct Slot
    {
        Engine::Ref<T> instance;
    };

    static Engine::Ref<T> LoadOrCreate()
    {
        const std::string& name = Engine::TypeOf<T>().name;
        if (const Engine::Ref<T> stored =
                Engine::Resources::Load<T>(std::string(SystemConfig::RESOURCES_SO_FOLDER) + name))
            return stored;
        LogManager::FormatDebug(
            "[SingletonSO] Instance '{0}' can't find the asset file, create instance in the memory.", name);
        return Engine::Asset::Create<T>();
    }

    ORVANE_TYPE(SingletonSO, Engine::Asset)
};

} // namespace Orvane
