#pragma once

#include "engine/scene/Component.h"
#include "kernel/core/runtime/Singleton.h"
#include "kernel/services/payment/PlatformPayment.h"

#include <memory>
#include <optional>
#include <span>

namespace msg
{
class GetProductID_S2C;
class VerifyReceiptData_S2C;
} // namespace msg

namespace Orvane
{

/// The older payment front end: tops up through the Alipay and WeChat apps, pays shop orders, buys products
/// of the iOS store and withdraws to an Alipay or WeChat account. It only routes: the platform layer picks
/// the channel, `PaymentNetwork` talks to the servers, and the Java side answers to the object "PayCallBack".
/// Each kind of request keeps the callback of the latest one, also after use. Main thread only.
class PaymentManager final : public Singleton<PaymentManager>
{
public:
    using PayBack = Engine::Action<bool>;
    using WithdrawBack = Engine::Action<const std::optional<std::string>&>;

    /// Makes the object "PayCallBack", the platform layer of the reported platform (none on a desktop) and
    /// the listeners of the pay events.
    void InitPayment();
    void Release();

    /// Puts a platform layer in place of the one the platform picked, as a development build may want.
    void UsePlatformPayment(std::shared_ptr<IPlatformPayment> platform);
    const std::shared_ptr<IPlatformPayment>& CurrentPlatformPayment() const
    {
        return m_CurrentPlatformPayment;
    }

    void SendPay(BuyType ty, int payChannel, std::span<const int> ids, int amount, int userID, PayBack Back);
    /// `message` is a shop order as JSON text.
    void SendShopPay(const std::string& message, PayBack Back);
    void SendIPAPay(int id, PayBack Back);
    void RestoreTransactions();
    void SendWithdraw(int way, const std::string& info, WithdrawBack back);
    void SendWithdrawConfirm(int way, const std::string& info, PayBack back);

    /// The Java side's answers.
    void PayResultHandle(const std::optional<std::string>& result);
    void WithdrawResultHandle(const std::optional<std::string>& result);
    void WithdrawConfirmResultHandle(const std::optional<std::string>& result);

    void PayDataHandler(const std::shared_ptr<APPPayBackData>& data, bool isSuccess);
    void IPZPayDataHandler(const msg::GetProductID_S2C& data, bool isSuccess);
    void IPZVerifyReceiptHanlde(const msg::VerifyReceiptData_S2C& data, bool isSuccess, bool isOverProuced);

    static PayData InitPayData(BuyType ty, int payChannel, std::span<const int> ids, int amount, int userID,
                               const std::optional<std::string>& ordeNo = std::nullopt);

private:
    friend Singleton<PaymentManager>;
    PaymentManager() = default;

    void InitData();
    void InitEvent();
    void RemoveEvent();
    static AnswerList Answer(const std::optional<std::string>& result);

    PayBack m_OnPayBack;
    WithdrawBack m_OnWithdrawBack;
    PayBack m_OnWithdrawConfirm;
    std::shared_ptr<IPlatformPayment> m_CurrentPlatformPayment;
    Engine::Ref<Engine::SceneObject> m_CallBackObject;
};

/// Sends the payment requests: top-ups to the pay server as JSON, store requests to the game server.
class PaymentNetwork final : public Singleton<PaymentNetwork>
{
public:
    /// Raises "PayEvent.APPPayData" with the reply, or with none when it failed.
    void SendPayData(const PayData& data);
    void SendIPZPayData(int id);
    void SnedIPZVerifyReceiptData_Old(const std::string& ReceiptData, const std::string& OrderId);
    void SnedIPZVerifyReceiptData(const std::string& TransactionID, const std::string& OrderId);
    void SendCancelTheIAPOrder(const std::string& OrderId);

private:
    friend Singleton<PaymentNetwork>;
    PaymentNetwork() = default;
};

/// On the object "PayCallBack", which survives scene loads: hands the Java side's answers to the manager, and
/// releases the manager when it is destroyed.
class PayCallBack final : public Engine::Component
{
public:
    void ReceivePayCallBackFormServer(const std::string& result);
    void ReceiveWithdrawCallBackFormServer(const std::string& result);
    void ReceiveWithdrawCallBackWithdrawConfirmServer(const std::string& result);

private:
    void OnCreate() override;
    void OnDestroy() override;

    ORVANE_TYPE(PayCallBack, Engine::Component)
    ORVANE_METHODS(ReceivePayCallBackFormServer, ReceiveWithdrawCallBackFormServer,
                   ReceiveWithdrawCallBackWithdrawConfirmServer)
};

} // namespace Orvane
