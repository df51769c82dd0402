#pragma once

#include <vector>

namespace Orvane::Tests
{

/// `record` with a different number in each of its eight garrison slot fields: slot A's kind 1 and slot B's
/// kind 2, then 3 to 8 for the ids, levels and numbers of A and B, so that a value that reaches the wrong
/// field shows.
template <class Record>
Record WithSampleSlots(Record record)
{
    record.slotAType = static_cast<decltype(record.slotAType)>(1);
    record.slotBType = static_cast<decltype(record.slotBType)>(2);
    record.slotAID = 3;
    record.slotBID = 4;
    record.slotALevel = 5;
    record.slotBLevel = 6;
    record.slotANumber = 7;
    record.slotBNumber = 8;
    return record;
}

/// The eight slot fields of a record in the order of `WithSampleSlots`.
template <class Record>
std::vector<int> SlotsOf(const Record& record)
{
    return {static_cast<int>(record.slotAType),   static_cast<int>(record.slotBType),
            static_cast<int>(record.slotAID),     static_cast<int>(record.slotBID),
            static_cast<int>(record.slotALevel),  static_cast<int>(record.slotBLevel),
            static_cast<int>(record.slotANumber), static_cast<int>(record.slotBNumber)};
}

} // namespace Orvane::Tests
