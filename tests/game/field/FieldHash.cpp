/*
 * Reduces the units of a world to one 64-bit FNV-1a hash. Of() copies the matching units out of
 * the world, sorts them by id and feeds them to a Hasher word by word, while Combine() chains the
 * hashes of frames with the same byte step.
 */
#include "tests/game/field/FieldHash.h"

#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/combat/HealthComponent.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fmt/format.h>
#include <vector>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

constexpr std::uint64_t mc_Basis = 14695981039346656037ull;
constexpr std::uint64_t mc_Prime = 1099511628211ull;
constexpr std::uint32_t mc_QuietNaN = 0x7FC00000u;

// A copy of the hashed components, so that sorting never touches the world.
struct Unit
{
    std::uint32_t uniqueID;
    LocalTransform local;
    HealthComponent health;
};

class Hasher
{
public:
    explicit Hasher(std::string& fault) : m_Fault(fault) {}

    // Takes the bytes from the lowest up by shifting, so the result does not depend on the
    // machine's byte order.
    void Word(std::uint32_t word)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_Value = (m_Value ^ (word >> shift & 0xFFu)) * mc_Prime;
    }

    void Float(float value, std::uint32_t uniqueID, const char* what)
    {
        if (std::isnan(value))
        {
            // Only the first NaN is named, since later ones often follow from it.
            if (m_Fault.empty())
                m_Fault = fmt::format("unit {} has a NaN in its {}", uniqueID, what);
            return Word(mc_QuietNaN);
        }
        Word(std::bit_cast<std::uint32_t>(value));
    }

    std::uint64_t Value() const { return m_Value; }

private:
    std::uint64_t m_Value = mc_Basis;
    // Refers to the caller's string, which must outlive the hasher.
    std::string& m_Fault;
};

} // namespace

FieldHash FieldHash::Of(EntityManager& entities)
{
    std::vector<Unit> units;
    EntityQuery(entities, QueryDescription{.all = {ComponentType::Of<UniqueIDComponent>(),
                                                   ComponentType::Of<LocalTransform>(),
                                                   ComponentType::Of<HealthComponent>()}})
        .ForEach(
            [&](const UniqueIDComponent& id, const LocalTransform& local, const HealthComponent& health) {
                units.push_back({id.identify, local, health});
            });
    // The query's order follows storage and not identity, so without the sort equal fields could
    // hash differently.
    std::sort(units.begin(), units.end(),
              [](const Unit& a, const Unit& b) { return a.uniqueID < b.uniqueID; });

    FieldHash hash;
    Hasher hasher(hash.fault);
    for (const Unit& unit : units)
    {
        // With the id included, two units that swap states change the hash.
        hasher.Word(unit.uniqueID);
        for (int axis = 0; axis < 3; ++axis)
            hasher.Float(unit.local.position[axis], unit.uniqueID, "position");
        for (const float part :
             {unit.local.rotation.x, unit.local.rotation.y, unit.local.rotation.z, unit.local.rotation.w})
            hasher.Float(part, unit.uniqueID, "rotation");
        hasher.Word(static_cast<std::uint32_t>(unit.health.current));
        hasher.Word(static_cast<std::uint32_t>(unit.health.limit));
    }
    hash.value = hasher.Value();
    return hash;
}

// The order of the frames matters: each byte is mixed into everything before it.
std::uint64_t FieldHash::Combine(std::uint64_t hash, std::uint64_t frame)
{
    for (int shift = 0; shift < 64; shift += 8)
        hash = (hash ^ (frame >> shift & 0xFFu)) * mc_Prime;
    return hash;
}

} // namespace Orvane::Tests
