#include "kernel/net/http/NetHttpBaseConnector.h"

#include "engine/base/Device.h"
#include "engine/base/Excerpt.h"
#include "kernel/core/config/ChannelConfig.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/json/NetDataReceiveManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr char mc_ContentType[] = "Content-Type";
constexpr char mc_OsVersion[] = "10";
constexpr char mc_DeviceModel[] = "Android";

} // namespace

NetHttpBaseConnector::NetHttpBaseConnector(int uniqueID) : NetBaseConnector(uniqueID) {}

NetHttpBaseConnector::~NetHttpBaseConnector()
{
    *m_Alive = false;
}

void NetHttpBaseConnector::Initialize()
{
    *m_Alive = true;
    const std::string version = ClientConfig::Version();
    const std::string channel = ChannelConfig::GetCurrentChannel();
    const std::string device = Engine::Device::DeviceId();

    m_IntHeaders.clear();
    m_IntHeaders.insert_or_assign(mc_ContentType, "application/octet-stream");
    m_IntHeaders.insert_or_assign("Appversion", version);
    m_IntHeaders.insert_or_assign("Channel", channel);
    m_IntHeaders.insert_or_assign("Deviceid", device);

    m_StrHeaders.clear();
    m_StrHeaders.insert_or_assign("Osversion", mc_OsVersion);
    m_StrHeaders.insert_or_assign("Appversion", version);
    m_StrHeaders.insert_or_assign("Channel", channel);
    m_StrHeaders.insert_or_assign("Deviceid", device);
    m_StrHeaders.insert_or_assign("Apppackage", Engine::Device::ApplicationIdentifier());
    m_StrHeaders.insert_or_assign("Devicemodel", mc_DeviceModel);
}

void NetHttpBaseConnector::Exit()
{
    *m_Alive = false;
    m_IntHeaders.clear();
    m_StrHeaders.clear();
}

void NetHttpBaseConnector::Connect(const NetArguments& args)
{
    if (args.size() < 2)
        return LogManager::Error("NetHttp the number of connect parameters need to two or more!");
    if (const auto* url = NetArgumentAt<std::string>(args, 0))
        m_UrlInt = *url;
    if (const auto* url = NetArgumentAt<std::string>(args, 1))
        m_UrlStr = *url;
    TriggerConnectedEvent();
    LogManager::FormatInfo("NetHttp Connect: UrlInt( {0} ), UrlStr( {1} )", m_UrlInt, m_UrlStr);
}

void NetHttpBaseConnector::Post(const NetArguments& args, std::string body, const LogWords& words)
{
    Engine::HttpRequest request{.method = Engine::HttpMethod::Post, .body = std::move(body)};
    const OrderedMap<std::string, std::string>* headers = nullptr;
    if (const int* netID = NetArgumentAt<int>(args, 1))
    {
        request.url = m_UrlInt.empty() ? std::string() : m_UrlInt + std::to_string(*netID);
        headers = &m_IntHeaders;
        LogManager::Debug(std::string(words.intSend) + request.url);
    }
    else if (const auto* path = NetArgumentAt<std::string>(args, 1))
    {
        request.url = m_UrlStr.empty() ? std::string() : m_UrlStr + *path;
        headers = &m_StrHeaders;
        LogManager::Debug(std::string(words.stringSend) + request.url);
    }
    else
    {
        return LogManager::Error(std::string(words.kind) + " send needs a message id or a path!");
    }
    if (request.url.empty())
        return LogManager::Error(std::string(words.kind) + " send before connect: no base url!");

    for (const auto& [name, value] : *headers)
        request.headers.push_back({name, value});
    if (NetConnectorManager::ExistSpecial())
        request.headers.push_back({mc_Cook, NetConnectorManager::GetSpecial()});

    Engine::Http::Send(std::move(request), [this, alive = m_Alive](const Engine::HttpResult& result) {
        if (*alive)
            OnRequestFinished(result);
    });
}

void NetHttpBaseConnector::OnRequestFinished(const Engine::HttpResult& result)
{
    if (!result.response)
    {
        LogManager::FormatError("NetHttp send( {0} ) failure: no response: {1}", Excerpt(result.url),
                                Excerpt(result.error));
        TriggerConnectErrorEvent("");
        return;
    }
    const Engine::HttpResponse& response = *result.response;
    if (response.status == 200)
    {
        if (!response.body.empty())
            HandleResponse(response);
        return;
    }
    LogManager::FormatError("NetHttp send( {0} ) failure: code( {1} ), data( {2} bytes: {3} )",
                            Excerpt(result.url), response.status, response.body.size(),
                            Excerpt(response.body));
    TriggerConnectErrorEvent(response.body);
}

void HttpBytesConnector::Send(const NetArguments& args)
{
    if (args.size() < 2)
        return LogManager::Error("NetHttpBytes the number of send parameters need to two or more!");
    const NetBytes* frame = NetArgumentAt<NetBytes>(args, 0);
    if (!frame || !*frame)
        return LogManager::Error("NetHttpBytes send needs a frame as its first parameter!");
    Post(args, std::string((*frame)->begin(), (*frame)->end()),
         {"NetHttpBytes", "NetHttpBytes int send: ", "NetHttpBytes string send: "});
}

void HttpBytesConnector::SendToSelf(const NetArguments& args)
{
    if (args.empty())
        return LogManager::Error("The number of http send to self parameters need to one or more!");
    const NetBytes* frame = NetArgumentAt<NetBytes>(args, 0);
    if (!frame || !*frame)
        return LogManager::Error("NetHttpBytes send to self needs a frame as its first parameter!");
    NetBytesReceiveManager::AddNetBytes(m_ID, *frame);
}

void HttpBytesConnector::HandleResponse(const Engine::HttpResponse& response)
{
    NetBytesReceiveManager::AddNetBytes(m_ID, MakeNetBytes({response.body.begin(), response.body.end()}));
}

void HttpTextConnector::Send(const NetArguments& args)
{
    if (args.size() < 2)
        return LogManager::Error("NetHttp the number of send parameters need to two or more!");
    const auto* json = NetArgumentAt<std::string>(args, 0);
    if (!json)
        return LogManager::Error("NetHttp send needs a JSON text as its first parameter!");
    Post(args, *json, {"NetHttp", "NetHttp int send: ", "NetHttp string send: "});
}

void HttpTextConnector::SendToSelf(const NetArguments&)
{
    LogManager::Error("Http send text to self is not supported for the time being!");
}

void HttpTextConnector::HandleResponse(const Engine::HttpResponse& response)
{
    try
    {
        NetDataReceiveManager::AddNetData(response.body);
    }
    catch (const std::exception& error)
    {
        LogManager::Except(error, fmt::format("NetHttp response is no JSON message: {0} bytes: {1}",
                                              response.body.size(), Excerpt(response.body)));
    }
}

} // namespace Orvane
