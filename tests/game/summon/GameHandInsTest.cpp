/*
 * Checks that the hand-ins are in place at the start, that a second Install throws and changes
 * nothing, and that Uninstall clears the building archive.
 */
#include "game/root/groups/GameHandIns.h"

#include "game/data/BuildingSOConfig.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Orvane::Tests
{
namespace
{

TEST(GameHandInsTest, AreInstalledOnceWhenTheLibraryIsLoadedAndUndoneByUninstall)
{
    ASSERT_TRUE(GameHandIns::IsInstalled());
    EXPECT_NE(IBuildingArchive::Get(), nullptr);
    EXPECT_THROW(GameHandIns::Install(), std::logic_error);
    EXPECT_TRUE(GameHandIns::IsInstalled());

    GameHandIns::Uninstall();
    EXPECT_FALSE(GameHandIns::IsInstalled());
    EXPECT_EQ(IBuildingArchive::Get(), nullptr);

    // Leaves the process-wide state as the test found it, for tests that run later.
    GameHandIns::Install();
    EXPECT_TRUE(GameHandIns::IsInstalled());
    EXPECT_NE(IBuildingArchive::Get(), nullptr);
}

} // namespace
} // namespace Orvane::Tests
