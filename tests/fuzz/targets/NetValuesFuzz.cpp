#include "kernel/core/json/JsonTable.h"
#include "kernel/net/NetObject.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <array>
#include <cstdlib>

ORVANE_FUZZ_INITIALIZE

namespace
{

using namespace Orvane;

const std::array<const NetObject*, 14> g_Kinds = {
    &NetNone::Instance(),   &NetBool::Instance(),   &NetInt8::Instance(),  &NetUInt8::Instance(),
    &NetInt16::Instance(),  &NetUInt16::Instance(), &NetInt32::Instance(), &NetUInt32::Instance(),
    &NetInt64::Instance(),  &NetUInt64::Instance(), &NetFloat::Instance(), &NetDouble::Instance(),
    &NetString::Instance(), &NetJson::Instance(),
};

} // namespace

/// A hand-built message: a byte that names the kind of each value, then the value as the peer wrote it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes = Fuzz::Bytes(data, size);
    std::size_t index = 0;
    while (index < bytes.size())
    {
        const NetObject& kind = *g_Kinds[bytes[index++] % g_Kinds.size()];
        const std::size_t start = index;
        NetValue value;
        try
        {
            value = kind.Decode(bytes, index);
        }
        catch (const std::exception&)
        {
            return 0;
        }
        if (index < start || index > bytes.size())
            std::abort();
        Fuzz::Feed([&] { ConvertNetValue<std::int32_t>(value); });
        Fuzz::Feed([&] { ConvertNetValue<bool>(value); });
        // A value read from the wire writes back into bytes that read as the same value.
        Fuzz::Feed([&] {
            const std::vector<std::uint8_t> written = kind.Encode(value);
            std::size_t at = 0;
            const NetValue reread = kind.Decode(written, at);
            if (at != written.size() || kind.Encode(reread) != written)
                std::abort();
        });
    }
    return Fuzz::Feed([&] {
        std::size_t at = 0;
        NetObject::CutDataHeadLength(bytes, at);
    });
}
