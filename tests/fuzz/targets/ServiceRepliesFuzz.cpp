#include "kernel/core/json/JsonUtils.h"
#include "kernel/services/charge/ChargeManager.h"
#include "kernel/services/device/NativeRecords.h"
#include "kernel/services/payment/PaymentChannels.h"
#include "kernel/services/payment/PaymentData.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

namespace
{

using namespace Orvane;

template <class Reply>
void Read(std::string_view text)
{
    Fuzz::Feed([&] { JsonUtils::Deserialize<std::optional<Reply>>(text); });
}

} // namespace

/// The answers of the payment and charge servers and of the geocoding service, and what the payment apps
/// answer through the Java side.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(Fuzz::Text(data, size));
    Read<ChargeReceiveData>(text);
    Read<APPPayBackData>(text);
    Read<ShopPayBackData>(text);
    Read<AddressPreciseResult>(text);
    Read<AddressPoisResult>(text);
    return Fuzz::Feed([&] {
        PayAnswers::IsAlipaySuccess(text);
        PayAnswers::IsWeChatSuccess(text);
        PayAnswers::AlipayAuthCode(text);
        PayAnswers::WeChatResult(text);
        PayAnswers::WeChatCode(text);
    });
}
