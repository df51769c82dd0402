/*
 * Runs top-ups, shop orders, withdrawals, store purchases and charges from the request to the
 * final callback. One loopback server plays both the pay server, whose JSON each test sets, and
 * the game server, which answers binary frames by message id. The Java side and the store are
 * recorders: a test waits until the expected call shows up, then feeds the app's or the store's
 * answer back in and compares the collected results. The managers, the current platform and the
 * server port outlive a single test, so the fixtures undo the first two and reuse the third.
 */
#include "engine/base/Device.h"
#include "engine/device/Java.h"
#include "engine/device/Store.h"
#include "engine/ui/TextLabel.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/platform/ApplicationPackManager.h"
#include "kernel/data/tables/ChargeTables.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/money.pb.h"
#include "kernel/services/charge/ChargeManager.h"
#include "kernel/services/payment/NetworkMessager.h"
#include "kernel/services/payment/PaymentManager.h"
#include "kernel/ui/prompts/UIAssistant.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/kernel/net/ConnectorTestSupport.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Engine::JavaArguments;
using Engine::JavaCall;
using Engine::JavaHandle;
using Engine::JavaStandIn;
using Engine::JavaValue;
using Sample::HttpReply;
using Sample::LoopbackHttpServer;
using Sample::ServedRequest;
using testing::ElementsAre;

/// A frame of the game server: id, error id, body.
template <class T>
std::string ServerFrame(std::uint16_t id, const T& message, std::uint16_t errorID = 0)
{
    // The encoder takes the error id before the message, the reverse of this helper, where it
    // comes last so that it can default to 0. The bytes are copied into a string because that is
    // what a reply body holds.
    const NetBytes frame = NetDataWrapper::EncodeHttpToSelf(id, errorID, message);
    return {frame->begin(), frame->end()};
}

int RequestsWithBody(const std::vector<ServedRequest>& requests, std::string_view part)
{
    // Counts requests, not occurrences: a body that contains the part twice still counts once.
    return static_cast<int>(std::ranges::count_if(requests, [&](const ServedRequest& request) {
        return request.body.find(part) != std::string::npos;
    }));
}

/// The pay server and the game server on one loopback server, the Java side and the store as stand-ins.
class PaymentTest : public ConnectorTest
{
protected:
    PaymentTest()
    {
        // The recorders are installed first, as the lines below already hand out the activity of
        // the Java one.
        JavaSide::SetCurrent(m_Java);
        Engine::Store::SetCurrent(m_Store);
        m_Java->SetScript("IsWechatInstalled", [](const JavaCall&) { return JavaValue(true); });
        ApplicationPackManager::SetCurrentActivity(m_Java->CurrentActivity());
        NetConnectorManager::Register(NetworkConnectors::HTTP_ID, NetConnectType::HttpBytes, 20984, 21000,
                                      "Http");
        // In the first test of a run ms_Port is still 0 when m_Server is built; the port it really
        // got is stored here, and the next test's server asks for that one.
        ms_Port = m_Server.Port();
        ClientConfig::AddIP(1, "127.0.0.1");
        ClientConfig::AddPort(1, m_Server.Port());
        NetworkConnectors::ChangeLoginMode(NetworkConnectors::LoginServerMode::Intranet);
        NetworkMessager::Initialize();
        // Only the game server's route is fixed here. The reply on the pay path differs from test
        // to test and is set by each of them.
        m_Server.Route("/api_auth/p", [this](const ServedRequest& request) { return GameServer(request); });
    }

    ~PaymentTest() override
    {
        // The managers are shut down while the Java side and the store are still set, and those
        // are cleared afterwards. The platform goes back to Desktop because it is global and the
        // next test would inherit it.
        PaymentManager::Instance().Release();
        NetworkMessager::Exit();
        JavaSide::SetCurrent(nullptr);
        Engine::Store::SetCurrent(nullptr);
        Device::SetPlatform(Platform::Desktop);
    }

    void Start(Platform platform)
    {
        // The platform must be set before InitPayment, which sets up payment for the platform it
        // finds: on Desktop it leaves no platform layer at all.
        Device::SetPlatform(platform);
        PaymentManager::Instance().InitPayment();
    }

