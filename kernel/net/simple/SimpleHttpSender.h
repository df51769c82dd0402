#pragma once

#include "engine/base/Action.h"

#include <string>
#include <string_view>

namespace Orvane
{

/// One-off HTTP requests outside the connectors: a GET, or a POST of JSON text, with an optional
/// authorization header. The callbacks run on the main thread; only status 200 counts as success. A request
/// that ends without a response fails with the code 0 and an empty text. For the main thread.
class SimpleHttpSender
{
public:
    static constexpr char mc_Verify[] = "Authorization";

    using Finished = Engine::Action<const std::string&>;
    using Failure = Engine::Action<int, const std::string&>;

    static void Initialize() {}
    static void Exit() {}

    /// The authorization value of all later requests; an empty one turns the header off. It is never logged.
    static void SetVerify(std::string_view verify);

    static void Send(const std::string& url, Finished finished, Failure failure = {});

    /// A GET for an address that holds a key of an outside service: it carries no authorization header, and
    /// neither the sending nor a failure writes the address to the log.
    static void SendPlain(const std::string& url, Finished finished, Failure failure = {});

    /// A non-empty `data` is the body, as "application/json".
    static void Send(const std::string& url, const std::string& data, Finished finished,
                     Failure failure = {});
};

} // namespace Orvane
