#pragma once

#include "engine/device/Java.h"
#include "engine/device/Store.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "kernel/services/payment/PaymentData.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Orvane
{

struct ChargeConfig
{
    static constexpr char ClassName[] = "ChargeManager";
    static constexpr char FuncName[] = "HandlePaymentReceive";
    static constexpr char AndroidClassWeChat[] = "WeChatActivity";
    static constexpr char AndroidClassAlipay[] = "AlipayActivity";
};

enum class ChargeMode
{
    Apple = 0,
    WeChat = 1,
    Alipay = 2,
};
ORVANE_ENUM(ChargeMode, Apple, WeChat, Alipay)

enum class ChargePlatform
{
    Windows = 0,
    Android = 1,
    IOS = 2,
};
ORVANE_ENUM(ChargePlatform, Windows, Android, IOS)

/// The top-up request of the newer front end.
struct ChargeSendData
{
    int userID = 0;
    int typeID = 0;
    int payMode = 0;
    int amount = 0;
    std::string orderID;
    std::string goods;

    ORVANE_TYPE(ChargeSendData, void, userID, typeID, payMode, amount, orderID, goods)
};

struct WeChatPayData
{
    std::string appid;
    std::string partnerid;
    std::string prepayid;
    std::string noncestr;
    std::string timestamp;
    std::string package;
    std::string sign;

    ORVANE_TYPE(WeChatPayData, void, appid, partnerid, prepayid, noncestr, timestamp, package, sign)
};

/// The pay server's reply; `statusCode` 1000 is success.
struct ChargeReceiveData
{
    int payMode = 0;
    int statusCode = 0;
    std::string errorMessage;
    std::string orderID;
    std::string payUrl;
    std::optional<WeChatPayData> weChatData;

    ORVANE_TYPE(ChargeReceiveData, void, payMode, statusCode, errorMessage, orderID, payUrl, weChatData)
};

struct ChargeProducts
{
    std::string productID;
    StoreProductType productType = StoreProductType::Consumable;
};

/// Decides what an app's answer means, and may take part in the store's work.
class IChargeChannel
{
public:
    virtual ~IChargeChannel() = default;

    virtual void Initialize() = 0;
    virtual void Exit() = 0;
    virtual void Update() = 0;
    virtual void ChargeReset() = 0;
    virtual void ChargeSend(const std::string& productID) = 0;
    virtual void ChargeReceive(int orderID, const std::string& notify) = 0;
    /// False when the reply cannot start a payment, so that the request has failed.
    virtual bool PaymentSend(const ChargeReceiveData& data) = 0;
    virtual bool PaymentReceive(const std::string& notify) = 0;
    virtual std::string_view TypeName() const = 0;
};

class ChargeChannelBase : public IChargeChannel
{
public:
    void Initialize() override {}
    void Exit() override {}
    void Update() override {}
    void ChargeReset() override {}
    void ChargeSend(const std::string& /*productID*/) override {}
    void ChargeReceive(int /*orderID*/, const std::string& /*notify*/) override {}
    bool PaymentSend(const ChargeReceiveData& data) override;
    bool PaymentReceive(const std::string& /*notify*/) override { return false; }
};

/// The channel of every build: reads the Alipay and WeChat answers.
class ChargeChannelNone final : public ChargeChannelBase
{
public:
    /// A WeChat answer is paid when the first number after "wechat" is 0; an Alipay status when the first
    /// number after "resultStatus" is 9000; any other answer when it holds 9000 as a whole number.
    bool PaymentReceive(const std::string& notify) override;
    std::string_view TypeName() const override { return "Orvane.ChargeChannelNone"; }
};

/// A vendor's channel, which logs its answers and pays nothing.
class ChargeChannelVendor : public ChargeChannelBase
{
public:
    explicit ChargeChannelVendor(std::string word)
        : m_Word(std::move(word)), m_Name("Orvane.ChargeChannel" + m_Word)
    {
    }

    bool PaymentReceive(const std::string& notify) override;
    std::string_view TypeName() const override { return m_Name; }

private:
    std::string m_Word;
    std::string m_Name;
};

class ChargeChannelApple final : public ChargeChannelVendor
{
public:
    ChargeChannelApple() : ChargeChannelVendor("Apple") {}
    void Initialize() override {}
    void ChargeSend(const std::string& /*productID*/) override {}
};

class ChargeChannelHonor final : public ChargeChannelVendor
{
public:
    ChargeChannelHonor() : ChargeChannelVendor("Honor") {}
};

class ChargeChannelHuawei final : public ChargeChannelVendor
{
public:
    ChargeChannelHuawei() : ChargeChannelVendor("Huawei") {}
};

class ChargeChannelMeizu final : public ChargeChannelVendor
{
public:
    ChargeChannelMeizu() : ChargeChannelVendor("Meizu") {}
};

class ChargeChannelOppo final : public ChargeChannelVendor
{
public:
    ChargeChannelOppo() : ChargeChannelVendor("Oppo") {}
};

class ChargeChannelTencent final : public ChargeChannelVendor
{
public:
    ChargeChannelTencent() : ChargeChannelVendor("Tencent") {}
};

/// A vendor channel that remembers the product being charged and its order.
class ChargeChannelCharging : public ChargeChannelVendor
{
public:
    using ChargeChannelVendor::ChargeChannelVendor;

    void ChargeSend(const std::string& productID) override;
    void ChargeReceive(int orderID, const std::string& notify) override;
    void ChargeReset() override;

    bool Charging() const { return m_Charging; }
    int OrderID() const { return m_OrderID; }
    const std::string& ProductID() const { return m_ProductID; }

private:
    bool m_Charging = false;
    int m_OrderID = -1;
    std::string m_ProductID;
};

class ChargeChannelMi final : public ChargeChannelCharging
{
public:
    ChargeChannelMi() : ChargeChannelCharging("Mi") {}
};

class ChargeChannelVivo final : public ChargeChannelCharging
{
public:
    ChargeChannelVivo() : ChargeChannelCharging("Vivo") {}
};

/// A development stand-in that reports every answer as paid; no build selects it.
class ChargeChannelWindows final : public ChargeChannelBase
{
public:
    bool PaymentSend(const ChargeReceiveData& data) override;
    bool PaymentReceive(const std::string& notify) override;
    std::string_view TypeName() const override { return "Orvane.ChargeChannelWindows"; }
};

/// How one pay mode starts its app.
class IChargePayment
{
public:
    virtual ~IChargePayment() = default;

    virtual void Initialize() = 0;
    virtual void Exit() = 0;
    /// False when the reply lacks what the app needs.
    virtual bool Payment(const ChargeReceiveData& data) = 0;
};

class ChargePaymentBase : public IChargePayment
{
public:
    void Initialize() override {}
    void Exit() override {}
};

class ChargePaymentApple final : public ChargePaymentBase
{
public:
    bool Payment(const ChargeReceiveData& /*data*/) override { return true; }
};

class ChargePaymentNone final : public ChargePaymentBase
{
public:
    bool Payment(const ChargeReceiveData& /*data*/) override { return true; }
};

class ChargePaymentAlipay final : public ChargePaymentBase
{
public:
    static constexpr int mc_NoExistPrompt = -1;
    static constexpr char mc_AlipayExist[] = "AlipayExist";
    static constexpr char mc_AlipayPayment[] = "AlipayPayment";

    void Initialize() override;
    void Exit() override { m_AndroidObj.reset(); }
    bool Payment(const ChargeReceiveData& data) override;
    /// A missing app shows the local message panel.
    bool ExistAlipay() const;

private:
    std::optional<Engine::JavaHandle> m_AndroidObj;
};

class ChargePaymentWeChat final : public ChargePaymentBase
{
public:
    static constexpr int mc_NoExistPrompt = -1;
    static constexpr char mc_WechatExist[] = "WechatExist";
    static constexpr char mc_WeChatInit[] = "WeChatInitialize";
    static constexpr char mc_WeChatPayment[] = "WeChatPayment";

    void Initialize() override;
    void Exit() override { m_AndroidObj.reset(); }
    bool Payment(const ChargeReceiveData& data) override;
    bool ExistWechat() const;

private:
    std::optional<Engine::JavaHandle> m_AndroidObj;
};

/// Goods that a charge can carry; nothing implements it yet.
class IChargeGoods
{
public:
    virtual ~IChargeGoods() = default;
    virtual void Initialize() = 0;
};

/// The purchaser of the charge front end; it has no work of its own yet.
class ChargePurchaser
{
public:
    ChargePurchaser() = delete;
    static void Initialize() {}
    static void Exit() {}
};

/// The payment kinds by pay mode, each made on first use and kept until `Exit`.
class ChargePaymentManager
{
public:
    static constexpr char WeChatTag[] = "wechat";
    static constexpr char WeChatSucceed[] = "0";
    static constexpr char AlipaySucceed[] = "9000";

    static void Initialize() {}
    static void Exit();
    static IChargePayment& GetPayment(int mode);
    static std::unique_ptr<IChargePayment> CreatePayment(int mode);
};

/// The newer payment front end, on the scene object "ChargeManager" to which the Java side sends the app's
/// answer. It is also the listener of the store. Main thread only.
class ChargeManager final : public Engine::Component
{
public:
    using Finished = Engine::Action<bool>;

    static Engine::Ref<ChargeManager> Instance();
    static IChargeChannel* Channel();

    static void ChargeSend(int userID, int typeID, ChargeMode mode, int amount, std::span<const int> goodList,
                           Finished finished);
    /// An empty id does nothing.
    static void ChargeSend(const std::string& productID);
    static void ChargeReceive(int orderID, const std::string& notify);
    static void ChargeReset();

    static ChargeSendData CreateSendData(int userID, int typeID, ChargeMode mode, int amount,
                                         std::span<const int> goodList, const std::string& orderID = {});
    static void SendImpl(const ChargeSendData& sendData, Finished finished);

    void HandlePaymentReceive(const std::string& notify);

    void InitProducts();
    void ReceiveProducts(const std::string& netData);
    /// Confirms the pending purchases of these store transaction ids.
    void ReceiveOrders(std::span<const std::string> orders);
    bool IsInitialized() const { return m_Initialized; }
    void PurchaseDeferred(const Engine::StoreProduct& product);
    void RestoreTransactions() {}
    void RestorePurchase(const std::string& /*productID*/) {}
    /// Once the store is set up, wait for its controller; the second then buys the product at `index`.
    Engine::Routine RestoreTransactionsImpl();
    Engine::Routine RestorePurchaseImpl(int index);

    void OnInitialized(Engine::Store& controller);
    void OnInitializeFailed(Engine::StoreInitializationFailure reason, const std::string& message);
    Engine::PurchaseProcessing ProcessPurchase(const Engine::StoreProduct& product);
    void OnPurchaseFailed(const Engine::StoreProduct& product, Engine::StoreFailure reason);

    static std::string EncodeReceipt(const std::string& receipt);

    const std::vector<Engine::StoreProduct>& Processing() const { return m_Processing; }

private:
    static void InitChargeChannel();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    bool m_Initialized = false;
    Engine::Store* m_Controller = nullptr;
    std::vector<ChargeProducts> m_Products;
    std::vector<Engine::StoreProduct> m_Processing;
    std::shared_ptr<Engine::StoreListener> m_Listener;

    ORVANE_TYPE(ChargeManager, Engine::Component)
    ORVANE_METHODS(HandlePaymentReceive)
};

} // namespace Orvane
