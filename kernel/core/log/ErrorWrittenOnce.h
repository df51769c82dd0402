#pragma once

#include <string_view>

namespace Orvane
{

/// As `LogManager::Error`, but the engine's console does not copy the message into the log a second time. For
/// the writers of errors that come in floods.
void ErrorWrittenOnce(std::string_view message, bool showStack);

} // namespace Orvane