    /// Answers each money request with the reply that the test has set for its id.
    HttpReply GameServer(const ServedRequest& request)
    {
        std::uint16_t id = 0;
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(request.body.data()),
                              request.body.size());
        NetDataWrapper::DecodeNetID(bytes, id, false);
        // The requests and replies are shared between this handler and the test body, so both
        // sides take the same lock.
        const std::lock_guard guard(m_Lock);
        // Drops the first 6 bytes so that the rest parses as the protobuf message. The minimum
        // keeps substr from throwing on a short body: with 4 bytes it starts at 4 and stores an
        // empty string.
        m_GameRequests.emplace_back(id, request.body.substr(std::min<std::size_t>(6, request.body.size())));
        const auto reply = m_Replies.find(id);
        // An id without a set reply still gets status 200, with an empty body.
        return reply == m_Replies.end() ? HttpReply{.status = 200}
                                        : HttpReply{.status = 200, .body = reply->second};
    }

    void ReplyTo(std::uint16_t id, std::string frame)
    {
        const std::lock_guard guard(m_Lock);
        // A second reply for the same id replaces the first.
        m_Replies[id] = std::move(frame);
    }

    std::vector<std::pair<std::uint16_t, std::string>> GameRequests()
    {
        const std::lock_guard guard(m_Lock);
        // Returns a copy made under the lock, so callers can index it while the server goes on
        // adding.
        return m_GameRequests;
    }

    std::vector<JavaCall> CallsOf(std::string_view method) const
    {
        // Keeps the order in which the calls were made; front() is therefore the earliest call of
        // that method.
        std::vector<JavaCall> calls;
        for (const JavaCall& call : m_Java->Calls())
        {
            if (call.method == method)
                calls.push_back(call);
        }
        return calls;
    }

    static void Answer(std::string_view method, std::string_view text)
    {
        // The answer takes the route that the Java call was told about: the object's name and the
        // method's name are the last two arguments handed to the app. The assertion ends only this
        // helper when it fails, not the calling test.
        ASSERT_TRUE(SceneObject::Find("PayCallBack")->SendMessage(method, std::string(text)));
    }

    PaymentManager::PayBack Note()
    {
        // Appends each report instead of keeping the last one, so a callback that fires twice or
        // not at all shows up in m_Results. It captures the fixture and must not be called after
        // the fixture is gone.
        return [this](bool paid) { m_Results.push_back(paid); };
    }

    std::shared_ptr<JavaStandIn> m_Java = std::make_shared<JavaStandIn>();
    // Shared ownership lets the fixture read the recorder while it is also the current store.
    std::shared_ptr<Engine::StoreStandIn> m_Store = std::make_shared<Engine::StoreStandIn>();
    /// The addresses of the servers are set once in a run, so every test serves on the first one's port.
    static inline std::uint16_t ms_Port = 0;
    LoopbackHttpServer m_Server{ms_Port};
    // Guards m_Replies and m_GameRequests; m_Results is used without it.
    std::mutex m_Lock;
    std::map<std::uint16_t, std::string> m_Replies;
    std::vector<std::pair<std::uint16_t, std::string>> m_GameRequests;
    std::vector<bool> m_Results;
};

TEST_F(PaymentTest, AnAlipayTopUpPostsItsRecordAndEndsWithTheAppsAnswer)
{
    Start(Platform::Android);
    m_Server.Serve("/api_auth/ReqPay", {.body = R"({"errCode":1000,"payWay":2,"payUrl":"X"})"});
    const std::vector<int> ids = {3, 5};
    // The second argument, 2, comes back as payWay in the body and the reply repeats it, which
    // leads to the Alipay app.
    PaymentManager::Instance().SendPay(BuyType::e_buy_Diamond, 2, ids, 600, 42, Note());
    ASSERT_TRUE(Run([this] { return !CallsOf("AliPayV2").empty(); }));

    const auto requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/api_auth/ReqPay");
    // The ids travel as a string holding a JSON array, not as an array, and orderNo is null and
    // not left out. The comparison is on the raw text, so the order of the fields counts too.
    EXPECT_EQ(requests[0].body,
              R"({"ids":"[3,5]","itemType":14,"amount":600,"orderNo":null,"userId":42,"payWay":2})");
    const JavaCall call = CallsOf("AliPayV2").front();
    EXPECT_EQ(call.target.className, PaymentConfig::AlipayActivityClass);
    // "X" is the payUrl of the reply, passed on unchanged; the last two name the object and the
    // method that are to receive the answer.
    EXPECT_EQ(call.arguments,
              (JavaArguments{"X", m_Java->CurrentActivity(), "PayCallBack", "ReceivePayCallBackFormServer"}));
    // Starting the app is not yet a result: nothing is reported until its answer arrives.
    EXPECT_TRUE(m_Results.empty());
    Answer("ReceivePayCallBackFormServer", "resultStatus=9000;");
    EXPECT_THAT(m_Results, ElementsAre(true));

    // The answer cleared the pay in progress: a stray second answer is no payment.
    Answer("ReceivePayCallBackFormServer", "resultStatus=9000;");
    // The callback is still told about the stray answer, but as false, although the text is the
    // same that counted as paid a moment ago.
    EXPECT_THAT(m_Results, ElementsAre(true, false));
    EXPECT_EQ(m_Console.Count("当前支付为空，请检查"), 1);
}

