#include "kernel/services/payment/PaymentChannels.h"

#include "engine/base/Digest.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/ChargeTables.h"
#include "kernel/data/tables/GlobalSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/services/payment/PaymentManager.h"
#include "kernel/ui/prompts/UIAssistant.h"
#include "kernel/ui/prompts/UILocalMessages.h"

#include <algorithm>
#include <regex>

namespace Orvane
{
using namespace Engine;

namespace
{

constexpr float mc_ChannelTipTime = 2.0f;
constexpr float mc_StoreTipTime = 3.5f;
constexpr int mc_StoreChargeType = 2;

bool IsDigit(char character)
{
    return character >= '0' && character <= '9';
}

/// The first decimal number at or after `from`, with a sign that stands right before it.
std::optional<std::string> FirstNumber(const std::string& text, std::size_t from)
{
    std::size_t start = from;
    while (start < text.size() && !IsDigit(text[start]))
        ++start;
    if (start >= text.size())
        return std::nullopt;
    std::size_t end = start;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    const bool negative = start > from && text[start - 1] == '-';
    return (negative ? "-" : "") + text.substr(start, end - start);
}

bool IsZeroNumber(const std::string& number)
{
    return std::ranges::all_of(number, [](char character) { return character == '0' || character == '-'; });
}

template <class Record>
const Record* As(const IBasePayBackData& record)
{
    const auto* typed = dynamic_cast<const Record*>(&record);
    if (!typed)
        LogManager::Error("转换错误请检查数据：" + record.Describe());
    return typed;
}

} // namespace

std::string PaymentConfig::WeChatAppID()
{
    const auto* table = DataSOManager::Get<GlobalSOConfig>();
    const GlobalSOData* common = table ? table->Common() : nullptr;
    return common ? common->weChatAppID : std::string();
}

bool PayAnswers::IsAlipaySuccess(const std::string& answer)
{
    static const std::regex plain(R"(resultStatus=9000\b)");
    static const std::regex member(R"("resultStatus"\s*:\s*"9000")");
    return std::regex_search(answer, plain) || std::regex_search(answer, member);
}

bool PayAnswers::IsWeChatSuccess(const std::string& answer)
{
    const std::size_t tag = answer.find(WeChatPay::mc_Wechat);
    if (tag == std::string::npos)
        return false;
    const auto number = FirstNumber(answer, tag + std::string_view(WeChatPay::mc_Wechat).size());
    return number && IsZeroNumber(*number);
}

std::string PayAnswers::AlipayAuthCode(const std::string& answer)
{
    static constexpr std::string_view key = "auth_code=";
    const std::size_t start = answer.find(key);
    if (start == std::string::npos)
        return {};
    const std::size_t from = start + key.size();
    const std::size_t end = answer.find_first_of("&\"", from);
    return answer.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

long long PayAnswers::WeChatResult(const std::string& answer)
{
    static const std::regex result(R"(wechat pay result:\s*([-+]?\d+))");
    std::smatch match;
    if (!std::regex_search(answer, match, result))
        return -1;
    const std::string number = match[1].str();
    if (IsZeroNumber(number))
        return 0;
    // Anything that does not fit is some error code, never success.
    try
    {
        return std::stoll(number);
    }
    catch (const std::out_of_range&)
    {
        return -1;
    }
}

std::optional<std::string> PayAnswers::WeChatCode(const std::string& answer)
{
    static const std::regex code(R"(wechat code:(\w+))");
    std::smatch match;
    if (!std::regex_search(answer, match, code))
        return std::nullopt;
    return match[1].str();
}

void IAlipayOrWeChat::InitFor(const JavaActivity& currentActivity)
{
    if (currentActivity)
        AndroidInit(currentActivity);
    else
        IOSInit();
}

bool IAlipayOrWeChat::CallJava(std::string_view method, JavaArguments arguments)
{
    if (!Utils)
        return false;
    try
    {
        JavaSide::Current().Call(*Utils, method, std::move(arguments));
        return true;
    }
    catch (const JavaError& error)
    {
        LogManager::Error(error);
        return false;
    }
}

void BaseAlipay::AndroidInit(const JavaActivity& /*currentActivity*/)
{
    try
    {
        Utils = JavaSide::Current().Create(PaymentConfig::AlipayActivityClass);
    }
    catch (const JavaError& error)
    {
        LogManager::Error(error);
    }
}

void BaseWeChat::AndroidInit(const JavaActivity& currentActivity)
{
    try
    {
        Utils = JavaSide::Current().Create(PaymentConfig::WeChatActivityClass);
    }
    catch (const JavaError& error)
    {
        return LogManager::Error(error);
    }
    JavaArguments arguments{PaymentConfig::WeChatAppID()};
    arguments.push_back(currentActivity ? JavaValue(*currentActivity) : JavaValue());
    CallJava(Android_WeChatInit, std::move(arguments));
}

bool BaseWeChat::IsInstalled()
{
    bool installed = false;
    if (Utils)
    {
        try
        {
            installed = JavaSide::Current().Ask<bool>(*Utils, Android_IsWechatInstalled);
        }
        catch (const JavaError& error)
        {
            LogManager::Error(error);
        }
    }
    if (!installed)
        UITips::Show(TipStr, mc_ChannelTipTime);
    return installed;
}

void AlipayPay::AndroidSendPay(const IBasePayBackData& record, const JavaActivity& currentActivity)
{
    const auto* pay = As<IPayBaseBackData>(record);
    if (!pay)
        return;
    LogManager::Debug("服务器返回的支付宝支付数据--------------->" + pay->AlipayData());
    CallJava(Android_AliPayReq,
             {pay->AlipayData(), currentActivity ? JavaValue(*currentActivity) : JavaValue(),
              PaymentConfig::CallBackObjectName, PaymentConfig::CallBackObjectPayFunc});
}

void AlipayPay::IOSSendPay(const IBasePayBackData& record)
{
    if (const auto* pay = As<IPayBaseBackData>(record))
        LogManager::Debug("服务器返回的支付宝支付数据--------------->" + pay->AlipayData());
}

bool AlipayPay::PayHanlde(const AnswerList& list)
{
    if (list.empty())
        return false;
    LogManager::Debug(list.front());
    return PayAnswers::IsAlipaySuccess(list.front());
}

void AlipayWithdraw::AndroidSendWithdraw(const IBasePayBackData& record, const JavaActivity& currentActivity)
{
    const auto* withdraw = As<WithdrawData>(record);
    if (!withdraw)
        return;
    LogManager::Debug("服务器返回的支付宝提现数据--------------->");
    CallJava(Android_AliWihtdrawReq,
             {withdraw->AutoInfo, currentActivity ? JavaValue(*currentActivity) : JavaValue(),
              PaymentConfig::CallBackObjectName, PaymentConfig::CallBackObjectWithdraw});
}

void AlipayWithdraw::IOSSendWithdraw(const IBasePayBackData& record)
{
    if (As<WithdrawData>(record))
        LogManager::Debug("IOS支付宝提现授权登陆");
}

std::optional<std::string> AlipayWithdraw::WithdrawHanlde(const AnswerList& list)
{
    LogManager::Log("Alipay authorisation answer arrived");
    if (list.empty())
        return std::nullopt;
    const bool success = PayAnswers::IsAlipaySuccess(list.front());
    LogManager::Debug(fmt::format("resultStatus=9000? {0}", success ? "True" : "False"));
    if (!success)
        return std::nullopt;
    return PayAnswers::AlipayAuthCode(list.front());
}

void WeChatPay::AndroidSendPay(const IBasePayBackData& record, const JavaActivity& /*currentActivity*/)
{
    const auto* pay = As<IPayBaseBackData>(record);
    if (!pay)
        return;
    LogManager::Debug("服务器返回的微信支付数据--------------->" + pay->Describe());
    const WeChatPayBackData* data = pay->WxPayBackData();
    if (!data)
        return LogManager::Error("WeChat pay record carries no WeChat data: " + pay->Describe());
    if (!IsInstalled())
        return;
    CallJava(Android_WeChatPayReq,
             {data->prepayid, data->package, data->noncestr, data->timestamp, data->sign,
              PaymentConfig::CallBackObjectName, PaymentConfig::CallBackObjectPayFunc});
}

void WeChatPay::IOSSendPay(const IBasePayBackData& record)
{
    if (const auto* pay = As<IPayBaseBackData>(record))
        LogManager::Debug("服务器返回的微信支付数据--------------->" + pay->Describe());
}

bool WeChatPay::PayHanlde(const AnswerList& list)
{
    if (list.empty())
        return false;
    LogManager::Debug(list.front());
    return PayAnswers::IsWeChatSuccess(list.front());
}

void WeChatWithdraw::AndroidSendWithdraw(const IBasePayBackData& record,
                                         const JavaActivity& /*currentActivity*/)
{
    if (!As<WithdrawData>(record))
        return;
    LogManager::Debug("服务器返回的微信提现数据--------------->");
    CallJava(Android_WechatWihtdrawReq,
             {PaymentConfig::CallBackObjectName, PaymentConfig::CallBackObjectWithdraw});
}

void WeChatWithdraw::IOSSendWithdraw(const IBasePayBackData& record)
{
    if (As<WithdrawData>(record))
        LogManager::Debug("IOS微信提现授权登陆");
}

std::optional<std::string> WeChatWithdraw::WithdrawHanlde(const AnswerList& list)
{
    if (list.empty())
        return std::nullopt;
    const long long result = PayAnswers::WeChatResult(list.front());
    LogManager::Debug(fmt::format("resultStatus=9000? {0}", result));
    if (result != 0)
        return std::nullopt;
    LogManager::Debug("成功");
    return PayAnswers::WeChatCode(list.front());
}

void WeChatWithdraw::AndroidSendWithdrawConfirm(const IBasePayBackData& record,
                                                const JavaActivity& /*currentActivity*/)
{
    const auto* confirm = As<WithdrawConfirmData>(record);
    if (!confirm)
        return;
    LogManager::Debug("服务器返回的微信提现确认数据--------------->" + confirm->query);
    CallJava(Android_WeChatOpenBusinessView, {confirm->query, PaymentConfig::CallBackObjectName,
                                              PaymentConfig::CallBackObjectWithdrawConfirm});
}

void WeChatWithdraw::IOSSendWithdrawConfirm(const IBasePayBackData& record)
{
    if (const auto* confirm = As<WithdrawConfirmData>(record))
    {
        LogManager::Debug("服务器返回的微信提现确认数据--------------->" + confirm->query);
        LogManager::Debug("IOS微信提现确认收款");
    }
}

bool WeChatWithdraw::WithdrawConfirmHanlde(const AnswerList& list)
{
    if (list.empty())
        return false;
    static constexpr std::string_view key = "wechat code:";
    const std::string& answer = list.front();
    std::string json;
    if (const std::size_t at = answer.find(key); at != std::string::npos)
    {
        const std::size_t lineEnd = answer.find('\n', at);
        const std::string line = answer.substr(
            at + key.size(), lineEnd == std::string::npos ? std::string::npos : lineEnd - at - key.size());
        const std::size_t open = line.find('{');
        const std::size_t close = line.rfind('}');
        if (open != std::string::npos && close != std::string::npos && close > open)
            json = line.substr(open, close - open + 1);
    }
    LogManager::Debug("微信提现确认收款返回code: " + json);
    const bool confirmed = json.find(Success) != std::string::npos;
    LogManager::Debug(confirmed ? "微信提现确认收款成功" : "微信提现确认收款失败");
    return confirmed;
}

void WeChatShare::Share(const WsChatShareParams& parameters)
{
    if (!IsInstalled())
        return;
    CallJava(Android_WeChatShare,
             {parameters.title, parameters.note, parameters.url, parameters.thumb, parameters.scene});
}

void IPAIOSPay::Initialize(const JavaActivity& /*currentActivity*/)
{
    Init();
    EventDispatcher::AddEventListener(Events::PayEvent::RestoreTransactions,
                                      Action<>(shared_from_this(), &IPAIOSPay::RestoreTransactions));
}

void IPAIOSPay::Init()
{
    DataSOManager::AsyncGet<tbcfg_chargeSOConfig>(
        [weak = weak_from_this()](const tbcfg_chargeSOConfig& table) {
            const auto self = weak.lock();
            if (!self)
                return;
            for (const auto& row : table.datas)
            {
                if (row->chargetype != mc_StoreChargeType)
                    continue;
                IPAPayBackData product;
                product.productID = row->productname;
                product.productType = static_cast<StoreProductType>(row->producttype);
                self->m_ChargeProducts.push_back(std::move(product));
            }
            self->InitIPA();
        });
}

void IPAIOSPay::InitIPA()
{
    std::vector<Store::Definition> definitions;
    definitions.reserve(m_ChargeProducts.size());
    for (const IPAPayBackData& product : m_ChargeProducts)
        definitions.push_back({product.productID, static_cast<int>(product.productType)});
    m_Listener = std::make_shared<AppleDetailedStoreListener>(weak_from_this());
    Store::Current().Initialize(std::move(definitions), m_Listener);
}

void IPAIOSPay::Release()
{
    m_ChargeProducts.clear();
    m_Products.clear();
    m_StoreController = nullptr;
    m_CurrentIPAPayBackData.reset();
    m_Listener.reset();
    EventDispatcher::RemoveEventListener(Events::PayEvent::RestoreTransactions,
                                         Action<>(shared_from_this(), &IPAIOSPay::RestoreTransactions));
}

void IPAIOSPay::IOSSendPay(const IBasePayBackData& record)
{
    LogManager::Debug("开始支付");
    const auto* purchase = dynamic_cast<const IPAPayBackData*>(&record);
    if (!purchase)
        LogManager::Error("转换错误请检查" + record.Describe());
    else if (!m_StoreController)
        LogManager::Error("IPZ控制器为空未初始化，不能支付，请检查IPA初始化");
    else if (const auto product = m_StoreController->FindProduct(purchase->productID);
             product && product->availableToPurchase)
    {
        LogManager::Debug("支付的商品ID" + purchase->productID);
        m_CurrentIPAPayBackData = *purchase;
        return m_StoreController->InitiatePurchase(purchase->productID);
    }
    else
    {
        LogManager::Error("商品购买异常，不可购买，支付的商品ID" + purchase->productID + "请检查！");
        UITips::Show("商品购买异常，不可购买，请联系客服", mc_ChannelTipTime);
    }
    UIAssistant::HideWaiting();
}

bool IPAIOSPay::PayHanlde(const AnswerList& list)
{
    for (const std::string& transactionID : list)
    {
        const auto pending = std::ranges::find(m_Products, transactionID, &StoreProduct::transactionID);
        if (pending == m_Products.end())
            continue;
        LogManager::Info("结束当前IPA内购订单");
        if (m_StoreController)
            m_StoreController->ConfirmPendingPurchase(*pending);
        m_Products.erase(pending);
    }
    return true;
}

PurchaseProcessing IPAIOSPay::ProcessPurchase(const StoreProduct& product)
{
    LogManager::Info("支付成功:" + product.id);
    // A purchase left pending from an earlier run has no order of ours; the server is told so.
    const std::string orderID = m_CurrentIPAPayBackData ? m_CurrentIPAPayBackData->OrderId : std::string();
    PaymentNetwork::Instance().SnedIPZVerifyReceiptData_Old(product.receipt, orderID);
    m_Products.push_back(product);
    return PurchaseProcessing::Pending;
}

void IPAIOSPay::OnPurchaseFailed(const StoreProduct& product, StoreFailure reason, const std::string& message)
{
    LogManager::Error("支付失败，购买的商品ID：" + product.id + "错误代码：" + std::string(EnumName(reason)) +
                      "错误信息" + message);
    if (const auto key = StoreFailureTextKey(reason))
        UITips::Show(*key, mc_StoreTipTime);
    else
    {
        UITips::Show("支付失败，未知错误，请重试！", mc_StoreTipTime);
        LogManager::Error("错误代码" + std::string(EnumName(reason)));
    }
    UIAssistant::HideWaiting();
    if (!m_CurrentIPAPayBackData)
        return;
    LogManager::Info("发送结束订单至服务器");
    PaymentNetwork::Instance().SendCancelTheIAPOrder(m_CurrentIPAPayBackData->OrderId);
    if (m_StoreController)
        m_StoreController->ConfirmPendingPurchase(product);
}

void AppleDetailedStoreListener::OnInitialized(Store& controller)
{
    LogManager::Info("IPA内购初始化成功");
    if (const auto pay = m_CurrentIpaiosPay.lock())
        pay->m_StoreController = &controller;
}

void AppleDetailedStoreListener::OnInitializeFailed(StoreInitializationFailure reason,
                                                    const std::string& message)
{
    if (message.empty())
        return LogManager::Error("初始化错误:" + std::string(EnumName(reason)));
    LogManager::Error("IPA内购初始化失败:" + message + "错误码：" + std::string(EnumName(reason)));
}

PurchaseProcessing AppleDetailedStoreListener::ProcessPurchase(const StoreProduct& product)
{
    const auto pay = m_CurrentIpaiosPay.lock();
    return pay ? pay->ProcessPurchase(product) : PurchaseProcessing::Pending;
}

void AppleDetailedStoreListener::OnPurchaseFailed(const StoreProduct& product, StoreFailure reason,
                                                  const std::string& message)
{
    if (const auto pay = m_CurrentIpaiosPay.lock())
        pay->OnPurchaseFailed(product, reason, message);
}

std::string AppleDetailedStoreListener::EncodeReceipt(const std::string& receipt)
{
    return receipt.empty() ? std::string() : ToBase64(receipt);
}

std::optional<int> StoreFailureTextKey(StoreFailure reason)
{
    switch (reason)
    {
    case StoreFailure::PurchasingUnavailable:
        return 301;
    case StoreFailure::ExistingPurchasePending:
        return 302;
    case StoreFailure::ProductUnavailable:
        return 303;
    case StoreFailure::SignatureInvalid:
        return 304;
    case StoreFailure::UserCancelled:
        return 305;
    case StoreFailure::PaymentDeclined:
        return 306;
    case StoreFailure::DuplicateTransaction:
        return 307;
    case StoreFailure::Unknown:
        break;
    }
    return std::nullopt;
}

} // namespace Orvane
