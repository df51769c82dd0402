#pragma once

#include "kernel/net/NetBytesBaseReceiver.h"

namespace Orvane
{

/// Turns the game server's store replies into tips, log lines and the pay events of the payment manager.
class NetworkMessager
{
public:
    NetworkMessager() = delete;

    static void Initialize();
    static void Exit();

    /// Takes the replies 20998, 20996, 20994 and 20992, which come in net frames with an error id.
    class Receiver final : public NetBytesBaseReceiver
    {
    protected:
        void RegisterCallback() override;
    };
};

} // namespace Orvane
