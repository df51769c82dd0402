#pragma once

namespace Orvane
{

/// One garrison slot of a building, as the archives' update operations take it.
struct GarrisonSlot
{
    int slotType = 0;
    int slotID = -1;
    int slotLevel = 0;
    int slotNumber = 0;

    /// Puts the slot into slot A, or slot B, of a record that holds both.
    void IntoSlotA(auto& record) const
    {
        record.slotAType = slotType;
        record.slotAID = slotID;
        record.slotALevel = slotLevel;
        record.slotANumber = slotNumber;
    }
    void IntoSlotB(auto& record) const
    {
        record.slotBType = slotType;
        record.slotBID = slotID;
        record.slotBLevel = slotLevel;
        record.slotBNumber = slotNumber;
    }
};

} // namespace Orvane
