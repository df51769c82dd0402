#pragma once

namespace Orvane::Sample
{

/// How a loopback server ends a connection on which it cut an answer short.
enum class CutEnd
{
    Close, ///< With a FIN.
    Reset, ///< With a reset.
    Hold,  ///< Not at all: the connection stays open and silent until the client goes or the server stops.
};

} // namespace Orvane::Sample