TEST_F(PaymentTest, RefusedUnreadableAndUnansweredTopUpsReportFalse)
{
    // The refusal is shown with a prefab that the fixture does not provide, so this test installs
    // it and then starts the systems that load and show it.
    TestContent content;
    content.AddResource("UI/UILocalMessageTips.prefab",
                        FileUtils::LoadFileText(SAMPLE_CONTENT "/resources/UI/UILocalMessageTips.prefab"));
    content.Install(m_Content.Path());
    SystemConfig::Initialize();
    AddressManager::Initialize();
    UIAssistant::Initialize();
    Start(Platform::Android);
    m_Server.Serve("/api_auth/ReqPay", {.body = R"({"errCode":1001,"errMsg":"余额不足"})"});
    // Each top-up waits for its own result before Serve replaces the reply on the same path;
    // otherwise a request could meet the reply meant for the next one.
    PaymentManager::Instance().SendPay(BuyType::e_vip, 1, {}, 1, 1, Note());
    ASSERT_TRUE(Run([this] { return m_Results.size() == 1; }));
    // The refusal's text stays on the screen for 3.5 s.
    ASSERT_TRUE(Run([] { return static_cast<bool>(SceneObject::Find("UILocalMessageTips")); }));
    const Ref<SceneObject> tip = SceneObject::Find("UILocalMessageTips");
    const auto labels = tip->GetComponentsInChildren<Engine::TextLabel>();
    EXPECT_TRUE(std::ranges::any_of(labels, [](const auto& label) { return label->Text() == "余额不足"; }));
    // 34 steps of 0.1 s make 3.4 s, just short of the limit; the three steps after that bring it
    // to 3.7 s, past it.
    StepFrames(34, 0.1);
    EXPECT_TRUE(tip->IsActiveInHierarchy());
    StepFrames(3, 0.1);
    // The tip may be destroyed or only hidden, so the reference is checked before it is used.
    EXPECT_FALSE(tip && tip->IsActiveInHierarchy());

    m_Server.Serve("/api_auth/ReqPay", {.body = "<html>not json</html>"});
    PaymentManager::Instance().SendPay(BuyType::e_vip, 1, {}, 1, 1, Note());
    ASSERT_TRUE(Run([this] { return m_Results.size() == 2; }));

    m_Server.Serve("/api_auth/ReqPay", {.status = 500, .body = "down"});
    PaymentManager::Instance().SendPay(BuyType::e_vip, 1, {}, 1, 1, Note());
    ASSERT_TRUE(Run([this] { return m_Results.size() == 3; }));

    // With cutAfter at 0 this is the unanswered case: the request arrives but no usable reply
    // comes back.
    m_Server.Serve("/api_auth/ReqPay", {.body = "{}", .cutAfter = 0});
    PaymentManager::Instance().SendPay(BuyType::e_vip, 1, {}, 1, 1, Note());
    ASSERT_TRUE(Run([this] { return m_Results.size() == 4; }));

    EXPECT_THAT(m_Results, ElementsAre(false, false, false, false));
    EXPECT_TRUE(m_Java->Calls().size() <= 6u); // the channels' set-up only
    EXPECT_TRUE(CallsOf("AliPayV2").empty());
    EXPECT_TRUE(CallsOf("WeChatPayReq").empty());
    // All four requests did reach the server, so the four false results come from the replies. An
    // empty list is sent as the string "[]".
    EXPECT_EQ(RequestsWithBody(m_Server.Requests(), R"("ids":"[]")"), 4);
}

