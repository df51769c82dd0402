/*
 * Parses the input as JSON and reads each element of the array as a received message, asking for
 * several keys in several types.
 */
#include "engine/base/Json.h"
#include "kernel/net/json/NetReceiveData.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <nlohmann/json.hpp>

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    return Fuzz::Feed([&] {
        const Engine::Json messages = Engine::ParseJson(Fuzz::Text(data, size));
        // Returns from the lambda only; an input that is not an array has no messages to read.
        if (!messages.is_array())
            return;
        for (const Engine::Json& token : messages)
        {
            // A message whose constructor throws is skipped, and the next one is still tried.
            Fuzz::Feed([&] {
                const NetReceiveData message(token);
                for (const char* key : {"a", "b", "c", "d", "ID"})
                {
                    // Each conversion has its own Feed, so a key refused as int is still tried as
                    // the other types.
                    Fuzz::Feed([&] { message.Get<int>(key); });
                    Fuzz::Feed([&] { message.Get<std::int64_t>(key); });
                    Fuzz::Feed([&] { message.Get<std::uint32_t>(key); });
                    Fuzz::Feed([&] { message.Get<float>(key); });
                    Fuzz::Feed([&] { message.Get<bool>(key); });
                    Fuzz::Feed([&] { message.Get<std::string>(key); });
                }
            });
        }
    });
}
