/*
 * Checks how an asset-backed singleton gets its instance: from the stored asset if there is one,
 * otherwise from a new object in memory. Set-up adds 100 to the speed, so the final number tells
 * both the source and the number of set-ups.
 */
#include "kernel/core/runtime/SingletonSO.h"

#include "tests/support/KernelTest.h"
#include "tests/support/TestContent.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using SingletonSOTest = KernelTest;

struct Tuning : SingletonSO<Tuning>
{
    void InitInstance() override { speed += 100; }

    int speed = 1;

    ORVANE_TYPE(Tuning, SingletonSO<Tuning>, speed)
};

TEST_F(SingletonSOTest, StoredAssetIsSetUpOnce)
{
    TestContent()
        .AddResource("DataAsset/Tuning.asset", R"({"$type": "Tuning", "speed": 7})")
        .Install(m_Content.Path());
    // The first access loads 7 and sets it up to 107. A second set-up on the next access would
    // show as 207.
    Tuning::Instance()->Perch();
    EXPECT_EQ(Tuning::Instance()->speed, 107);
}

TEST_F(SingletonSOTest, MissingAssetIsMadeInMemoryAndAgainAfterItIsDestroyed)
{
    // Instance() already makes one object here, just to destroy it. The next access makes another
    // from the default 1, giving 101, and each creation logs the missing file.
    DestroyNow(Tuning::Instance());
    EXPECT_EQ(Tuning::Instance()->speed, 101);
    EXPECT_EQ(m_Console.Count("[SingletonSO] Instance 'Tuning' can't find the asset file"), 2);
}

} // namespace
} // namespace Orvane::Tests