TEST_F(PaymentTest, AWeChatTopUpGoesToTheWeChatAppWithoutAppIdOrPartner)
{
    Start(Platform::Android);
    m_Server.Serve("/api_auth/ReqPay", {.body = R"({"errCode":1000,"payWay":1,"wxData":{"appid":"A",
        "partnerid":"P","prepayid":"PP","package":"Sign=WXPay","noncestr":"N","timestamp":"T","sign":"S"}})"});
    PaymentManager::Instance().SendPay(BuyType::e_item, 1, {}, 6, 7, Note());
    ASSERT_TRUE(Run([this] { return !CallsOf("WeChatPayReq").empty(); }));
    // The reply also holds appid "A" and partnerid "P", which must not appear here. The other five
    // values are passed in the order that the Java method takes them.
    EXPECT_EQ(
        CallsOf("WeChatPayReq").front().arguments,
        (JavaArguments{"PP", "Sign=WXPay", "N", "T", "S", "PayCallBack", "ReceivePayCallBackFormServer"}));
    // The text ends in 0, yet -10 is a failure: the number is read whole, with its sign.
    Answer("ReceivePayCallBackFormServer", "wechat pay result:-10");
    EXPECT_THAT(m_Results, ElementsAre(false));

    // A reply that names WeChat but carries no WeChat data starts no app.
    m_Server.Serve("/api_auth/ReqPay", {.body = R"({"errCode":1000,"payWay":1})"});
    PaymentManager::Instance().SendPay(BuyType::e_item, 1, {}, 6, 7, Note());
    // Waits for the log line, since no app call will come to wait for; the single WeChatPayReq
    // below is the one from the first top-up.
    ASSERT_TRUE(Run([this] { return m_Console.Count("carries no WeChat data") == 1; }));
    EXPECT_EQ(CallsOf("WeChatPayReq").size(), 1u);
}

TEST_F(PaymentTest, ShopOrdersPickTheirChannelAndAnUnreadableOneFails)
{
    Start(Platform::Android);
    // A shop order already carries the payment data, so the app is started within the call and no
    // server or waiting is involved.
    PaymentManager::Instance().SendShopPay(R"({"type":"open_alipay","royalty_parameters":"R"})", Note());
    ASSERT_EQ(CallsOf("AliPayV2").size(), 1u);
    EXPECT_EQ(CallsOf("AliPayV2").front().arguments.front(), JavaValue("R"));

    PaymentManager::Instance().SendShopPay(R"({"type":"wx"})", Note());
    EXPECT_TRUE(CallsOf("WeChatPayReq").empty());
    PaymentManager::Instance().SendShopPay("not json", Note());
    // One false in all: the Alipay order has had no answer yet, and the two orders after it
    // reported a single failure between them.
    EXPECT_THAT(m_Results, ElementsAre(false));
    EXPECT_EQ(CallsOf("AliPayV2").size(), 1u);
}

TEST_F(PaymentTest, WithdrawalsReadTheAuthorisationCodeWithoutLoggingIt)
{
    Start(Platform::Android);
    std::vector<std::optional<std::string>> codes;
    const auto note = [&](const std::optional<std::string>& code) { codes.push_back(code); };
    // The first argument picks the app: 1 goes to AuthV2 and 2 to WeChatSendAuthReq. The answers
    // come back through a different method than those of top-ups.
    PaymentManager::Instance().SendWithdraw(1, "INFO", note);
    ASSERT_EQ(CallsOf("AuthV2").size(), 1u);
    EXPECT_EQ(CallsOf("AuthV2").front().arguments,
              (JavaArguments{"INFO", m_Java->CurrentActivity(), "PayCallBack",
                             "ReceiveWithdrawCallBackFormServer"}));
    // The code is cut out of the middle of the text, up to the next separator: SECRET77, without
    // "&user=1".
    Answer("ReceiveWithdrawCallBackFormServer", R"(resultStatus=9000&auth_code=SECRET77&user=1)");

    PaymentManager::Instance().SendWithdraw(2, "", note);
    ASSERT_EQ(CallsOf("WeChatSendAuthReq").size(), 1u);
    Answer("ReceiveWithdrawCallBackFormServer", "wechat pay result:0 wechat code:SECRET88");
    PaymentManager::Instance().SendWithdraw(2, "", note);
    // A code is present here, but the result of -2 makes it void, so the callback gets no value.
    Answer("ReceiveWithdrawCallBackFormServer", "wechat pay result:-2 wechat code:X");
    PaymentManager::Instance().SendWithdraw(1, "", note);
    Answer("ReceiveWithdrawCallBackFormServer", "resultStatus=6001");

    EXPECT_THAT(codes, ElementsAre("SECRET77", "SECRET88", std::nullopt, std::nullopt));
    // Both codes begin with SECRET, so one search of the log covers the two of them.
    EXPECT_EQ(m_Console.Count("SECRET"), 0);

    std::vector<bool> confirmed;
    PaymentManager::Instance().SendWithdrawConfirm(2, "Q", [&](bool done) { confirmed.push_back(done); });
    EXPECT_EQ(CallsOf("WeChatOpenBusinessView").front().arguments,
              (JavaArguments{"Q", "PayCallBack", "ReceiveWithdrawCallBackWithdrawConfirmServer"}));
    // The confirmation counts only when the code part is JSON whose result is "success"; the bare
    // word in the second answer is refused.
    Answer("ReceiveWithdrawCallBackWithdrawConfirmServer", R"(wechat code: {"result":"success"})");
    PaymentManager::Instance().SendWithdrawConfirm(2, "Q", [&](bool done) { confirmed.push_back(done); });
    Answer("ReceiveWithdrawCallBackWithdrawConfirmServer", "wechat code: success");
    EXPECT_THAT(confirmed, ElementsAre(true, false));
}

