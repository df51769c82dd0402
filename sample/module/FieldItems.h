#pragma once

namespace msg
{
class CreateItems_S2C;
}

namespace Orvane
{

/// The items that the server lays out on the field. The server holds one batch at a time, and each batch that
/// it sends replaces the one before: what of that batch still lies on the field is taken off it, and what
/// still waits to be made (in the creator's queue or on the item clock) is not made, so that an item that no
/// one picked up does not stay for the rest of the match. Main thread only.
class FieldItems
{
public:
    FieldItems() = delete;

    /// Takes the items still lying on the field off it and withdraws those still waiting to be made, offers
    /// the batch's items to the knapsack and creates them.
    static void Replace(const msg::CreateItems_S2C& batch);
    /// Takes the items still lying on the field off it and withdraws those still waiting to be made.
    static void Clear();
};

} // namespace Orvane
