#pragma once

#include "engine/base/OrderedMap.h"
#include "kernel/net/NetArguments.h"
#include "kernel/net/NetBytesBaseReceiver.h"
#include "kernel/net/json/NetReceiveData.h"

#include <functional>

namespace Orvane
{

/// Handles a JSON text message; true when it has taken it.
using ResponseNetReceiveData = std::function<bool(const NetReceiveData&)>;

/// A receiver of the JSON receive manager.
class INetDataReceiver
{
public:
    virtual ~INetDataReceiver() = default;

    virtual void Initialize() = 0;
    virtual void Exit() = 0;
    virtual bool TryResponse(const NetReceiveData& netData) = 0;
    virtual bool TryResponse(const NetBytes& netBytes) = 0;
};

/// Maps message ids to callbacks, which `RegisterCallback` installs. A callback that throws is logged and
/// counts as not taking the message.
class NetDataBaseReceiver : public INetDataReceiver
{
public:
    void Initialize() override { RegisterCallback(); }
    void Exit() override;
    bool TryResponse(const NetReceiveData& netData) override;

    /// The id is the first 4 bytes, little-endian.
    bool TryResponse(const NetBytes& netBytes) override;

    /// The first name of an id is kept; a repeated id is logged and ignored.
    void AddJsonCallback(const std::string& name, int netID, ResponseNetReceiveData callback);
    void AddByteCallback(const std::string& name, int netID, ResponseNetBytes callback);

    std::string GetNetProtocolName(int netID) const;

protected:
    virtual void RegisterCallback() = 0;

private:
    Engine::OrderedMap<int, std::string> m_Names;
    Engine::OrderedMap<int, ResponseNetReceiveData> m_JsonFuncs;
    Engine::OrderedMap<int, ResponseNetBytes> m_ByteFuncs;
};

/// Swallows heartbeats.
class CommonNetDataReceiver final : public NetDataBaseReceiver
{
protected:
    void RegisterCallback() override;
};

} // namespace Orvane
