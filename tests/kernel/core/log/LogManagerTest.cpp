#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using LogManagerTest = KernelTest;

TEST_F(LogManagerTest, FormatsItsArguments)
{
    LogManager::FormatWarning("{1} {0} {2} {3}", 1.5f, std::string("a"), true, "b");
    LogManager::FormatError(fmt::runtime(std::string("{0}!")), 7);
    EXPECT_THAT(m_Console.Lines(), testing::ElementsAre("a 1.5 True b", "7!"));
    EXPECT_EQ(LogManager::GetStackInfo(LogFormat<>("").caller),
              "LogManagerTest_FormatsItsArguments_Test.TestBody(): ");
}

} // namespace Orvane::Tests
