#include "kernel/services/payment/PaymentManager.h"

#include "engine/base/Device.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/json/JsonUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/money.pb.h"
#include "kernel/net/simple/SimpleHttpSender.h"
#include "kernel/ui/prompts/UIAssistant.h"
#include "kernel/ui/prompts/UILocalMessages.h"

namespace Orvane
{
using namespace Engine;

namespace
{

constexpr float mc_PayTipTime = 3.5f;
constexpr int mc_Success = 1000;

std::shared_ptr<IPlatformPayment> MakePlatformPayment()
{
    switch (Device::GetPlatform())
    {
    case Platform::Android:
        return std::make_shared<PlatformPaymentAndroid>();
    case Platform::IPhone:
        return std::make_shared<PlatformPaymentIOS>();
    case Platform::Desktop:
        break;
    }
    return nullptr;
}

void Call(const PaymentManager::PayBack& back, bool result)
{
    if (back)
        back(result);
}

std::string FailureText(int code, const std::string& body)
{
    return body.empty() ? fmt::format("HTTP( {} )", code) : body;
}

} // namespace

void PaymentManager::InitPayment()
{
    m_CallBackObject = SceneObject::Find(PaymentConfig::CallBackObjectName);
    if (!m_CallBackObject)
    {
        m_CallBackObject = SceneObject::Create(PaymentConfig::CallBackObjectName);
        m_CallBackObject->AddComponent<PayCallBack>();
    }
    InitData();
    InitEvent();
}

void PaymentManager::InitData()
{
    m_CurrentPlatformPayment = MakePlatformPayment();
    if (m_CurrentPlatformPayment)
        m_CurrentPlatformPayment->Initialize();
}

void PaymentManager::InitEvent()
{
    // A second set-up replaces the listeners of the first instead of adding to them.
    RemoveEvent();
    EventDispatcher::AddEventListener(Events::PayEvent::IPZPayData,
                                      {this, &PaymentManager::IPZPayDataHandler});
    EventDispatcher::AddEventListener(Events::PayEvent::APPPayData, {this, &PaymentManager::PayDataHandler});
    // Both verification replies arrive as `VerifyReceiptData_S2C`, so that one listener serves them.
    EventDispatcher::AddEventListener(Events::PayEvent::IPZVerifyReceiptData,
                                      {this, &PaymentManager::IPZVerifyReceiptHanlde});
}

void PaymentManager::RemoveEvent()
{
    EventDispatcher::RemoveEventListener(Events::PayEvent::IPZPayData,
                                         {this, &PaymentManager::IPZPayDataHandler});
    EventDispatcher::RemoveEventListener(Events::PayEvent::APPPayData,
                                         {this, &PaymentManager::PayDataHandler});
    EventDispatcher::RemoveEventListener(Events::PayEvent::IPZVerifyReceiptData,
                                         {this, &PaymentManager::IPZVerifyReceiptHanlde});
}

void PaymentManager::Release()
{
    if (m_CurrentPlatformPayment)
        m_CurrentPlatformPayment->Release();
    m_CurrentPlatformPayment.reset();
    RemoveEvent();
}

void PaymentManager::UsePlatformPayment(std::shared_ptr<IPlatformPayment> platform)
{
    if (m_CurrentPlatformPayment)
        m_CurrentPlatformPayment->Release();
    m_CurrentPlatformPayment = std::move(platform);
    if (m_CurrentPlatformPayment)
        m_CurrentPlatformPayment->Initialize();
}

PayData PaymentManager::InitPayData(BuyType ty, int payChannel, std::span<const int> ids, int amount,
                                    int userID, const std::optional<std::string>& ordeNo)
{
    PayData data;
    data.userId = userID;
    data.payWay = payChannel;
    data.itemType = static_cast<int>(ty);
    data.amount = amount;
    data.ids = fmt::format("[{}]", fmt::join(ids, ","));
    data.orderNo = ordeNo;
    return data;
}

void PaymentManager::SendPay(BuyType ty, int payChannel, std::span<const int> ids, int amount, int userID,
                             PayBack Back)
{
    m_OnPayBack = std::move(Back);
    PaymentNetwork::Instance().SendPayData(InitPayData(ty, payChannel, ids, amount, userID));
}

void PaymentManager::SendShopPay(const std::string& message, PayBack Back)
{
    m_OnPayBack = std::move(Back);
    const auto order = JsonUtils::Deserialize<std::optional<ShopPayBackData>>(message);
    if (!order)
    {
        LogManager::Error("Shop pay order cannot be read");
        return Call(m_OnPayBack, false);
    }
    if (m_CurrentPlatformPayment)
        m_CurrentPlatformPayment->SendPay(*order);
}

void PaymentManager::SendIPAPay(int id, PayBack Back)
{
    m_OnPayBack = std::move(Back);
    PaymentNetwork::Instance().SendIPZPayData(id);
    UIAssistant::ShowWaiting();
}

void PaymentManager::RestoreTransactions()
{
    EventDispatcher::TriggerEvent(Events::PayEvent::RestoreTransactions);
}

void PaymentManager::SendWithdraw(int way, const std::string& info, WithdrawBack back)
{
    m_OnWithdrawBack = std::move(back);
    WithdrawData data;
    data.WithdrawWay = way;
    data.AutoInfo = info;
    if (m_CurrentPlatformPayment)
        m_CurrentPlatformPayment->SendWithdraw(data);
}

void PaymentManager::SendWithdrawConfirm(int way, const std::string& info, PayBack back)
{
    m_OnWithdrawConfirm = std::move(back);
    WithdrawConfirmData data;
    data.WithdrawWay = way;
    data.query = info;
    if (m_CurrentPlatformPayment)
        m_CurrentPlatformPayment->SendWithdrawConfirm(data);
}

AnswerList PaymentManager::Answer(const std::optional<std::string>& result)
{
    return {result.value_or("")};
}

void PaymentManager::PayResultHandle(const std::optional<std::string>& result)
{
    LogManager::Debug("收到支付回调消息：" + result.value_or(""));
    const bool paid = m_CurrentPlatformPayment && m_CurrentPlatformPayment->PayHandle(Answer(result));
    Call(m_OnPayBack, paid);
}

void PaymentManager::WithdrawResultHandle(const std::optional<std::string>& result)
{
    LogManager::Debug("提现授权登陆结束消息：");
    std::optional<std::string> code;
    if (m_CurrentPlatformPayment)
        code = m_CurrentPlatformPayment->WithdrawHandle(Answer(result));
    if (m_OnWithdrawBack)
        m_OnWithdrawBack(code);
}

void PaymentManager::WithdrawConfirmResultHandle(const std::optional<std::string>& result)
{
    LogManager::Debug("提现确认收款结束消息：" + result.value_or(""));
    const bool confirmed =
        m_CurrentPlatformPayment && m_CurrentPlatformPayment->WithdrawConfirmHandle(Answer(result));
    Call(m_OnWithdrawConfirm, confirmed);
}

void PaymentManager::PayDataHandler(const std::shared_ptr<APPPayBackData>& data, bool isSuccess)
{
    if (!isSuccess || !data)
        return Call(m_OnPayBack, false);
    if (m_CurrentPlatformPayment)
        m_CurrentPlatformPayment->SendPay(*data);
}

void PaymentManager::IPZPayDataHandler(const msg::GetProductID_S2C& data, bool isSuccess)
{
    if (!isSuccess)
    {
        UIAssistant::HideWaiting();
        return Call(m_OnPayBack, false);
    }
    IPAPayBackData purchase;
    purchase.productID = data.productid();
    purchase.OrderId = data.orderid();
    if (m_CurrentPlatformPayment)
        m_CurrentPlatformPayment->SendPay(purchase);
}

void PaymentManager::IPZVerifyReceiptHanlde(const msg::VerifyReceiptData_S2C& data, bool isSuccess,
                                            bool isOverProuced)
{
    LogManager::Info(std::string("内购成功或失败") + (isSuccess ? "True" : "False"));
    Call(m_OnPayBack, isSuccess);
    UIAssistant::HideWaiting();
    if (isOverProuced && m_CurrentPlatformPayment)
        m_CurrentPlatformPayment->PayHandle({data.transactionid()});
}

void PaymentNetwork::SendPayData(const PayData& data)
{
    const std::string json = JsonUtils::Serialize(data);
    SimpleHttpSender::Send(
        NetworkConnectors::ChargeURL(), json,
        [](const std::string& body) {
            LogManager::Debug("支付回调消息" + body);
            auto reply = JsonUtils::Deserialize<std::optional<APPPayBackData>>(body);
            if (!reply)
                return EventDispatcher::TriggerEvent(Events::PayEvent::APPPayData,
                                                     std::shared_ptr<APPPayBackData>(), false);
            auto shared = std::make_shared<APPPayBackData>(std::move(*reply));
            const bool success = shared->errCode == mc_Success;
            if (!success)
                UITips::Show(shared->errMsg, mc_PayTipTime);
            EventDispatcher::TriggerEvent(Events::PayEvent::APPPayData, shared, success);
        },
        [](int code, const std::string& body) {
            UITips::Show(FailureText(code, body), mc_PayTipTime);
            EventDispatcher::TriggerEvent(Events::PayEvent::APPPayData, std::shared_ptr<APPPayBackData>(),
                                          false);
        });
}

void PaymentNetwork::SendIPZPayData(int id)
{
    msg::GetProductID_C2S request;
    request.set_id(id);
    NetworkConnectors::Send(msg::Id_GetProductID_C2S, request);
}

void PaymentNetwork::SnedIPZVerifyReceiptData_Old(const std::string& ReceiptData, const std::string& OrderId)
{
    LogManager::Debug("Verify receipt of order: " + OrderId);
    msg::VerifyReceiptData_C2S request;
    request.set_receiptdata(ReceiptData);
    request.set_orderid(OrderId);
    NetworkConnectors::Send(msg::Id_VerifyReceiptData_C2S, request);
}

void PaymentNetwork::SnedIPZVerifyReceiptData(const std::string& TransactionID, const std::string& OrderId)
{
    LogManager::Debug("Verify transaction " + TransactionID + " of order: " + OrderId);
    msg::VerifyTransactionID_C2S request;
    request.set_transactionid(TransactionID);
    request.set_orderid(OrderId);
    NetworkConnectors::Send(msg::Id_VerifyTransactionID_C2S, request);
}

void PaymentNetwork::SendCancelTheIAPOrder(const std::string& OrderId)
{
    msg::CancelTheIAPOrder_C2S request;
    request.set_orderid(OrderId);
    NetworkConnectors::Send(msg::Id_CancelTheIAPOrder_C2S, request);
}

void PayCallBack::OnCreate()
{
    SceneManager::KeepAcrossScenes(Owner());
}

void PayCallBack::OnDestroy()
{
    PaymentManager::Instance().Release();
}

void PayCallBack::ReceivePayCallBackFormServer(const std::string& result)
{
    PaymentManager::Instance().PayResultHandle(result);
}

void PayCallBack::ReceiveWithdrawCallBackFormServer(const std::string& result)
{
    PaymentManager::Instance().WithdrawResultHandle(result);
}

void PayCallBack::ReceiveWithdrawCallBackWithdrawConfirmServer(const std::string& result)
{
    PaymentManager::Instance().WithdrawConfirmResultHandle(result);
}

} // namespace Orvane
