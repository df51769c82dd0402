#pragma once

#include "kernel/core/log/LogManager.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{

/// The fixture for kernel code: an empty home, an empty content folder, and what is logged in `m_Console`.
class KernelTest : public testing::Test
{
protected:
    ~KernelTest() override { LogManager::Release(); }

    TemporaryFolder m_Home;
    TemporaryFolder m_Content;
    ConsoleCapture m_Console;
};

} // namespace Orvane::Tests