TEST_F(PaymentTest, TheAnswerReadersFollowTheirRules)
{
    // Each answer goes through both readers, which shows that neither takes the other app's
    // success for its own.
    const struct
    {
        const char* answer;
        bool alipay;
        bool wechat;
    } cases[] = {
        {"resultStatus=9000;", true, false},           {"resultStatus=90001", false, false},
        {R"({"resultStatus" : "9000"})", true, false}, {R"({"resultStatus":9000})", false, false},
        {"wechat pay result:0", false, true},          {"wechat pay result:-10", false, false},
        {"wechat pay result:10", false, false},        {"pay result:0", false, false},
        {"wechat order 0 result:-1", false, true},     {"wechat", false, false},
    };
    for (const auto& [answer, alipay, wechat] : cases)
    {
        SCOPED_TRACE(answer);
        // The status must be exactly 9000: 90001 merely begins with it and fails. In JSON form it
        // is accepted as a string, with blanks around the colon, but not as a number.
        EXPECT_EQ(PayAnswers::IsAlipaySuccess(answer), alipay);
        EXPECT_EQ(PayAnswers::IsWeChatSuccess(answer), wechat);
    }
    EXPECT_EQ(PayAnswers::AlipayAuthCode("resultStatus=9000"), "");
    // A value that opens with a quote yields no code, while a quote after the value ends it, so
    // A1" gives A1.
    EXPECT_EQ(PayAnswers::AlipayAuthCode(R"(auth_code="A1"&)"), "");
    EXPECT_EQ(PayAnswers::AlipayAuthCode(R"(x auth_code=A1" more)"), "A1");
    EXPECT_EQ(PayAnswers::WeChatResult("nothing"), -1);
    // A number too large to hold reads as -1, the same as no number at all. Since only 0 is a
    // success, neither can pass for a payment.
    EXPECT_EQ(PayAnswers::WeChatResult("wechat pay result:99999999999999999999999"), -1);
    EXPECT_EQ(PayAnswers::WeChatCode("wechat pay result:0"), std::nullopt);
}

TEST_F(PaymentTest, AStorePurchaseIsVerifiedAndItsTransactionFinishedEvenWhenRefused)
{
    // The tables are installed before Start, because the store's products come from them. Of the
    // two rows only the one with chargetype 2 is offered, hence the single definition below.
    TestTables()
        .Table<tbcfg_chargeSOConfig>(R"([{"id": 1, "chargetype": 2, "productname": "gem.7", "producttype": 0},
                                         {"id": 2, "chargetype": 1, "productname": "other"}])")
        .Install(m_Content.Path());
    Start(Platform::IPhone);
    // The definitions do not appear within Start, so frames are stepped until they do.
    PumpUntil([this] { return !m_Store->Definitions().empty(); }, [] { StepFrames(); });
    ASSERT_EQ(m_Store->Definitions().size(), 1u);
    m_Store->ReportInitialized();

    msg::GetProductID_S2C product;
    product.set_errcode(1000);
    product.set_productid("gem.7");
    product.set_orderid("O-1");
    ReplyTo(msg::Id_GetProductID_C2S, ServerFrame(msg::Id_GetProductID_S2C, product));
    msg::VerifyReceiptData_S2C verified;
    verified.set_errcode(1022);
    verified.set_errmsg("bad");
    verified.set_transactionid("T-9");
    // The frame carries error id 3 on top of the refusal inside the message. The reply must still
    // be read, or the transaction would never be finished.
    ReplyTo(msg::Id_VerifyReceiptData_C2S, ServerFrame(msg::Id_VerifyReceiptData_S2C, verified, 3));

    PaymentManager::Instance().SendIPAPay(7, Note());
    // The purchase is asked for only after the game server has named the product for id 7, which
    // takes a round trip.
    ASSERT_TRUE(Run([this] { return !m_Store->PurchasesAsked().empty(); }));
    EXPECT_THAT(m_Store->PurchasesAsked(), ElementsAre("gem.7"));
    ASSERT_TRUE(m_Store->ReportPurchase("gem.7", "T-9", "RECEIPT"));
    ASSERT_TRUE(Run([this] { return !m_Results.empty(); }));

    const auto requests = GameRequests();
    ASSERT_EQ(requests.size(), 2u);
    msg::GetProductID_C2S asked;
    EXPECT_EQ(requests[0].first, msg::Id_GetProductID_C2S);
    // GameServer has already cut off the frame's head, so the stored bytes parse directly.
    ASSERT_TRUE(asked.ParseFromString(requests[0].second));
    EXPECT_EQ(asked.id(), 7);
    msg::VerifyReceiptData_C2S receipt;
    EXPECT_EQ(requests[1].first, msg::Id_VerifyReceiptData_C2S);
    ASSERT_TRUE(receipt.ParseFromString(requests[1].second));
    EXPECT_EQ(receipt.receiptdata(), "RECEIPT");
    // The order id came with the product reply and must be kept until the receipt is verified,
    // which ties the purchase to the order.
    EXPECT_EQ(receipt.orderid(), "O-1");
    EXPECT_THAT(m_Results, ElementsAre(false));
    // A refused receipt still closes its transaction. A store hands out unfinished transactions
    // again, so leaving it open would bring the same refusal back later.
    EXPECT_THAT(m_Store->Confirmed(), ElementsAre("T-9"));
}

