#pragma once

#include "kernel/net/proto/KernelMsg.pb.h"

namespace Orvane
{

/// Who runs each minecart. The server names, for every minecart, the player whose client runs it: on that
/// client the minecart's state machine drives it and its transforms go to the server, and every other client
/// follows those transforms. A minecart that the server creates again under a unique id that stands already
/// is handed to the player it names now, where it is. Main thread only.
class FieldMinecarts
{
public:
    FieldMinecarts() = delete;

    /// Makes the message's new minecarts and hands over those that stand.
    static void Take(const msg::CreateMinecarts_S2C& message);

    /// The connection is lost: the client runs no minecart until a server names it their runner again, and
    /// follows each one where it stands meanwhile.
    static void LetGo();
    /// Takes every minecart off the field at once, those that this client runs too.
    static void Clear();
};

} // namespace Orvane
