#pragma once

#include "kernel/net/NetBytesBaseReceiver.h"

namespace Orvane
{

/// Hands each of the field's server messages to the manager of what it is about: the transforms of the
/// units that others move, health snapshots, bullet units, and the traps, items, buildings, minecarts and
/// wandering monsters that the server creates, changes and removes.
class FieldReceiver final : public NetBytesBaseReceiver
{
protected:
    void RegisterCallback() override;
};

} // namespace Orvane