TEST_F(PaymentTest, OnIPhoneTheAppChannelsTouchNoJavaAndALeftoverPurchaseHasNoOrder)
{
    TestTables()
        .Table<tbcfg_chargeSOConfig>(R"([{"id": 1, "chargetype": 2, "productname": "gem.7"}])")
        .Install(m_Content.Path());
    Start(Platform::IPhone);
    PumpUntil([this] { return !m_Store->Definitions().empty(); }, [] { StepFrames(); });
    m_Store->ReportInitialized();
    // Start has run by now, so setting up payment on this platform made no Java call.
    EXPECT_TRUE(m_Java->Calls().empty());

    // A purchase left pending from an earlier run is verified without an order of ours.
    ASSERT_TRUE(m_Store->ReportPurchase("gem.7", "T-1", "OLD"));
    ASSERT_TRUE(Run([this] { return !GameRequests().empty(); }));
    msg::VerifyReceiptData_C2S receipt;
    // No SendIPAPay came first, so the receipt goes out with an empty order id and is not held
    // back for lack of one.
    ASSERT_TRUE(receipt.ParseFromString(GameRequests()[0].second));
    EXPECT_EQ(receipt.receiptdata(), "OLD");
    EXPECT_EQ(receipt.orderid(), "");

    // A product that the store does not sell is refused at once.
    msg::GetProductID_S2C product;
    product.set_errcode(1000);
    product.set_productid("unknown");
    // Raises the event directly, without a server reply, and the refusal is logged within the
    // call, so no frames are stepped before the check.
    EventDispatcher::TriggerEvent(Events::PayEvent::IPZPayData, product, true);
    EXPECT_EQ(m_Console.Count("商品购买异常，不可购买，支付的商品IDunknown请检查！"), 1);
    EXPECT_TRUE(m_Store->PurchasesAsked().empty());
}

