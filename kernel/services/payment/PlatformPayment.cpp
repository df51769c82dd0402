#include "kernel/services/payment/PlatformPayment.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/core/platform/ApplicationPackManager.h"
#include "kernel/services/payment/PaymentManager.h"

#include <algorithm>

namespace Orvane
{

namespace
{

template <class Table>
auto Find(const Table& table, PayType type) -> decltype(table.front().second)
{
    const auto found = std::ranges::find(table, type, &Table::value_type::first);
    return found == table.end() ? nullptr : found->second;
}

} // namespace

BasePlatformPayment::BasePlatformPayment()
{
    m_DicIPay.emplace_back(PayType::WeChat, std::make_shared<WeChatPay>());
    m_DicIPay.emplace_back(PayType::Alipay, std::make_shared<AlipayPay>());
    m_DicIPay.emplace_back(PayType::IAP_IOS, std::make_shared<IPAIOSPay>());
    m_DicWithdraw.emplace_back(PayType::WeChat, std::make_shared<WeChatWithdraw>());
    m_DicWithdraw.emplace_back(PayType::Alipay, std::make_shared<AlipayWithdraw>());
}

void BasePlatformPayment::Release()
{
    for (const auto& [type, pay] : m_DicIPay)
        pay->Release();
    m_DicIPay.clear();
    m_CurrentPay.reset();
}

std::shared_ptr<IPay> BasePlatformPayment::FindPay(PayType type) const
{
    return Find(m_DicIPay, type);
}

std::shared_ptr<IWithdraw> BasePlatformPayment::FindWithdraw(PayType type) const
{
    return Find(m_DicWithdraw, type);
}

void BasePlatformPayment::InitializeChannels(const JavaActivity& activity)
{
    for (const auto& [type, pay] : m_DicIPay)
        pay->Initialize(activity);
    for (const auto& [type, withdraw] : m_DicWithdraw)
        withdraw->Initialize(activity);
}

bool BasePlatformPayment::HandlePay(const AnswerList& list)
{
    if (!m_CurrentPay)
    {
        LogManager::Error("当前支付为空，请检查");
        return false;
    }
    const std::shared_ptr<IPay> pay = std::exchange(m_CurrentPay, nullptr);
    return pay->PayHanlde(list);
}

std::optional<std::string> BasePlatformPayment::HandleWithdraw(const AnswerList& list,
                                                               std::string_view missing)
{
    if (!m_CurrentWithdraw)
    {
        LogManager::Error(missing);
        return std::nullopt;
    }
    const std::shared_ptr<IWithdraw> withdraw = std::exchange(m_CurrentWithdraw, nullptr);
    return withdraw->WithdrawHanlde(list);
}

bool BasePlatformPayment::HandleWithdrawConfirm(const AnswerList& list)
{
    if (!m_CurrentWithdraw)
    {
        LogManager::Error("当前提现授权登陆为空，请检查");
        return false;
    }
    const std::shared_ptr<IWithdraw> withdraw = std::exchange(m_CurrentWithdraw, nullptr);
    return withdraw->WithdrawConfirmHanlde(list);
}

void PlatformPaymentAndroid::Initialize()
{
    m_CurrentActivity = ApplicationPackManager::CurrentActivity();
    InitializeChannels(m_CurrentActivity);
}

void PlatformPaymentAndroid::Release()
{
    BasePlatformPayment::Release();
    m_CurrentActivity.reset();
}

void PlatformPaymentAndroid::SendPay(const IBasePayBackData& record)
{
    if (auto pay = FindPay(record.CurrentPayType()))
    {
        m_CurrentPay = pay;
        pay->AndroidSendPay(record, m_CurrentActivity);
    }
}

void PlatformPaymentAndroid::SendWithdraw(const IBasePayBackData& record)
{
    if (auto withdraw = FindWithdraw(record.CurrentPayType()))
    {
        m_CurrentWithdraw = withdraw;
        withdraw->AndroidSendWithdraw(record, m_CurrentActivity);
    }
}

void PlatformPaymentAndroid::SendWithdrawConfirm(const IBasePayBackData& record)
{
    if (auto withdraw = FindWithdraw(record.CurrentPayType()))
    {
        m_CurrentWithdraw = withdraw;
        withdraw->AndroidSendWithdrawConfirm(record, m_CurrentActivity);
    }
}

void PlatformPaymentIOS::SendPay(const IBasePayBackData& record)
{
    if (auto pay = FindPay(record.CurrentPayType()))
    {
        m_CurrentPay = pay;
        pay->IOSSendPay(record);
    }
}

void PlatformPaymentIOS::SendWithdraw(const IBasePayBackData& record)
{
    if (auto withdraw = FindWithdraw(record.CurrentPayType()))
    {
        m_CurrentWithdraw = withdraw;
        withdraw->IOSSendWithdraw(record);
    }
}

void PlatformPaymentIOS::SendWithdrawConfirm(const IBasePayBackData& record)
{
    if (auto withdraw = FindWithdraw(record.CurrentPayType()))
    {
        m_CurrentWithdraw = withdraw;
        withdraw->IOSSendWithdrawConfirm(record);
    }
}

void PlatformPaymentWindows::SendPay(const IBasePayBackData& /*record*/)
{
    PaymentManager::Instance().PayResultHandle(std::nullopt);
}

bool PlatformPaymentWindows::PayHandle(const AnswerList& /*list*/)
{
    LogManager::Info("Window平台，默认支付成功");
    return true;
}

} // namespace Orvane
