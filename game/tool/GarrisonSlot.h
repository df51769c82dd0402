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
};

} // namespace Orvane
