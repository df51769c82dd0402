// Linked into every test program: moves the default home into a temporary folder, so that a test which logs
// or saves without a fixture never touches the user's own.

#include "tests/support/TemporaryFolder.h"

#include <cstdlib>

namespace Orvane::Tests
{
namespace
{

struct PrivateHome
{
    PrivateHome() { setenv("XDG_DATA_HOME", folder.Path().c_str(), 1); }

    TemporaryFolder folder;
};

[[gnu::init_priority(101)]] const PrivateHome privateHome;

} // namespace

/// The linker is told to keep this symbol, and with it the file.
extern "C" void OrvanePrivateHome() {}

} // namespace Orvane::Tests
