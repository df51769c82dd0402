#include "engine/net/Http.h"
#include "tests/fuzz/targets/Fuzz.h"
#include "tests/fuzz/targets/Loopback.h"

#include <cstdlib>

namespace
{

Orvane::Fuzz::LoopbackServer* g_Server = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orvane::Fuzz::Quiet();
    g_Server = new Orvane::Fuzz::LoopbackServer(true);
    return 0;
}

/// The first byte chooses how the client takes the body: held whole, held with a small limit, handed to a
/// receiver piece by piece, or skipped; the rest is the server's answer, head and body.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    using namespace Orvane::Engine;
    if (size == 0)
        return 0;
    g_Server->Answer(Fuzz::Bytes(data + 1, size - 1));
    HttpRequest request{.url = "http://127.0.0.1:" + std::to_string(g_Server->Port()) + "/fuzz"};
    request.connectTimeout = 2.0f;
    request.timeout = 2.0f;
    request.stallTimeout = 2.0f;
    std::size_t received = 0;
    switch (data[0] % 4)
    {
    case 1:
        request.bodyLimit = 64;
        break;
    case 2:
        request.receiver = [&received](const HttpResponse&, std::string_view piece) {
            received += piece.size();
        };
        break;
    case 3:
        request.skipBody = true;
        break;
    default:
        break;
    }
    const std::int64_t limit = request.bodyLimit;
    return Fuzz::Feed([&] {
        const HttpResult result = Http::Perform(std::move(request));
        result.Summary();
        // A body that the client holds never passes the limit that the request set.
        if (result.response && limit > 0 && std::ssize(result.response->body) > limit)
            std::abort();
    });
}
