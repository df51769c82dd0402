#pragma once

#include <concepts>

namespace Orvane::Engine
{

/// What a library does when it is loaded: declared at namespace scope, it runs `load` while the library's
/// statics are initialised, so before `main` for the libraries that a program links, and before the module's
/// entry for the module. It is the one way in which loading a library has an effect, and
/// `scripts/check-load-effects` refuses any other namespace-scope initialiser that calls something:
///
///     const AtLoad scheduled{[] { MainLoop::On(Phase::Input).Add(&UpdateInput); }};
///
/// A library installs its hand-ins from one of these on its top floor, with `unload` to empty the slots again
/// when the library is unloaded; a folder registers what it adds (importers, phases, runs, mailboxes,
/// records) from its own files, through this or through a registration class that is built on it (`GroupRun`,
/// `SharedEntityPart`, ...). The order of two declarations in different files of one library is not defined,
/// so a registration only fills a table that is read later, and a table is made on first use.
class AtLoad
{
public:
    using Unload = void (*)();

    template <std::invocable Load>
    explicit AtLoad(const Load& load, Unload unload = nullptr) : m_Unload(unload)
    {
        load();
    }

    ~AtLoad()
    {
        if (m_Unload != nullptr)
            m_Unload();
    }

    AtLoad(const AtLoad&) = delete;
    AtLoad& operator=(const AtLoad&) = delete;

private:
    Unload m_Unload;
};

} // namespace Orvane::Engine
