/*
 * Draws ids from one file-wide generator and keeps the latest beside it, so that a refresh can
 * tell an id already passed from one that must move both forward.
 */
#include "game/buildings/BuildingIDGenerator.h"

#include "kernel/core/ids/IDGenerator.h"

namespace Orvane
{

namespace
{

UIntIDGenerator g_IDGenerator;
std::uint32_t g_CurrentID = 0;

} // namespace

std::uint32_t BuildingIDGenerator::GenerateID()
{
    const std::uint32_t id = g_IDGenerator.GenerateID();
    // The highest id is still handed out; only the draw after it starts over.
    if (id >= ms_MaxID)
        g_IDGenerator.Reset();
    g_CurrentID = id;
    return id;
}

std::optional<std::vector<std::uint32_t>> BuildingIDGenerator::GenerateID(int count)
{
    if (count < 1)
        return std::nullopt;
    std::vector<std::uint32_t> ids(static_cast<std::size_t>(count));
    for (std::uint32_t& id : ids)
        id = GenerateID();
    return ids;
}

std::uint32_t BuildingIDGenerator::CurrentID()
{
    return g_CurrentID;
}

void BuildingIDGenerator::Reset()
{
    g_IDGenerator.Reset();
    g_CurrentID = 0;
}

void BuildingIDGenerator::Refresh(std::uint32_t uniqueID)
{
    if (uniqueID <= g_CurrentID)
        return;
    g_CurrentID = uniqueID;
    g_IDGenerator.SetNext(uniqueID);
}

} // namespace Orvane
