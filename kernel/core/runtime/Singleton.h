#pragma once

#include "kernel/core/runtime/ProcessWide.h"

#include <atomic>
#include <mutex>

namespace Orvane
{

/// Gives a plain class one instance in the process, made on first use from any thread and never destroyed.
///
///     class Shop : public Singleton<Shop>
///     {
///         friend Singleton<Shop>; // Only if the constructor is not public.
///         void InitInstance() override;
///     };
///
/// The constructor must not read `Instance`; `InitInstance` may.
template <class T>
class Singleton
{
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
    virtual ~Singleton() = default;

    static T& Instance()
    {
        Slot& slot = ProcessWide<Slot>();
        if (slot.isSetUp.load(std::memory_order_acquire))
            return *slot.instance;

        const std::lock_guard guard(slot.lock);
        if (!slot.instance)
        {
            slot.instance = new T();
            static_cast<Singleton*>(slot.instance)->InitInstance();
            slot.isSetUp.store(true, std::memory_order_release);
        }
        return *slot.instance;
    }

    /// `T::Instance().Perch()` brings the instance into being at a moment of the caller's choice.
    void Perch() const {}

protected:
    Singleton() = default;

    /// Runs once, right after construction. If it throws, the instance stays and it does not run again.
    virtual void InitInstance() {}

private:
    // The app keeps its instance to the end; a test gives the process back without one.
    friend struct ProcessReset;

    struct Slot
    {
        std::recursive_mutex lock;
        T* instance = nullptr;
        std::atomic<bool> isSetUp = false;
    };
};

} // namespace Orvane
