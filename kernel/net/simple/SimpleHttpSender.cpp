#include "kernel/net/simple/SimpleHttpSender.h"

#include "engine/base/Immortal.h"
#include "engine/net/Http.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct VerifyState
{
    std::string verify;
};

/// The failure line of a GET, or of a POST.
using FailureFormat = LogFormat<std::string, int, std::string>;

void Request(Engine::HttpRequest request, FailureFormat format, SimpleHttpSender::Finished finished,
             SimpleHttpSender::Failure failure)
{
    const std::string& verify = Immortal<VerifyState>().verify;
    if (!verify.empty())
        request.headers.push_back({SimpleHttpSender::mc_Verify, verify});
    Engine::Http::Send(std::move(request), [format, finished, failure](const Engine::HttpResult& result) {
        if (result.response && result.response->status == 200)
            return finished(result.response->body);
        const int code = result.response ? result.response->status : 0;
        const std::string body = result.response ? result.response->body : std::string();
        LogManager::FormatError(format, result.url, code, body);
        failure(code, body);
    });
}

} // namespace

void SimpleHttpSender::SetVerify(std::string_view verify)
{
    Immortal<VerifyState>().verify = verify;
}

void SimpleHttpSender::Send(const std::string& url, Finished finished, Failure failure)
{
    if (url.empty() || !finished)
        return LogManager::Error("SimpleHttp get send url or finished func is null!");
    LogManager::Debug("SimpleHttp get send: " + url);
    Request({.url = url}, "SimpleHttp get send( {0} ) failure: code( {1} ), data( {2} )", std::move(finished),
            std::move(failure));
}

void SimpleHttpSender::Send(const std::string& url, const std::string& data, Finished finished,
                            Failure failure)
{
    if (url.empty() || !finished)
        return LogManager::Error("SimpleHttp post send url or finished func is null!");
    LogManager::Debug("SimpleHttp post send: " + url);
    Engine::HttpRequest request{.url = url, .method = Engine::HttpMethod::Post};
    if (!data.empty())
    {
        request.body = data;
        request.headers.push_back({"Content-Type", "application/json"});
    }
    Request(std::move(request), "SimpleHttp post send( {0} ) failure: code( {1} ), data( {2} )",
            std::move(finished), std::move(failure));
}

} // namespace Orvane
