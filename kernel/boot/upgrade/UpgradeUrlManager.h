#pragma once

#include "engine/base/Action.h"

#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// The base URLs of the update server, in the order of the built-in text "ControlUrl", with the entry that
/// is in use. The control index moves on when a control file cannot be fetched, and every URL joined later
/// starts with the base URL it points at. Main thread only.
class UpgradeUrlManager
{
public:
    static constexpr char mc_Filename[] = "ControlUrl";

    static std::string GetConfigFilename() { return std::string(mc_Filename) + ".txt"; }

    /// Fills both lists from the text "ControlUrl", or from the configured URLs when there are any.
    static void Initialize();

    /// Base URLs that `Initialize` takes in place of the built-in text, as the deployment gives them (the
    /// command line of the app, for instance); an empty list returns to the text.
    static void Configure(const std::vector<std::string>& urls);
    /// Whether `Initialize` will find a base URL, among the configured ones or in the built-in text.
    static bool IsConfigured();
    static void Exit() {}

    /// The non-empty lines become both lists; empty content changes nothing. The indexes stay.
    static void FillControlUrl(std::string_view content);

    /// A non-empty list replaces the upgrade URLs.
    static void FillUpgradeUrl(const std::vector<std::string>& urls);

    /// The entry at the index, or the empty text when there is none.
    static std::string GetControlUrl();
    static std::string GetUpgradeUrl();

    /// Moves to the next entry; true when that wraps round to the first, so every entry has been tried.
    static bool ChangeControlIndex();
    static bool ChangeUpgradeIndex();

    /// An index outside the list becomes 0.
    static void SetControlIndex(int index);
    static void SetUpgradeIndex(int index);
    static int GetControlIndex();
    static int GetUpgradeIndex();
    static void ResetIndex();

    static void ForEachControlUrl(const Engine::Action<int, const std::string&>& func);
    static void ForEachUpgradeUrl(const Engine::Action<int, const std::string&>& func);
};

} // namespace Orvane
