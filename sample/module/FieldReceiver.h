#pragma once

#include "kernel/net/NetBytesBaseReceiver.h"

namespace Orvane
{

/// Hands the field's server messages to the play field: the transforms of the units that others move, and
/// the health snapshots.
class FieldReceiver final : public NetBytesBaseReceiver
{
protected:
    void RegisterCallback() override;
};

} // namespace Orvane