TEST_F(PaymentTest, TheTransactionReplyReachesTheSameListener)
{
    Start(Platform::IPhone);
    std::vector<std::tuple<std::string, bool, bool>> heard;
    // The listener has a name because its removal at the end needs the same object. It captures a
    // local vector, so it must not stay in the dispatcher, which outlives this test.
    const Engine::Action<const msg::VerifyReceiptData_S2C&, bool, bool> listener =
        [&](const msg::VerifyReceiptData_S2C& reply, bool success, bool finish) {
            heard.emplace_back(reply.transactionid(), success, finish);
        };
    EventDispatcher::AddEventListener(Events::PayEvent::IPZVerifyReceiptData, listener);
    const struct
    {
        int code;
        bool success;
        bool finish;
    } cases[] = {{1000, true, true}, {1022, false, true}, {0, false, false}, {7, false, false}};
    // Success and finish are separate: 1000 sets both, 1022 is a final refusal that finishes
    // without success, and 0 and 7 leave the transaction open.
    for (const auto& [code, success, finish] : cases)
    {
        msg::VerifyTransactionID_S2C reply;
        reply.set_errcode(code);
        reply.set_transactionid("T" + std::to_string(code));
        const std::string frame = ServerFrame(msg::Id_VerifyTransactionID_S2C, reply);
        // The frame is put straight into the queue of received bytes, so no request and no server
        // take part.
        NetBytesReceiveManager::AddNetBytes(
            NetworkConnectors::HTTP_ID, MakeNetBytes(std::vector<std::uint8_t>(frame.begin(), frame.end())));
    }
    ASSERT_TRUE(Run([&] { return heard.size() == 4; }));
    // The transaction reply arrives as a receipt reply with its transaction id copied over, and
    // the four come out in the order they were queued.
    EXPECT_THAT(heard, ElementsAre(std::tuple("T1000", true, true), std::tuple("T1022", false, true),
                                   std::tuple("T0", false, false), std::tuple("T7", false, false)));
    EventDispatcher::RemoveEventListener(Events::PayEvent::IPZVerifyReceiptData, listener);
}

TEST_F(PaymentTest, TheDesktopPicksNoPlatformLayer)
{
    // The reply is the one that starts Alipay on Android, so the silence that follows is due to
    // the platform and not to the reply.
    m_Server.Serve("/api_auth/ReqPay", {.body = R"({"errCode":1000,"payWay":2,"payUrl":"X"})"});
    Start(Platform::Desktop);
    EXPECT_FALSE(PaymentManager::Instance().CurrentPlatformPayment());
    PaymentManager::Instance().SendPay(BuyType::e_vip, 2, {}, 1, 1, Note());
    ASSERT_TRUE(Run([this] { return m_Server.Requests().size() == 1; }));
    // The server has seen the request, but the reply may still be on its way; the extra frames
    // give it time to have an effect.
    StepFrames(5);
    // The callback is not called at all here, not even with false.
    EXPECT_TRUE(m_Results.empty());
    EXPECT_TRUE(m_Java->Calls().empty());
}

class ChargeTest : public PaymentTest
{
protected:
    ChargeTest()
    {
        // The platform is set before the component is added, so the manager never sees Desktop.
        // PaymentManager is not initialised here; charges run through ChargeManager alone.
        Device::SetPlatform(Platform::Android);
        // The object's name matters: it is handed to the app as the target of its answer, as the
        // arguments of WeChatPayment show.
        m_Object = SceneObject::Create(ChargeConfig::ClassName);
        m_Object->AddComponent<ChargeManager>();
        // Scripted before the first frame is stepped, so a check for WeChat made in that frame is
        // answered with true.
        m_Java->SetScript("WechatExist", [](const JavaCall&) { return JavaValue(true); });
        StepFrames();
    }

    ~ChargeTest() override
    {
        // The component goes first and at once, then the charge payment manager, and after that
        // the base fixture clears the Java side that both may have used.
        DestroyNow(m_Object);
        ChargePaymentManager::Exit();
    }

    Ref<SceneObject> m_Object;
};

