#pragma once

#include "engine/device/Java.h"
#include "engine/device/Store.h"
#include "kernel/services/payment/PaymentData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane
{

using JavaActivity = std::optional<Engine::JavaHandle>;
using AnswerList = std::vector<std::string>;

/// The readers of the apps' answer texts, as the Java side passes them on.
struct PayAnswers
{
    /// "resultStatus=9000" ending at a word boundary, or the JSON member "resultStatus" with the string
    /// "9000".
    static bool IsAlipaySuccess(const std::string& answer);
    /// Paid only when the first decimal number after "wechat", read with its sign, is exactly 0.
    static bool IsWeChatSuccess(const std::string& answer);
    /// The text after "auth_code=" up to the next "&" or double quote; empty when there is none.
    static std::string AlipayAuthCode(const std::string& answer);
    /// The number after "wechat pay result:", or -1.
    static long long WeChatResult(const std::string& answer);
    /// The run of letters, digits and underscores after "wechat code:", or nothing.
    static std::optional<std::string> WeChatCode(const std::string& answer);
};

/// The Java object behind an Alipay or WeChat channel.
class IAlipayOrWeChat
{
public:
    virtual ~IAlipayOrWeChat() = default;

    std::optional<Engine::JavaHandle> Utils;

    virtual void AndroidInit(const JavaActivity& currentActivity) = 0;
    virtual void IOSInit() {}
    virtual bool IsInstalled() = 0;

protected:
    /// AndroidInit on Android, IOSInit where there is no activity.
    void InitFor(const JavaActivity& currentActivity);
    /// A Java call whose failure is logged; false then.
    bool CallJava(std::string_view method, Engine::JavaArguments arguments);
};

class BaseAlipay : public IAlipayOrWeChat
{
public:
    void AndroidInit(const JavaActivity& currentActivity) override;
    bool IsInstalled() override { return true; }
};

class BaseWeChat : public IAlipayOrWeChat
{
public:
    static constexpr char Android_WeChatInit[] = "WeChatInit";
    static constexpr char Android_IsWechatInstalled[] = "IsWechatInstalled";
    static constexpr char TipStr[] = "系统检测到您还未安装微信。";

    void Init(const JavaActivity& currentActivity) { AndroidInit(currentActivity); }
    void AndroidInit(const JavaActivity& currentActivity) override;
    /// A missing app shows `TipStr` for 2 seconds.
    bool IsInstalled() override;
};

class IPay
{
public:
    virtual ~IPay() = default;

    virtual void Initialize(const JavaActivity& currentActivity) = 0;
    virtual void Release() = 0;
    virtual void AndroidSendPay(const IBasePayBackData& record, const JavaActivity& currentActivity) = 0;
    virtual void IOSSendPay(const IBasePayBackData& record) = 0;
    virtual bool PayHanlde(const AnswerList& list) = 0;
};

class IWithdraw
{
public:
    virtual ~IWithdraw() = default;

    virtual void Initialize(const JavaActivity& currentActivity) = 0;
    virtual void Release() = 0;
    virtual void AndroidSendWithdraw(const IBasePayBackData& record, const JavaActivity& currentActivity) = 0;
    virtual void IOSSendWithdraw(const IBasePayBackData& record) = 0;
    /// The authorisation code, or nothing.
    virtual std::optional<std::string> WithdrawHanlde(const AnswerList& list) = 0;
    virtual void AndroidSendWithdrawConfirm(const IBasePayBackData& record,
                                            const JavaActivity& currentActivity) = 0;
    virtual void IOSSendWithdrawConfirm(const IBasePayBackData& record) = 0;
    virtual bool WithdrawConfirmHanlde(const AnswerList& list) = 0;
};

class AlipayPay final : public BaseAlipay, public IPay
{
public:
    static constexpr char Android_AliPayReq[] = "AliPayV2";
    static constexpr char mc_Success[] = "9000";

    void Initialize(const JavaActivity& currentActivity) override { InitFor(currentActivity); }
    void Release() override { Utils.reset(); }
    void AndroidSendPay(const IBasePayBackData& record, const JavaActivity& currentActivity) override;
    void IOSSendPay(const IBasePayBackData& record) override;
    bool PayHanlde(const AnswerList& list) override;
};

class AlipayWithdraw final : public BaseAlipay, public IWithdraw
{
public:
    static constexpr char Android_AliWihtdrawReq[] = "AuthV2";
    static constexpr char mc_Success[] = "9000";

    void Initialize(const JavaActivity& currentActivity) override { InitFor(currentActivity); }
    void Release() override { Utils.reset(); }
    void AndroidSendWithdraw(const IBasePayBackData& record, const JavaActivity& currentActivity) override;
    void IOSSendWithdraw(const IBasePayBackData& record) override;
    std::optional<std::string> WithdrawHanlde(const AnswerList& list) override;
    void AndroidSendWithdrawConfirm(const IBasePayBackData&, const JavaActivity&) override {}
    void IOSSendWithdrawConfirm(const IBasePayBackData&) override {}
    bool WithdrawConfirmHanlde(const AnswerList&) override { return true; }
};

class WeChatPay final : public BaseWeChat, public IPay
{
public:
    static constexpr char Android_WeChatPayReq[] = "WeChatPayReq";
    static constexpr char mc_Wechat[] = "wechat";
    static constexpr char mc_WXSuccessID[] = "0";

    void Initialize(const JavaActivity& currentActivity) override { InitFor(currentActivity); }
    void Release() override { Utils.reset(); }
    void AndroidSendPay(const IBasePayBackData& record, const JavaActivity& currentActivity) override;
    void IOSSendPay(const IBasePayBackData& record) override;
    bool PayHanlde(const AnswerList& list) override;
};

class WeChatWithdraw final : public BaseWeChat, public IWithdraw
{
public:
    static constexpr char Android_WechatWihtdrawReq[] = "WeChatSendAuthReq";
    static constexpr char Android_WeChatOpenBusinessView[] = "WeChatOpenBusinessView";
    static constexpr char Success[] = "success";

    void Initialize(const JavaActivity& currentActivity) override { InitFor(currentActivity); }
    void Release() override { Utils.reset(); }
    void AndroidSendWithdraw(const IBasePayBackData& record, const JavaActivity& currentActivity) override;
    void IOSSendWithdraw(const IBasePayBackData& record) override;
    std::optional<std::string> WithdrawHanlde(const AnswerList& list) override;
    void AndroidSendWithdrawConfirm(const IBasePayBackData& record,
                                    const JavaActivity& currentActivity) override;
    void IOSSendWithdrawConfirm(const IBasePayBackData& record) override;
    bool WithdrawConfirmHanlde(const AnswerList& list) override;
};

enum class ShareType
{
    Web = 0,
    Picture = 1,
};
ORVANE_ENUM(ShareType, Web, Picture)

struct WsChatShareParams
{
    ShareType type = ShareType::Web;
    std::string title;
    std::string note;
    std::string url;
    std::string thumb; ///< The bytes of the picture shown with the link.
    int scene = 0;
};

/// Shares a web page to WeChat.
class WeChatShare final : public BaseWeChat
{
public:
    static constexpr char Android_WeChatShare[] = "WeChatShare";

    /// Sends nothing when WeChat is missing.
    void Share(const WsChatShareParams& parameters);
};

class AppleDetailedStoreListener;

/// Buys products of the iOS store and has each purchase verified by the game server.
class IPAIOSPay final : public IPay, public std::enable_shared_from_this<IPAIOSPay>
{
public:
    void Initialize(const JavaActivity& currentActivity) override;
    void Release() override;
    void AndroidSendPay(const IBasePayBackData&, const JavaActivity&) override {}
    void IOSSendPay(const IBasePayBackData& record) override;
    /// Finishes the pending purchases of the transaction ids; always true.
    bool PayHanlde(const AnswerList& list) override;
    void RestoreTransactions() {}

    /// None while the store is not set up.
    Engine::Store* StoreController() const { return m_StoreController; }
    const std::optional<IPAPayBackData>& CurrentIPAPayBackData() const { return m_CurrentIPAPayBackData; }
    const std::vector<IPAPayBackData>& ChargeProducts() const { return m_ChargeProducts; }
    const std::vector<Engine::StoreProduct>& PendingProducts() const { return m_Products; }

private:
    friend class AppleDetailedStoreListener;

    void Init();
    void InitIPA();
    Engine::PurchaseProcessing ProcessPurchase(const Engine::StoreProduct& product);
    void OnPurchaseFailed(const Engine::StoreProduct& product, Engine::StoreFailure reason,
                          const std::string& message);

    Engine::Store* m_StoreController = nullptr;
    std::optional<IPAPayBackData> m_CurrentIPAPayBackData;
    std::vector<IPAPayBackData> m_ChargeProducts;
    std::vector<Engine::StoreProduct> m_Products;
    std::shared_ptr<AppleDetailedStoreListener> m_Listener;
};

/// The iOS store's listener for one `IPAIOSPay`.
class AppleDetailedStoreListener final : public Engine::StoreListener
{
public:
    explicit AppleDetailedStoreListener(std::weak_ptr<IPAIOSPay> pay) : m_CurrentIpaiosPay(std::move(pay)) {}

    void OnInitialized(Engine::Store& controller) override;
    void OnInitializeFailed(Engine::StoreInitializationFailure reason, const std::string& message) override;
    Engine::PurchaseProcessing ProcessPurchase(const Engine::StoreProduct& product) override;
    void OnPurchaseFailed(const Engine::StoreProduct& product, Engine::StoreFailure reason,
                          const std::string& message) override;

    /// The Base64 text of the receipt's bytes; empty for an empty receipt.
    static std::string EncodeReceipt(const std::string& receipt);

private:
    std::weak_ptr<IPAIOSPay> m_CurrentIpaiosPay;
};

/// The language key of the tip for a failed store purchase, or nothing for an unknown reason.
std::optional<int> StoreFailureTextKey(Engine::StoreFailure reason);

} // namespace Orvane
