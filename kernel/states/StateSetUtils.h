#pragma once

#include "kernel/core/runtime/TypeUtils.h"
#include "kernel/states/IntStateMachine.h"
#include "kernel/states/TypeStateMachine.h"

namespace Orvane
{

/// Fills a factory with one new object of every declared class below its state base that is not abstract,
/// in the order of discovery. A class that cannot be made without arguments logs an error and is skipped; an
/// exception from a constructor ends the call.
///
///     StateSetUtils::RegisterIntStates<SceneStateBase>();
class StateSetUtils
{
public:
    StateSetUtils() = delete;

    /// Each under its own `ID`.
    template <std::derived_from<IntStateBase> S>
    static void RegisterIntStates()
    {
        for (const Engine::Type* type : TypeUtils::FindSubtypes<S>())
        {
            if (std::shared_ptr<S> state = type->Create<S>())
                IntStateFactory<S>::Instance().Register(std::move(state));
            else
                ReportInvalid("int", *type);
        }
    }

    /// Each under its own class.
    template <std::derived_from<TypeStateBase> S>
    static void RegisterTypeStates()
    {
        for (const Engine::Type* type : TypeUtils::FindSubtypes<S>())
        {
            if (std::shared_ptr<S> state = type->Create<S>())
                TypeStateFactory<S>::Instance().Register(type, std::move(state));
            else
                ReportInvalid("type", *type);
        }
    }

private:
    static void ReportInvalid(std::string_view kind, const Engine::Type& type);
};

} // namespace Orvane
