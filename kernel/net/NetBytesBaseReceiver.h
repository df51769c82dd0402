#pragma once

#include "kernel/net/NetArguments.h"

#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace Orvane
{

/// Handles one whole net frame, header included, and answers whether it did.
using ResponseNetBytes = std::function<bool(const NetBytes&)>;

/// What the byte receive manager offers its frames to. Main thread only.
class INetBytesReceiver
{
public:
    virtual ~INetBytesReceiver() = default;

    virtual void Initialize() = 0;
    virtual void Exit() = 0;
    virtual bool TryResponse(const NetBytes& netBytes) = 0;
};

/// The base of every frame receiver: a subclass registers one handler for each message id it takes.
///
///     void RegisterCallback() override { AddByteCallback(11571, &HandleServerTime); }
///
/// A handler that throws is logged, at most a line a second for all of them, and the frame goes on to the
/// next receiver.
class NetBytesBaseReceiver : public INetBytesReceiver
{
public:
    void Initialize() override { RegisterCallback(); }
    void Exit() override { m_ByteFuncs.clear(); }

    /// False for a frame of 5 bytes or less, or one whose id has no handler here.
    bool TryResponse(const NetBytes& netBytes) override;

    /// The ids that have a handler here, in no particular order.
    std::vector<std::uint16_t> NetIDs() const;

protected:
    virtual void RegisterCallback() = 0;

    /// An id that has a handler already keeps it, and the second is logged.
    void AddByteCallback(std::uint16_t netID, ResponseNetBytes callback);

private:
    static void LogBytes(std::uint16_t netID, std::size_t length);

    /// Shared, so that a handler that ends its receiver still returns into itself.
    std::unordered_map<std::uint16_t, std::shared_ptr<const ResponseNetBytes>> m_ByteFuncs;
};

/// Takes heartbeat frames and does nothing with them.
class CommonNetBytesReceiver final : public NetBytesBaseReceiver
{
protected:
    void RegisterCallback() override;
};

} // namespace Orvane
