#pragma once

namespace Orvane
{

/// Carries a building's two garrison slots, the kind, configuration id, level and number of units of each,
/// from one record to another. Each value takes the type of the field that it goes into.
template <class To, class From>
void CopyGarrisonSlots(const From& from, To& to)
{
    to.slotAType = static_cast<decltype(to.slotAType)>(from.slotAType);
    to.slotBType = static_cast<decltype(to.slotBType)>(from.slotBType);
    to.slotAID = static_cast<decltype(to.slotAID)>(from.slotAID);
    to.slotBID = static_cast<decltype(to.slotBID)>(from.slotBID);
    to.slotALevel = static_cast<decltype(to.slotALevel)>(from.slotALevel);
    to.slotBLevel = static_cast<decltype(to.slotBLevel)>(from.slotBLevel);
    to.slotANumber = static_cast<decltype(to.slotANumber)>(from.slotANumber);
    to.slotBNumber = static_cast<decltype(to.slotBNumber)>(from.slotBNumber);
}

} // namespace Orvane
