/*
 * Sends single HTTP requests and turns each result into a success or a failure callback. The
 * public senders check their arguments, then pass a request to `Request` together with the log
 * function that suits its kind. `Request` adds the shared authorization value where it is wanted
 * and gives the request to the engine, whose callback sorts the result. That value is read as a
 * request goes out, so `SetVerify` has to run before the sends that need it.
 */
#include "kernel/net/simple/SimpleHttpSender.h"

#include "engine/base/Excerpt.h"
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

void LogGetFailure(const std::string& url, int code, const std::string& body)
{
    LogManager::FormatError("SimpleHttp get send( {0} ) failure: code( {1} ), data( {2} bytes: {3} )",
                            Excerpt(url), code, body.size(), Excerpt(body));
}

void LogPostFailure(const std::string& url, int code, const std::string& body)
{
    LogManager::FormatError("SimpleHttp post send( {0} ) failure: code( {1} ), data( {2} bytes: {3} )",
                            Excerpt(url), code, body.size(), Excerpt(body));
}

/// Leaves out the address, which may hold a key.
void LogPlainFailure(const std::string& /*url*/, int code, const std::string& body)
{
    LogManager::FormatError("SimpleHttp plain get failure: code( {0} ), data( {1} bytes: {2} )", code,
                            body.size(), Excerpt(body));
}

/// Writes the failure line of a request: its address, its code and the text of the reply.
using FailureLog = void (*)(const std::string& url, int code, const std::string& body);

void Request(Engine::HttpRequest request, FailureLog logFailure, bool verified,
             SimpleHttpSender::Finished finished, SimpleHttpSender::Failure failure)
{
    const std::string& verify = Immortal<VerifyState>().verify;
    // A plain request skips the header even while a value is set.
    if (verified && !verify.empty())
        request.headers.push_back({SimpleHttpSender::mc_Verify, verify});
    // The request is moved away here, so the callback takes the address for its log line from the
    // result. It owns both callbacks, since they have to last until the result comes.
    Engine::Http::Send(std::move(request), [logFailure, finished = std::move(finished),
                                            failure = std::move(failure)](const Engine::HttpResult& result) {
        if (result.response && result.response->status == 200)
            return finished(result.response->body);
        // Any other status lands here with its own number, even 204, and with the body that came
        // with it.
        const int code = result.response ? result.response->status : 0;
        const std::string body = result.response ? result.response->body : std::string();
        logFailure(result.url, code, body);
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
    // Without a success callback nothing could take the reply, so nothing is sent. `failure` is
    // not called for this; only the log tells.
    if (url.empty() || !finished)
        return LogManager::Error("SimpleHttp get send url or finished func is null!");
    LogManager::Debug("SimpleHttp get send: " + url);
    Request({.url = url}, &LogGetFailure, true, std::move(finished), std::move(failure));
}

void SimpleHttpSender::SendPlain(const std::string& url, Finished finished, Failure failure)
{
    if (url.empty() || !finished)
        return LogManager::Error("SimpleHttp plain get url or finished func is null!");
    LogManager::Debug("SimpleHttp plain get send");
    Request({.url = url}, &LogPlainFailure, false, std::move(finished), std::move(failure));
}

void SimpleHttpSender::Send(const std::string& url, const std::string& data, Finished finished,
                            Failure failure)
{
    if (url.empty() || !finished)
        return LogManager::Error("SimpleHttp post send url or finished func is null!");
    LogManager::Debug("SimpleHttp post send: " + url);
    Engine::HttpRequest request{.url = url, .method = Engine::HttpMethod::Post};
    // An empty `data` still makes a POST, only without a body and a content type.
    if (!data.empty())
    {
        request.body = data;
        request.headers.push_back({"Content-Type", "application/json"});
    }
    Request(std::move(request), &LogPostFailure, true, std::move(finished), std::move(failure));
}

} // namespace Orvane
