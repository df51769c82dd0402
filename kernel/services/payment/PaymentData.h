#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Type.h"

#include <optional>
#include <string>

namespace Orvane
{

/// The channel of a payment.
enum class PayType
{
    WeChat = 0,
    Alipay = 1,
    IAP_IOS = 2,
};
ORVANE_ENUM(PayType, WeChat, Alipay, IAP_IOS)

/// What a top-up buys; it travels as `itemType`.
enum class BuyType
{
    e_vip = 1,
    e_material = 2,
    e_item = 3,
    e_app = 4,
    e_house = 5,
    e_shop = 6,
    e_avatar = 7,
    e_buy_avatar = 8,
    e_buy_create_room = 9,
    e_buy_revive = 10,
    e_buy_vip = 11,
    e_buy_ad = 12,
    e_buy_jiuba = 13,
    e_buy_Diamond = 14,
};
ORVANE_ENUM(BuyType, e_vip, e_material, e_item, e_app, e_house, e_shop, e_avatar, e_buy_avatar,
            e_buy_create_room, e_buy_revive, e_buy_vip, e_buy_ad, e_buy_jiuba, e_buy_Diamond)

/// The names that the Java side of the payment activities knows.
struct PaymentConfig
{
    static constexpr char WeChatActivityClass[] = "com.brennholt.sundaleth.WeChatPayActivity";
    static constexpr char AlipayActivityClass[] = "com.brennholt.sundaleth.AlipayActivity";
    static constexpr char CallBackObjectName[] = "PayCallBack";
    static constexpr char CallBackObjectPayFunc[] = "ReceivePayCallBackFormServer";
    static constexpr char CallBackObjectWithdraw[] = "ReceiveWithdrawCallBackFormServer";
    static constexpr char CallBackObjectWithdrawConfirm[] = "ReceiveWithdrawCallBackWithdrawConfirmServer";

    /// The WeChat open-platform app id, from the settings; empty while they have none.
    static std::string WeChatAppID();
};

/// Every record that the platform layer is given names its channel.
class IBasePayBackData
{
public:
    virtual ~IBasePayBackData() = default;

    virtual PayType CurrentPayType() const = 0;

    /// The record's name, for log lines; never its contents, which may carry orders or codes.
    virtual std::string Describe() const = 0;
};

/// What the WeChat app is given to pay.
struct WeChatPayBackData
{
    std::string appid = PaymentConfig::WeChatAppID();
    std::string partnerid;
    std::string prepayid;
    std::string package;
    std::string noncestr;
    std::string timestamp;
    std::string sign;

    ORVANE_TYPE(WeChatPayBackData, void, appid, partnerid, prepayid, package, noncestr, timestamp, sign)
};

/// A pay record for the Alipay and WeChat apps.
class IPayBaseBackData : public IBasePayBackData
{
public:
    /// Null when the record carries no WeChat data.
    virtual const WeChatPayBackData* WxPayBackData() const = 0;
    virtual std::string AlipayData() const = 0;
};

/// A pay record for the iOS store.
class IPABaseBackData : public IBasePayBackData
{
public:
    virtual std::string IPA_ProductID() const = 0;
};

/// The top-up request to the pay server.
struct PayData
{
    std::string ids;
    int itemType = 0;
    int amount = 0;
    std::optional<std::string> orderNo;
    int userId = 0;
    int payWay = 0;

    ORVANE_TYPE(PayData, void, ids, itemType, amount, orderNo, userId, payWay)
};

/// The pay server's reply to a top-up; `errCode` 1000 is success.
struct APPPayBackData final : IPayBaseBackData
{
    int errCode = 0;
    std::string errMsg;
    std::string payUrl;
    std::string orderId;
    int payWay = 0;
    std::optional<WeChatPayBackData> wxData;

    /// `payWay` 1 is WeChat, every other value Alipay.
    PayType CurrentPayType() const override { return payWay == 1 ? PayType::WeChat : PayType::Alipay; }
    std::string Describe() const override { return "Orvane.APPPayBackData"; }
    const WeChatPayBackData* WxPayBackData() const override { return wxData ? &*wxData : nullptr; }
    std::string AlipayData() const override { return payUrl; }

    ORVANE_TYPE(APPPayBackData, void, errCode, errMsg, payUrl, orderId, payWay, wxData)
};

/// A shop order that the server prepared, handed in as JSON text. It never carries WeChat data.
struct ShopPayBackData final : IPayBaseBackData
{
    std::string type;
    int amount = 0;
    std::string orderNo;
    std::string royalty_parameters;

    PayType CurrentPayType() const override
    {
        return type == "open_alipay" ? PayType::Alipay : PayType::WeChat;
    }
    std::string Describe() const override { return "Orvane.ShopPayBackData"; }
    const WeChatPayBackData* WxPayBackData() const override { return nullptr; }
    std::string AlipayData() const override { return royalty_parameters; }

    ORVANE_TYPE(ShopPayBackData, void, type, amount, orderNo, royalty_parameters)
};

/// The kind of a store product.
enum class StoreProductType
{
    Consumable = 0,
    NonConsumable = 1,
    Subscription = 2,
};
ORVANE_ENUM(StoreProductType, Consumable, NonConsumable, Subscription)

/// One iOS store purchase.
struct IPAPayBackData final : IPABaseBackData
{
    std::string productID;
    StoreProductType productType = StoreProductType::Consumable;
    std::string OrderId;

    PayType CurrentPayType() const override { return PayType::IAP_IOS; }
    std::string Describe() const override { return "Orvane.IPAPayBackData"; }
    std::string IPA_ProductID() const override { return productID; }
};

/// A withdrawal authorisation; `WithdrawWay` 1 is Alipay, every other value WeChat.
struct WithdrawData final : IBasePayBackData
{
    int WithdrawWay = 0;
    std::string AutoInfo;

    PayType CurrentPayType() const override { return WithdrawWay == 1 ? PayType::Alipay : PayType::WeChat; }
    std::string Describe() const override { return "Orvane.WithdrawData"; }
};

/// The confirmation of a withdrawal's receipt; `WithdrawWay` as for `WithdrawData`.
struct WithdrawConfirmData final : IBasePayBackData
{
    int WithdrawWay = 0;
    std::string query;

    PayType CurrentPayType() const override { return WithdrawWay == 1 ? PayType::Alipay : PayType::WeChat; }
    std::string Describe() const override { return "Orvane.WithdrawConfirmData"; }
};

} // namespace Orvane
