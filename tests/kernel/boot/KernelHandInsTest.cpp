/*
 * Checks that the kernel's hand-ins are in place when the tests start, that a second install
 * throws, and that an uninstall empties the language slot until the next install fills it. The
 * slot is process-wide state, so the uninstalling test ends with an install.
 */
#include "kernel/boot/KernelHandIns.h"

#include "kernel/core/text/LanguageUtils.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Orvane::Tests
{
namespace
{

/// The language table's slot, read without changing it.
std::shared_ptr<LanguageUtils::Table> LanguageTable()
{
    // SetTable hands back the table it replaces, so reading means emptying the slot for a moment
    // and filling it again.
    std::shared_ptr<LanguageUtils::Table> table = LanguageUtils::SetTable(nullptr);
    LanguageUtils::SetTable(table);
    return table;
}

TEST(KernelHandInsTest, AreInstalledOnceWhenTheLibraryIsLoadedAndASecondInstallIsRefused)
{
    ASSERT_TRUE(KernelHandIns::IsInstalled());
    const std::shared_ptr<LanguageUtils::Table> installed = LanguageTable();
    ASSERT_NE(installed, nullptr);

    EXPECT_THROW(KernelHandIns::Install(), std::logic_error);
    EXPECT_TRUE(KernelHandIns::IsInstalled());
    EXPECT_EQ(LanguageTable(), installed) << "a refused install changes nothing";
}

TEST(KernelHandInsTest, UninstallEmptiesTheSlotsAndInstallFillsThemAgain)
{
    KernelHandIns::Uninstall();
    EXPECT_FALSE(KernelHandIns::IsInstalled());
    EXPECT_EQ(LanguageTable(), nullptr);
    EXPECT_EQ(LanguageUtils::GetContent("any"), "");

    KernelHandIns::Install();
    EXPECT_TRUE(KernelHandIns::IsInstalled());
    EXPECT_NE(LanguageTable(), nullptr);
}

} // namespace
} // namespace Orvane::Tests
