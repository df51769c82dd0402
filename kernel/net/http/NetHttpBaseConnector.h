#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/net/Http.h"
#include "kernel/net/NetBaseConnector.h"

#include <memory>

namespace Orvane
{

/// The base of the connectors that send each message as one HTTP POST and take the reply body as the answer.
/// There is no connection: they count as connected at all times, and `Connect` only sets the two base URLs,
/// the one of sends by message id and the one of sends by path. Main thread only.
class NetHttpBaseConnector : public NetBaseConnector
{
public:
    /// The header of the access token of `NetConnectorManager::SetSpecial`.
    static constexpr char mc_Cook[] = "Authorization";

    explicit NetHttpBaseConnector(int uniqueID);
    ~NetHttpBaseConnector() override;

    /// Fills the header sets with this moment's version, channel and device.
    void Initialize() override;

    /// Empties the header sets; replies that arrive later do nothing.
    void Exit() override;

    /// Two texts: the base URL of sends by message id, and that of sends by path.
    void Connect(const NetArguments& args) override;

    const std::string& UrlInt() const { return m_UrlInt; }
    const std::string& UrlStr() const { return m_UrlStr; }

protected:
    /// Gets a reply of status 200 with a body.
    virtual void HandleResponse(const Engine::HttpResponse& response) = 0;

    /// The beginnings of a subclass's log lines.
    struct LogWords
    {
        std::string_view kind;
        std::string_view intSend;
        std::string_view stringSend;
    };

    /// Posts `body`, addressed by argument 1 of `args`: an int message id after the first URL, or a path
    /// after the second.
    void Post(const NetArguments& args, std::string body, const LogWords& words);

private:
    void OnRequestFinished(const Engine::HttpResult& result);

    std::string m_UrlInt;
    std::string m_UrlStr;
    Engine::OrderedMap<std::string, std::string> m_IntHeaders;
    Engine::OrderedMap<std::string, std::string> m_StrHeaders;

    /// Cleared by `Exit` and by the destructor, so that a late reply finds nothing to call.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

/// Posts net frames, and hands each reply body whole, as one frame, to the byte receive queues.
class HttpBytesConnector final : public NetHttpBaseConnector
{
public:
    using NetHttpBaseConnector::NetHttpBaseConnector;

    /// A frame, then a message id or a path.
    void Send(const NetArguments& args) override;

    /// Delivers a frame as if it had been received.
    void SendToSelf(const NetArguments& args) override;

private:
    void HandleResponse(const Engine::HttpResponse& response) override;
};

/// Posts JSON texts, and hands each reply text to the JSON receive queue.
class HttpTextConnector final : public NetHttpBaseConnector
{
public:
    using NetHttpBaseConnector::NetHttpBaseConnector;

    /// A JSON text, then a message id or a path.
    void Send(const NetArguments& args) override;

    /// Not supported: logs an error.
    void SendToSelf(const NetArguments& args) override;

private:
    void HandleResponse(const Engine::HttpResponse& response) override;
};

} // namespace Orvane