TEST_F(ChargeTest, AWeChatChargeSendsItsGoodsAndReadsTheAppsAnswer)
{
    EXPECT_EQ(m_Console.Count("ChargeManager initialize channel: Orvane.ChargeChannelNone"), 1);
    m_Server.Serve("/api_auth/ReqPay", {.body = R"({"payMode":1,"statusCode":1000,"weChatData":{"appid":"A",
        "partnerid":"P","prepayid":"PP","noncestr":"N","timestamp":"T","package":"K","sign":"S"}})"});
    const std::vector<int> goods = {4, 8, 15};
    ChargeManager::ChargeSend(42, 3, ChargeMode::WeChat, 600, goods, Note());
    ASSERT_TRUE(Run([this] { return !CallsOf("WeChatPayment").empty(); }));
    // The goods are a string holding a JSON array, as the ids of a top-up are, but the order id is
    // an empty string here and not null.
    EXPECT_EQ(m_Server.Requests().front().body,
              R"({"userID":42,"typeID":3,"payMode":1,"amount":600,"orderID":"","goods":"[4,8,15]"})");
    // Unlike the top-up's call this one passes the partner id "P" first, and the package "K" comes
    // after the timestamp. The appid "A" is left out in both.
    EXPECT_EQ(CallsOf("WeChatPayment").front().arguments,
              (JavaArguments{"P", "PP", "N", "T", "K", "S", "ChargeManager", "HandlePaymentReceive"}));
    ASSERT_TRUE(m_Object->SendMessage("HandlePaymentReceive", std::string("wechat pay result:0")));
    // The callback stays in place after the first answer, so the second is reported as well, as
    // false.
    ASSERT_TRUE(m_Object->SendMessage("HandlePaymentReceive", std::string("wechat pay result:-10")));
    EXPECT_THAT(m_Results, ElementsAre(true, false));
}

TEST_F(ChargeTest, FailedRepliesAndRepliesWithoutWeChatDataReportFalse)
{
    // A success status without the WeChat data cannot start the app, so it has to end in false;
    // otherwise the caller would wait for an answer that never comes.
    m_Server.Serve("/api_auth/ReqPay", {.body = R"({"payMode":1,"statusCode":1000})"});
    ChargeManager::ChargeSend(1, 1, ChargeMode::WeChat, 1, {}, Note());
    ASSERT_TRUE(Run([this] { return m_Results.size() == 1; }));
    m_Server.Serve("/api_auth/ReqPay", {.body = R"({"statusCode":1003,"errorMessage":"no"})"});
    ChargeManager::ChargeSend(1, 1, ChargeMode::Alipay, 1, {}, Note());
    ASSERT_TRUE(Run([this] { return m_Results.size() == 2; }));
    // Cut-off JSON, followed below by a 502 without a body: both must reach the callback as false
    // and not as an exception.
    m_Server.Serve("/api_auth/ReqPay", {.body = "[1,"});
    ChargeManager::ChargeSend(1, 1, ChargeMode::Alipay, 1, {}, Note());
    ASSERT_TRUE(Run([this] { return m_Results.size() == 3; }));
    m_Server.Serve("/api_auth/ReqPay", {.status = 502});
    ChargeManager::ChargeSend(1, 1, ChargeMode::Alipay, 1, {}, Note());
    ASSERT_TRUE(Run([this] { return m_Results.size() == 4; }));
    EXPECT_THAT(m_Results, ElementsAre(false, false, false, false));
    // None of the four replies may have opened the app, including the first, whose status was a
    // success.
    EXPECT_TRUE(CallsOf("WeChatPayment").empty());
    EXPECT_EQ(RequestsWithBody(m_Server.Requests(), R"("goods":"[]")"), 4);
}

TEST_F(ChargeTest, TheChannelCountsOnlyARealSuccessAsPaid)
{
    // The channel is used on its own here, as judging an answer needs neither a request nor a
    // callback.
    ChargeChannelNone channel;
    const struct
    {
        const char* answer;
        bool paid;
    } cases[] = {{"", false},
                 {"wechat pay result:0", true},
                 {"wechat pay result:-10", false},
                 {"wechat pay result:-1 resultStatus=9000", false},
                 {"resultStatus={9000};memo={}", true},
                 {"resultStatus={6001};result={order 9000}", false},
                 {"order 19000 failed", false},
                 {"paid 9000", true}};
    // A WeChat answer is judged by its result alone, so -1 stays a failure even with 9000 behind
    // it. For others a given resultStatus decides: 6001 fails although the order text holds 9000.
    // Without a status a separate 9000 is enough, but 19000 is not.
    for (const auto& [answer, paid] : cases)
        EXPECT_EQ(channel.PaymentReceive(answer), paid) << answer;
}

} // namespace
} // namespace Orvane::Tests
