/*
 * Runs a top-up from the request to the app's answer and keeps track of the store's pending
 * purchases. SendImpl posts the order, and a successful reply goes through the channel to the
 * payment object of its pay mode, which starts the app through Java. The app's answer enters at
 * HandlePaymentReceive, where the channel judges it and the stored callback hears the result.
 * Channel, callback, payments and the live component share one static state, which OnCreate must
 * fill before a reply can start a payment. Store purchases take a separate path and stay in a list
 * until ReceiveOrders confirms them.
 */
#include "kernel/services/charge/ChargeManager.h"

#include "engine/base/Digest.h"
#include "kernel/core/json/JsonUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/platform/ApplicationPackManager.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/simple/SimpleHttpSender.h"
#include "kernel/services/payment/PaymentChannels.h"
#include "kernel/ui/prompts/UIAssistant.h"
#include "kernel/ui/prompts/UILocalMessages.h"

#include <algorithm>
#include <regex>

namespace Orvane
{
using namespace Engine;

namespace
{

constexpr float mc_TipTime = 2.0f;
constexpr int mc_Success = 1000;

// Outlives the component: OnDestroy drops the callback and the instance, while the payments stay
// until ChargePaymentManager::Exit and the channel until the next OnCreate replaces it.
struct ChargeState
{
    Ref<ChargeManager> instance;
    std::unique_ptr<IChargeChannel> channel;
    // Holds the callback of the latest SendImpl alone, since each request overwrites it.
    ChargeManager::Finished finished;
    std::map<int, std::unique_ptr<IChargePayment>> payments;
};

ChargeState& State()
{
    // Built on the first call, so static initializers elsewhere cannot meet it unconstructed.
    static ChargeState state;
    return state;
}

JavaValue Activity()
{
    const auto activity = ApplicationPackManager::CurrentActivity();
    // Without a current activity the argument is still passed, as a default JavaValue, so the
    // number of arguments stays the same.
    return activity ? JavaValue(*activity) : JavaValue();
}

// An empty result stands for a Java object that could not be created. CallJava and Exists both
// accept it, so the payments need no check of their own.
std::optional<JavaHandle> MakeJava(std::string_view className)
{
    try
    {
        return JavaSide::Current().Create(className);
    }
    catch (const JavaError& error)
    {
        LogManager::Error(error);
        return std::nullopt;
    }
}

// A JavaError ends here as a log entry and does not reach the caller; an empty target is skipped
// without one.
void CallJava(const std::optional<JavaHandle>& target, std::string_view method, JavaArguments arguments)
{
    if (!target)
        return;
    try
    {
        JavaSide::Current().Call(*target, method, std::move(arguments));
    }
    catch (const JavaError& error)
    {
        LogManager::Error(error);
    }
}

/// A missing app shows the local message panel with its own text.
bool Exists(const std::optional<JavaHandle>& target, std::string_view method)
{
    // Without a Java object the answer is false and no panel appears, unlike the case below.
    if (!target)
        return false;
    // Stays false when the question throws, so a Java failure is treated like a missing app and
    // shows the panel too.
    bool exists = false;
    try
    {
        exists = JavaSide::Current().Ask<bool>(*target, method);
    }
    catch (const JavaError& error)
    {
        LogManager::Error(error);
    }
    if (!exists)
    {
        UIAssistant::ManualResourcesLoad<UILocalMessageTips, UILocalMessageTips>(
            [](Ref<UILocalMessageTips> tips) {
                // The Alipay and WeChat constants are both -1, so this one serves both checks. If
                // they ever differ, the prompt has to become a parameter.
                tips->Show(ChargePaymentAlipay::mc_NoExistPrompt, mc_TipTime);
            });
    }
    return exists;
}

/// The first number after `word` is `expected`.
bool NumberAfterIs(const std::string& text, std::string_view word, std::string_view expected)
{
    const std::size_t at = text.find(word);
    if (at == std::string::npos)
        return false;
    // The search begins behind the word and skips whatever separates it from the number, such as
    // "={".
    const std::size_t start = text.find_first_of("0123456789", at + word.size());
    if (start == std::string::npos)
        return false;
    const std::size_t end = text.find_first_not_of("0123456789", start);
    // The whole run of digits is compared as text: after "resultStatus" in "resultStatus={9000}"
    // the run is "9000" and fits, while "90001" and "09000" do not. A run that reaches the end of
    // the text has no end position, so the rest of the string is compared.
    return text.compare(start, end == std::string::npos ? std::string::npos : end - start, expected) == 0;
}

/// Forwards the store's reports to the live component.
class ChargeStoreListener final : public StoreListener
{
public:
    explicit ChargeStoreListener(Ref<ChargeManager> manager) : m_Manager(manager) {}

