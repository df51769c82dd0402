#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace Orvane::Engine
{

/// Tells whether a `Mortal` still lives. Trivially copyable, and safe to test at any time on any thread.
class LifeToken
{
public:
    LifeToken() = default;

    bool IsAlive() const { return m_Slot && m_Slot->load(std::memory_order_acquire) == m_ID; }

    /// Unique for the life of the process; 0 for the token of nothing.
    std::uint64_t ID() const { return m_ID; }

private:
    friend class Mortal;

    std::atomic<std::uint64_t>* m_Slot = nullptr;
    std::uint64_t m_ID = 0;
};

/// Something whose death its handles and delegates can see, also after its memory is gone.
class Mortal
{
public:
    Mortal(const Mortal&) = delete;
    Mortal& operator=(const Mortal&) = delete;
    virtual ~Mortal();

    const LifeToken& Life() const { return m_Life; }
    bool IsAlive() const { return m_Life.IsAlive(); }

protected:
    Mortal();

    /// Kills every token ahead of the destructor.
    void Die();

private:
    LifeToken m_Life;
};

/// The token of `object` if it is a `Mortal`, even one seen through an interface; else the token of nothing.
template <class T>
LifeToken LifeOf(const T* object)
{
    const Mortal* mortal = nullptr;
    if constexpr (std::is_base_of_v<Mortal, T>)
        mortal = object;
    else if constexpr (std::is_polymorphic_v<T>)
        mortal = dynamic_cast<const Mortal*>(object);
    return mortal ? mortal->Life() : LifeToken{};
}

} // namespace Orvane::Engine
