#pragma once

#include "kernel/net/NetBytesBaseReceiver.h"

namespace Orvane
{

/// Hands each of the field's server messages to the manager of what it is about: the player that the first
/// grant names, the transforms of the units that others move, health snapshots, bullet units, the hits, hit
/// hints and weapons of the other clients' players, the flags that the server gives to a team, and the traps,
/// items, buildings, minecarts and wandering monsters that the server creates, changes and removes.
class FieldReceiver final : public NetBytesBaseReceiver
{
protected:
    void RegisterCallback() override;
};

} // namespace Orvane
