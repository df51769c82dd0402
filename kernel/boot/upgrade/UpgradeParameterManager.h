#pragma once

#include "engine/base/Action.h"

#include <string>

namespace Orvane
{

/// Fetches the system parameter file once per content update. It never holds the update up: its failures
/// are debug lines and there is no retry. Main thread only.
class UpgradeParameterManager
{
public:
    using FillParameterFinished = Engine::Action<>;

    static constexpr char mc_ParameterFilename[] = "SystemParameterUrl";

    static std::string GetParameterFilename() { return std::string(mc_ParameterFilename) + ".txt"; }

    static void Initialize() { DownloadParameterFile(); }
    static void Exit() {}

    /// Called after every attempt, whatever its outcome. The game-logic module registers it.
    static void RegisterFillFinishedCallback(FillParameterFinished callback);

    /// The base URL in use followed by the path for the mode in force; empty when either is missing.
    static std::string GetParameterUpgradeUrl();

    static void DownloadParameterFile();
    static void FillSystemParameters(const std::string& content);
};

} // namespace Orvane
