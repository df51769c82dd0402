/*
 * Gives each living Mortal a slot that holds its ID, and sets the slot to 0 at death, so a token
 * compares two numbers and never touches the object.
 */
#include "engine/base/Lifetime.h"

#include "engine/base/Immortal.h"

#include <deque>
#include <mutex>
#include <vector>

namespace Orvane::Engine
{
namespace
{

/// Slots are reused but never freed, which is what lets a token outlive its owner.
struct SlotTable
{
    std::mutex mutex;
    // A deque grows without moving its elements, so the pointers in tokens stay valid.
    std::deque<std::atomic<std::uint64_t>> slots;
    std::vector<std::atomic<std::uint64_t>*> idle;
    std::uint64_t lastID = 0;
};

} // namespace

Mortal::Mortal()
{
    auto& table = Immortal<SlotTable>();
    const std::scoped_lock lock(table.mutex);
    if (table.idle.empty())
        table.idle.push_back(&table.slots.emplace_back());

    m_Life.m_Slot = table.idle.back();
    m_Life.m_ID = ++table.lastID;
    m_Life.m_Slot->store(m_Life.m_ID, std::memory_order_release);
    table.idle.pop_back();
}

Mortal::~Mortal()
{
    Die();
}

void Mortal::Die()
{
    // The destructor calls this again after an early death; without the test the slot would become
    // idle twice.
    if (!IsAlive())
        return;

    auto& table = Immortal<SlotTable>();
    const std::scoped_lock lock(table.mutex);
    m_Life.m_Slot->store(0, std::memory_order_release);
    table.idle.push_back(m_Life.m_Slot);
}

} // namespace Orvane::Engine
