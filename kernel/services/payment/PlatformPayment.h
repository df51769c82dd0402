#pragma once

#include "kernel/services/payment/PaymentChannels.h"

#include <memory>
#include <vector>

namespace Orvane
{

/// Picks the payment channel of a pay type on the platform the app runs on. At most one pay and one
/// withdrawal step are in progress: sending makes a channel current, the next answer clears it.
class IPlatformPayment
{
public:
    virtual ~IPlatformPayment() = default;

    virtual void Initialize() = 0;
    virtual void Release() = 0;
    virtual void SendPay(const IBasePayBackData& record) = 0;
    virtual bool PayHandle(const AnswerList& list) = 0;
    virtual void SendWithdraw(const IBasePayBackData& record) = 0;
    virtual std::optional<std::string> WithdrawHandle(const AnswerList& list) = 0;
    virtual void SendWithdrawConfirm(const IBasePayBackData& record) = 0;
    virtual bool WithdrawConfirmHandle(const AnswerList& list) = 0;
};

class BasePlatformPayment : public IPlatformPayment
{
public:
    BasePlatformPayment();

    void Initialize() override {}
    /// Releases every pay channel and empties the pay table; the withdraw table stays.
    void Release() override;

    std::shared_ptr<IPay> FindPay(PayType type) const;
    std::shared_ptr<IWithdraw> FindWithdraw(PayType type) const;

protected:
    /// The channels in table order.
    void InitializeChannels(const JavaActivity& activity);
    /// Answers of a step that none is in progress for are logged with `missing`.
    bool HandlePay(const AnswerList& list);
    std::optional<std::string> HandleWithdraw(const AnswerList& list, std::string_view missing);
    bool HandleWithdrawConfirm(const AnswerList& list);

    std::vector<std::pair<PayType, std::shared_ptr<IPay>>> m_DicIPay;
    std::shared_ptr<IPay> m_CurrentPay;
    std::vector<std::pair<PayType, std::shared_ptr<IWithdraw>>> m_DicWithdraw;
    std::shared_ptr<IWithdraw> m_CurrentWithdraw;
};

class PlatformPaymentAndroid final : public BasePlatformPayment
{
public:
    void Initialize() override;
    void Release() override;
    void SendPay(const IBasePayBackData& record) override;
    bool PayHandle(const AnswerList& list) override { return HandlePay(list); }
    void SendWithdraw(const IBasePayBackData& record) override;
    std::optional<std::string> WithdrawHandle(const AnswerList& list) override
    {
        return HandleWithdraw(list, "当前提现授权登陆为空，请检查");
    }
    void SendWithdrawConfirm(const IBasePayBackData& record) override;
    bool WithdrawConfirmHandle(const AnswerList& list) override { return HandleWithdrawConfirm(list); }

private:
    JavaActivity m_CurrentActivity;
};

class PlatformPaymentIOS final : public BasePlatformPayment
{
public:
    void Initialize() override { InitializeChannels(std::nullopt); }
    void SendPay(const IBasePayBackData& record) override;
    bool PayHandle(const AnswerList& list) override { return HandlePay(list); }
    void SendWithdraw(const IBasePayBackData& record) override;
    std::optional<std::string> WithdrawHandle(const AnswerList& list) override
    {
        return HandleWithdraw(list, "当前提现为空，请检查");
    }
    void SendWithdrawConfirm(const IBasePayBackData& record) override;
    bool WithdrawConfirmHandle(const AnswerList& list) override { return HandleWithdrawConfirm(list); }
};

/// A development stand-in that reports every payment as paid without any app. It is never chosen by the
/// platform: only code that asks for it gets it.
class PlatformPaymentWindows final : public BasePlatformPayment
{
public:
    void SendPay(const IBasePayBackData& record) override;
    bool PayHandle(const AnswerList& list) override;
    void SendWithdraw(const IBasePayBackData&) override {}
    std::optional<std::string> WithdrawHandle(const AnswerList&) override { return std::nullopt; }
    void SendWithdrawConfirm(const IBasePayBackData&) override {}
    bool WithdrawConfirmHandle(const AnswerList&) override { return true; }
};

} // namespace Orvane
