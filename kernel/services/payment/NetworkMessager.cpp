#include "kernel/services/payment/NetworkMessager.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/money.pb.h"
#include "kernel/ui/prompts/UILocalMessages.h"

namespace Orvane
{
namespace
{

constexpr float mc_TipTime = 3.5f;
constexpr int mc_Success = 1000;
/// The purchase failed verification, yet its store transaction is to be finished.
constexpr int mc_FinishAnyway = 1022;

template <class T>
std::optional<T> DecodeReply(const NetBytes& frame)
{
    std::uint16_t netID = 0;
    std::uint16_t errorID = 0;
    return NetDataWrapper::Decode<T>(*frame, netID, errorID);
}

void RaiseVerification(const msg::VerifyReceiptData_S2C& reply)
{
    if (reply.errcode() == mc_Success)
        return EventDispatcher::TriggerEvent(Events::PayEvent::IPZVerifyReceiptData, reply, true, true);
    UITips::Show("IOS内购支付结果异常：" + reply.errmsg(), mc_TipTime);
    EventDispatcher::TriggerEvent(Events::PayEvent::IPZVerifyReceiptData, reply, false,
                                  reply.errcode() == mc_FinishAnyway);
}

bool HandleProductID(const NetBytes& frame)
{
    const auto reply = DecodeReply<msg::GetProductID_S2C>(frame);
    if (!reply)
        return true;
    const bool success = reply->errcode() == mc_Success;
    if (!success)
        UITips::Show(reply->errmsg(), mc_TipTime);
    EventDispatcher::TriggerEvent(Events::PayEvent::IPZPayData, *reply, success);
    return true;
}

bool HandleVerifyReceipt(const NetBytes& frame)
{
    if (const auto reply = DecodeReply<msg::VerifyReceiptData_S2C>(frame))
        RaiseVerification(*reply);
    return true;
}

bool HandleVerifyTransaction(const NetBytes& frame)
{
    const auto reply = DecodeReply<msg::VerifyTransactionID_S2C>(frame);
    if (!reply)
        return true;
    // The bus holds one signature per event, so the reply travels as the receipt reply of the same fields.
    msg::VerifyReceiptData_S2C same;
    same.set_errcode(reply->errcode());
    same.set_errmsg(reply->errmsg());
    same.set_transactionid(reply->transactionid());
    RaiseVerification(same);
    return true;
}

bool HandleCancelOrder(const NetBytes& frame)
{
    if (const auto reply = DecodeReply<msg::CancelTheIAPOrder_S2C>(frame))
        LogManager::Info(reply->errcode() == mc_Success ? "结束订单成功" : "结束订单失败");
    return true;
}

} // namespace

void NetworkMessager::Initialize()
{
    NetBytesReceiveManager::AddReceiver<Receiver>();
}

void NetworkMessager::Exit()
{
    NetBytesReceiveManager::RemoveReceiver<Receiver>();
}

void NetworkMessager::Receiver::RegisterCallback()
{
    AddByteCallback(msg::Id_GetProductID_S2C, &HandleProductID);
    AddByteCallback(msg::Id_VerifyReceiptData_S2C, &HandleVerifyReceipt);
    AddByteCallback(msg::Id_VerifyTransactionID_S2C, &HandleVerifyTransaction);
    AddByteCallback(msg::Id_CancelTheIAPOrder_S2C, &HandleCancelOrder);
}

} // namespace Orvane
