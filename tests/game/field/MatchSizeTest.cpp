#include "bench/SampleMatch.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/buildings/BuildingComponents.h"
#include "tests/support/ConsoleCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

namespace Orvane::Tests
{
namespace
{

using Bench::MatchSize;

TEST(MatchSizeTest, ASizeThatFitsIsMadeAndAnyOtherIsRefusedWithNothingMade)
{
    // Fewer units than a frame's slice of snapshots, with one of everything else the field holds.
    const MatchSize small{
        .units = 4, .turrets = 4, .traps = 1, .flags = 1, .monsters = 1, .minecarts = 1, .fish = 1};
    MatchSize tooManyTurrets = MatchSize::Full();
    ++tooManyTurrets.turrets;
    const struct
    {
        MatchSize size;
        Bench::MatchFields fields;
        bool fits;
    } cases[] = {
        {small, Bench::MatchFields::Sample(), true},
        {{.units = 1}, Bench::MatchFields::Sample(), true},
        {small, Bench::MatchFields::Apart(2), true},
        {{.units = 0, .turrets = 4}, Bench::MatchFields::Sample(), false},
        {{.units = -4}, Bench::MatchFields::Sample(), false},
        {{.units = 4, .fish = -1}, Bench::MatchFields::Sample(), false},
        {tooManyTurrets, Bench::MatchFields::Sample(), false},
        {MatchSize::Tenth(), Bench::MatchFields::Apart(11), false},
    };
    for (const auto& [size, fields, fits] : cases)
    {
        SCOPED_TRACE(fmt::format("{} units, {} turrets, {} fish on {} fields", size.units, size.turrets,
                                 size.fish, fields.count));
        EXPECT_EQ(size.Fits(fields.count), fits);
        const ConsoleCapture console;
        Bench::Match match(size, Bench::MatchServer::Scripted, fields);
        EXPECT_EQ(match.Ready(), fits);
        const std::size_t units = Bench::CountOf(Engine::ComponentType::Of<UniqueIDComponent>());
        const std::size_t turrets = Bench::CountOf(Engine::ComponentType::Of<BuildingComponent>());
        if (fits)
        {
            EXPECT_GE(units, static_cast<std::size_t>(size.units * fields.count));
            EXPECT_EQ(turrets, static_cast<std::size_t>(size.turrets * fields.count));
            // What the field loads as it opens is there, as it is in the app: its fall notice.
            EXPECT_THAT(console.Errors(),
                        testing::Each(testing::Not(testing::AnyOf(testing::HasSubstr("FallNotice"),
                                                                  testing::HasSubstr("fall notice")))));
        }
        else
        {
            EXPECT_EQ(units, 0u);
            EXPECT_EQ(turrets, 0u);
            // A refused match plays no frame.
            match.Frame();
            EXPECT_EQ(Bench::CountOf(Engine::ComponentType::Of<BuildingComponent>()), 0u);
        }
    }
}

} // namespace
} // namespace Orvane::Tests
