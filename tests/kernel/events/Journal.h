#pragma once

#include "engine/base/Action.h"
#include "tests/support/KernelTest.h"

#include <fmt/format.h>

namespace Orvane::Tests
{

/// A kernel test that notes what is called, in order.
class JournalTest : public KernelTest
{
public:
    /// Notes "name" or "name 1 2".
    template <class... Args>
    static void Note(std::string name, const Args&... args)
    {
        ((name += fmt::format(" {}", args)), ...);
        ms_Calls.push_back(std::move(name));
    }

protected:
    ~JournalTest() override { ms_Calls.clear(); }

    /// A listener that notes its calls.
    template <class... Args>
    static Engine::Action<Args...> Noting(const std::string& name)
    {
        return [name](Args... args) { Note(name, args...); };
    }

    /// The calls since the last look, as "a 1, b 1".
    static std::string Calls() { return fmt::format("{}", fmt::join(std::exchange(ms_Calls, {}), ", ")); }

private:
    inline static std::vector<std::string> ms_Calls;
};

} // namespace Orvane::Tests