    void OnInitialized(Store& controller) override
    {
        if (m_Manager)
            m_Manager->OnInitialized(controller);
    }

    void OnInitializeFailed(StoreInitializationFailure reason, const std::string& message) override
    {
        if (m_Manager)
            m_Manager->OnInitializeFailed(reason, message);
    }

    PurchaseProcessing ProcessPurchase(const StoreProduct& product) override
    {
        // Without a component the purchase cannot be recorded, so it is left pending rather than
        // completed.
        return m_Manager ? m_Manager->ProcessPurchase(product) : PurchaseProcessing::Pending;
    }

    void OnPurchaseFailed(const StoreProduct& product, StoreFailure reason, const std::string&) override
    {
        if (m_Manager)
            m_Manager->OnPurchaseFailed(product, reason);
    }

private:
    Ref<ChargeManager> m_Manager;
};

} // namespace

bool ChargeChannelBase::PaymentSend(const ChargeReceiveData& data)
{
    // The pay mode of the server's reply, not that of the request, picks the payment object.
    return ChargePaymentManager::GetPayment(data.payMode).Payment(data);
}

bool ChargeChannelNone::PaymentReceive(const std::string& notify)
{
    if (notify.empty())
        return false;
    LogManager::Info("ChargeChannelNone payment receive: " + notify);
    // This test is case-sensitive and comes first, so a text that holds both words is judged as a
    // WeChat answer.
    if (notify.find(ChargePaymentManager::WeChatTag) != std::string::npos)
        return PayAnswers::IsWeChatSuccess(notify);
    if (notify.find("resultStatus") != std::string::npos)
        return NumberAfterIs(notify, "resultStatus", ChargePaymentManager::AlipaySucceed);
    // Each side of the number must be a non-digit or an edge of the text: "code=9000;" matches,
    // "19000" and "90001" do not. Being static, the pattern is compiled once.
    static const std::regex whole(R"((^|[^0-9])9000([^0-9]|$))");
    return std::regex_search(notify, whole);
}

bool ChargeChannelVendor::PaymentReceive(const std::string& notify)
{
    if (!notify.empty())
        LogManager::Info("ChargeChannel" + m_Word + " payment receive: " + notify);
    return false;
}

void ChargeChannelCharging::ChargeSend(const std::string& productID)
{
    // While a product is being charged, further ones are ignored and the first id is kept until
    // ChargeReset.
    if (m_Charging)
        return;
    m_ProductID = productID;
    m_Charging = true;
}

void ChargeChannelCharging::ChargeReceive(int orderID, const std::string& /*notify*/)
{
    // Leaves m_Charging set, so an order number alone does not open the channel for the next
    // product.
    m_OrderID = orderID;
}

void ChargeChannelCharging::ChargeReset()
{
    m_Charging = false;
    m_OrderID = -1;
    m_ProductID.clear();
}

bool ChargeChannelWindows::PaymentSend(const ChargeReceiveData& /*data*/)
{
    // When this channel is the current one, the call comes back to its own PaymentReceive, so the
    // callback hears of success before PaymentSend returns.
    if (const Ref<ChargeManager> manager = ChargeManager::Instance())
        manager->HandlePaymentReceive({});
    return true;
}

bool ChargeChannelWindows::PaymentReceive(const std::string& /*notify*/)
{
    LogManager::Info("ChargeChannelWindows payment default is succeed");
    return true;
}

void ChargePaymentAlipay::Initialize()
{
    m_AndroidObj = MakeJava(ChargeConfig::AndroidClassAlipay);
}

bool ChargePaymentAlipay::ExistAlipay() const
{
    return Exists(m_AndroidObj, mc_AlipayExist);
}

bool ChargePaymentWeChat::ExistWechat() const
{
    return Exists(m_AndroidObj, mc_WechatExist);
}

bool ChargePaymentAlipay::Payment(const ChargeReceiveData& data)
{
    // The last two arguments name the scene object and the method that receive the app's answer.
    // They must match the object "ChargeManager" and the entry in ORVANE_METHODS, so renaming
    // either means changing ChargeConfig too.
    if (ExistAlipay())
        CallJava(m_AndroidObj, mc_AlipayPayment,
                 {data.payUrl, Activity(), ChargeConfig::ClassName, ChargeConfig::FuncName});
    return true;
}

void ChargePaymentWeChat::Initialize()
{
    m_AndroidObj = MakeJava(ChargeConfig::AndroidClassWeChat);
    // GetPayment runs Initialize when it creates the object, so this setup precedes the first
    // ExistWechat and WeChatPayment calls.
    CallJava(m_AndroidObj, mc_WeChatInit, {PaymentConfig::WeChatAppID(), Activity()});
}

bool ChargePaymentWeChat::Payment(const ChargeReceiveData& data)
{
    // Of the payments here only this one can refuse. The false travels back through PaymentSend to
    // SendImpl, which reports the request as failed.
    if (!data.weChatData)
    {
        LogManager::Error("Charge reply carries no WeChat data");
        return false;
    }
    const WeChatPayData& pay = *data.weChatData;
    // The reply's appid is not passed on; Java receives its app id from PaymentConfig in
    // Initialize.
    if (ExistWechat())
        CallJava(m_AndroidObj, mc_WeChatPayment,
                 {pay.partnerid, pay.prepayid, pay.noncestr, pay.timestamp, pay.package, pay.sign,
                  ChargeConfig::ClassName, ChargeConfig::FuncName});
    return true;
}

void ChargePaymentManager::Exit()
{
    auto& payments = State().payments;
    // Each payment releases its Java object before the map deletes it. A later GetPayment creates
    // and initializes new ones.
    for (auto& [mode, payment] : payments)
        payment->Exit();
    payments.clear();
}

IChargePayment& ChargePaymentManager::GetPayment(int mode)
{
    auto& payments = State().payments;
    auto found = payments.find(mode);
    if (found == payments.end())
    {
        // Unknown modes are stored as well: mode 7 gets its own ChargePaymentNone under key 7.
        found = payments.emplace(mode, CreatePayment(mode)).first;
        found->second->Initialize();
    }
    // The object sits behind a unique_ptr, so the reference stays valid while other modes are
    // added, and ends with Exit.
    return *found->second;
}

std::unique_ptr<IChargePayment> ChargePaymentManager::CreatePayment(int mode)
{
    switch (mode)
    {
    case static_cast<int>(ChargeMode::Apple):
        return std::make_unique<ChargePaymentApple>();
    case static_cast<int>(ChargeMode::WeChat):
        return std::make_unique<ChargePaymentWeChat>();
    case static_cast<int>(ChargeMode::Alipay):
        return std::make_unique<ChargePaymentAlipay>();
    default:
        return std::make_unique<ChargePaymentNone>();
    }
}

Ref<ChargeManager> ChargeManager::Instance()
{
    return State().instance;
}

IChargeChannel* ChargeManager::Channel()
{
    return State().channel.get();
}

void ChargeManager::InitChargeChannel()
{
    // The assignment destroys a channel left by an earlier component, since OnDestroy calls its
    // Exit but keeps the object.
    State().channel = std::make_unique<ChargeChannelNone>();
    LogManager::Info("ChargeManager initialize channel: " + std::string(State().channel->TypeName()));
}

void ChargeManager::OnCreate()
{
    State().instance = Ref<ChargeManager>(this);
    InitChargeChannel();
}

void ChargeManager::OnStart()
{
    if (IChargeChannel* channel = Channel())
        channel->Initialize();
}

void ChargeManager::OnUpdate()
{
    if (IChargeChannel* channel = Channel())
        channel->Update();
}

void ChargeManager::OnDestroy()
{
    ChargeState& state = State();
    // Cleared before the channel exits, so an answer raised during Exit finds no callback.
    state.finished = nullptr;
    if (state.channel)
        state.channel->Exit();
    // A newer component may already have registered itself, and its entry must survive the
    // destruction of the older one.
    if (state.instance.Get() == this)
        state.instance = nullptr;
}

ChargeSendData ChargeManager::CreateSendData(int userID, int typeID, ChargeMode mode, int amount,
                                             std::span<const int> goodList, const std::string& orderID)
{
    ChargeSendData data;
    data.userID = userID;
    data.typeID = typeID;
    // The enum's number goes into the request, 1 for WeChat for example, and CreatePayment reads
    // the reply by the same numbers, so the values must not be reordered.
    data.payMode = static_cast<int>(mode);
    data.amount = amount;
    data.orderID = orderID;
    // The goods travel as text in the form of a JSON array: the ids 3 and 5 give "[3,5]", an empty
    // list gives "[]".
    data.goods = fmt::format("[{}]", fmt::join(goodList, ","));
    return data;
}

void ChargeManager::ChargeSend(int userID, int typeID, ChargeMode mode, int amount,
                               std::span<const int> goodList, Finished finished)
{
    SendImpl(CreateSendData(userID, typeID, mode, amount, goodList), std::move(finished));
}

void ChargeManager::SendImpl(const ChargeSendData& sendData, Finished finished)
{
    // Stored for the app's answer, which is handled outside this function. The copy has to come
    // before the move below, which takes the parameter's content.
    State().finished = finished;
    // Both handlers carry their own copy of the callback, so an early failure reaches the caller
    // of this request even after a newer one has replaced the stored callback.
    const auto fail = [finished = std::move(finished)] {
        if (finished)
            finished(false);
    };
    const std::string json = JsonUtils::Serialize(sendData);
    LogManager::Info("Charge send data: " + json);
    SimpleHttpSender::Send(
        NetworkConnectors::ChargeURL(), json,
        [fail](const std::string& body) {
            LogManager::Info("Charge receive data: " + body);
            const auto reply = JsonUtils::Deserialize<std::optional<ChargeReceiveData>>(body);
            if (!reply)
                return fail();
            if (reply->statusCode != mc_Success)
            {
                UITips::Show(reply->errorMessage, mc_TipTime);
                return fail();
            }
            // The channel is looked up when the reply arrives, not when the request is sent. A
            // true result from PaymentSend is not reported here, because the verdict comes through
            // HandlePaymentReceive.
            IChargeChannel* channel = Channel();
            if (channel && !channel->PaymentSend(*reply))
                fail();
        },
        [fail](int code, const std::string& body) {
            // A text sent with the error is shown as it is; without one the tip carries the code,
            // as in "HTTP( 404 )".
            UITips::Show(body.empty() ? fmt::format("HTTP( {} )", code) : body, mc_TipTime);
            fail();
        });
}

void ChargeManager::ChargeSend(const std::string& productID)
{
    if (!productID.empty() && Channel())
        Channel()->ChargeSend(productID);
}

void ChargeManager::ChargeReceive(int orderID, const std::string& notify)
{
    if (Channel())
        Channel()->ChargeReceive(orderID, notify);
}

void ChargeManager::ChargeReset()
{
    if (Channel())
        Channel()->ChargeReset();
}

void ChargeManager::HandlePaymentReceive(const std::string& notify)
{
    IChargeChannel* channel = Channel();
    if (!channel)
        return;
    const bool paid = channel->PaymentReceive(notify);
    // Runs on a copy, so the callback may itself start a charge and overwrite the stored one while
    // it is still executing.
    if (const Finished finished = State().finished)
        finished(paid);
}

void ChargeManager::InitProducts()
{
    LogManager::Info("ChargeManager initialize products: " + std::to_string(m_Products.size()));
    if (m_Products.empty())
        return LogManager::Warning("ChargeManager initialize product count is zero!");
    std::vector<Store::Definition> definitions;
    definitions.reserve(m_Products.size());
    for (const ChargeProducts& product : m_Products)
        definitions.push_back({product.productID, static_cast<int>(product.productType)});
    // The listener is kept before the store receives it, so a report made during Initialize
    // already finds its target.
    m_Listener = std::make_shared<ChargeStoreListener>(Ref<ChargeManager>(this));
    Store::Current().Initialize(std::move(definitions), m_Listener);
}

void ChargeManager::ReceiveProducts(const std::string& /*netData*/)
{
    LogManager::Info("ChargeManager receive products.");
    // Once the store is set up, further product replies change nothing. After a failed setup the
    // flag is false, so the next reply tries again.
    if (!m_Initialized)
        InitProducts();
}

void ChargeManager::ReceiveOrders(std::span<const std::string> orders)
{
    if (orders.empty() || !m_Controller || m_Processing.empty())
        return;
    for (const std::string& order : orders)
    {
        // Ids without a pending purchase, such as those confirmed earlier, are passed over.
        const auto pending = std::ranges::find(m_Processing, order, &StoreProduct::transactionID);
        if (pending == m_Processing.end())
            continue;
        m_Controller->ConfirmPendingPurchase(*pending);
        // Erasing invalidates the iterator, so the confirmation has to come first. Each id removes
        // one entry.
        m_Processing.erase(pending);
    }
}

Routine ChargeManager::RestoreTransactionsImpl()
{
    // A store that is not set up ends the routine at once; it does not wait for the setup.
    if (!m_Initialized)
        co_return;
    while (!m_Controller)
        co_await NextFrame();
}

Routine ChargeManager::RestorePurchaseImpl(int index)
{
    if (!m_Initialized)
        co_return;
    while (!m_Controller)
        co_await NextFrame();
    // An index outside the list ends the routine without a purchase: with three products, 0 to 2
    // are accepted, -1 and 3 are not.
    if (index >= 0 && static_cast<std::size_t>(index) < m_Products.size())
        m_Controller->InitiatePurchase(m_Products[static_cast<std::size_t>(index)].productID);
}

void ChargeManager::PurchaseDeferred(const StoreProduct& product)
{
    LogManager::Info("Purchase deferred product transactionID: " + product.transactionID);
}

void ChargeManager::OnInitialized(Store& controller)
{
    LogManager::Info("ChargeManager initialize succeed.");
    // Set before the flag, so code that sees m_Initialized also finds a controller.
    m_Controller = &controller;
    m_Initialized = true;
}

void ChargeManager::OnInitializeFailed(StoreInitializationFailure reason, const std::string& message)
{
    m_Initialized = false;
    LogManager::Error("ChargeManager initialize failed: " +
                      (message.empty() ? std::string(EnumName(reason)) : message));
}

PurchaseProcessing ChargeManager::ProcessPurchase(const StoreProduct& product)
{
    LogManager::Info("ChargeManager purchase " + product.transactionID + " processing...");
    // Keeps the product with its transaction id, by which ReceiveOrders later finds and confirms
    // it. Until then the store is told that the purchase is pending.
    m_Processing.push_back(product);
    return PurchaseProcessing::Pending;
}

void ChargeManager::OnPurchaseFailed(const StoreProduct& product, StoreFailure reason)
{
    // A reason with a text key is shown to the user; one without is only logged.
    if (const auto key = StoreFailureTextKey(reason))
        UITips::Show(*key, mc_TipTime);
    else
        LogManager::Error("ChargeManager purchase " + product.transactionID + " failed: unknown!");
    // Confirmed directly with the store, without a look at m_Processing.
    if (m_Controller)
        m_Controller->ConfirmPendingPurchase(product);
    else
        LogManager::Error("ChargeManager purchase " + product.transactionID + " failed: controller is null!");
}

std::string ChargeManager::EncodeReceipt(const std::string& receipt)
{
    return receipt.empty() ? std::string() : ToBase64(receipt);
}

} // namespace Orvane
