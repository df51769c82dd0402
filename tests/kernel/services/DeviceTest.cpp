#include "engine/base/Digest.h"
#include "engine/device/NativeMedia.h"
#include "engine/render/Picture.h"
#include "engine/render/Texture.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/data/tables/GlobalSOConfig.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/services/device/NativeUtils.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

#include <fstream>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Engine::LocationFix;
using Engine::LocationStandIn;
using Engine::LocationStatus;
using Engine::NativeMediaStandIn;
using Sample::HttpReply;
using Sample::LoopbackHttpServer;
using testing::ElementsAre;

class DeviceTest : public KernelTest
{
protected:
    DeviceTest()
    {
        Engine::LocationService::SetCurrent(m_Location);
        Engine::NativeMedia::SetCurrent(m_Media);
        const Ref<SceneObject> driver = SceneObject::Create("~Driver");
        RoutineHost::SetHost(driver->AddComponent<NetBytesReceiveManager>());
        // A temporary folder's name is random letters and digits, so a secret with a hyphen in it cannot turn
        // up by chance in a logged path.
        TestTables()
            .Table<GlobalSOConfig>(
                fmt::format(R"([{{"id": 1, "locationKey": "key-1", "locationSecret": "secret-1",
                                                    "locationHost": "{}"}}])",
                            m_Server.Url("")))
            .Install(m_Content.Path());
    }

    ~DeviceTest() override
    {
        SimpleHttpSender::SetVerify("");
        Engine::LocationService::SetCurrent(nullptr);
        Engine::NativeMedia::SetCurrent(nullptr);
    }

    // Looks only at lines logged so far, so it belongs at the end of a test, after both the
    // successful and the failed request.
    void ExpectNoSecretLogged() const
    {
        for (const std::string& line : m_Console.Lines())
        {
            EXPECT_EQ(line.find("key-1"), std::string::npos) << line;
            EXPECT_EQ(line.find("secret-1"), std::string::npos) << line;
        }
    }

    std::shared_ptr<LocationStandIn> m_Location = std::make_shared<LocationStandIn>();
    std::shared_ptr<NativeMediaStandIn> m_Media = std::make_shared<NativeMediaStandIn>();
    // Members are constructed before the constructor's body runs, so the server can already give
    // its address when the config row is written.
    LoopbackHttpServer m_Server;
};

TEST_F(DeviceTest, LocatePoisSignsItsRequestAndHandsOnTheReply)
{
    m_Location->SetEnabledByUser(true);
    m_Location->SetStatus(LocationStatus::Running);
    m_Location->SetFix({39.9f, 116.4f});
    m_Server.Serve("/ws/geocoder/v1", {.body = R"({"status":0,"result":{"address":"Here","poi_count":1,
        "pois":[{"title":"Gate"}]}})"});
    // Set so that the missing Authorization header below means something: the string is there to
    // send, and this request must still go out without it.
    SimpleHttpSender::SetVerify("verify-token");
    std::vector<std::optional<AddressPoisResult>> replies;
    NativeUtils::LocatePois([&](const std::optional<AddressPoisResult>& reply) { replies.push_back(reply); });
    // The reply arrives in a later step, not during the call. The ASSERT ends the test if it never
    // comes, before `replies[0]` is read.
    ASSERT_TRUE(StepUntil([&] { return !replies.empty(); }));

    const auto requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The fix is given as latitude, then longitude, and is sent in that order. The signature is
    // written out in full, so a change in the order of the parameters or in how the coordinates
    // are printed makes this line fail.
    EXPECT_EQ(requests[0].target,
              "/ws/geocoder/v1?key=key-1&location=39.9,116.4&get_poi=1&sig=070b1a457633c6b0bd8d00546ee0479f");
    EXPECT_FALSE(requests[0].Header("Authorization"));
    ASSERT_TRUE(replies[0]);
    EXPECT_EQ(replies[0]->result.address, "Here");
    ASSERT_EQ(replies[0]->result.pois.size(), 1u);
    EXPECT_EQ(replies[0]->result.pois[0].title, "Gate");
    // The test set the service to Running, so Stopped shows that the lookup switched it off again
    // once it was done.
    EXPECT_EQ(m_Location->Status(), LocationStatus::Stopped);

    m_Server.Serve("/ws/geocoder/v1", {.status = 500, .body = "refused"});
    std::vector<int> failures;
    // The success callback notes 0 and the failure callback its code. A list of exactly 500 thus
    // proves that failure was reported once and success not at all.
    NativeUtils::LocatePrecise([&](const std::optional<AddressPreciseResult>&) { failures.push_back(0); },
                               [&](int code, const std::string&) { failures.push_back(code); });
    ASSERT_TRUE(StepUntil([&] { return !failures.empty(); }));
    EXPECT_THAT(failures, ElementsAre(500));
    EXPECT_EQ(m_Server.Requests()[1].target.find("get_poi"), std::string::npos);
    ExpectNoSecretLogged();
}

TEST_F(DeviceTest, AParameterIsSignedRawAndSentEncoded)
{
    const std::string url =
        NativeUtils::GenerateLocationUrl("https://h/ws/geocoder/v1?", "1", "2", "a b&c", "s", true);
    // What is signed is the path and the query with the plain key "a b&c", followed by the secret
    // "s"; the host is left out. In the URL the key must be encoded, since a bare & would end the
    // parameter after "a b". The second coordinate argument comes first, hence "2,1".
    EXPECT_EQ(url, "https://h/ws/geocoder/v1?key=a%20b%26c&location=2,1&sig=" +
                       Engine::Digest::Md5Hex("/ws/geocoder/v1?key=a b&c&location=2,1s"));
}

TEST_F(DeviceTest, APositionWithoutAFixIsTwoNulls)
{
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> positions;
    const auto note = [&](const std::optional<std::string>& longitude,
                          const std::optional<std::string>& latitude) {
        positions.emplace_back(longitude, latitude);
    };
    NativeUtils::NativeLocation(note);
    ASSERT_TRUE(StepUntil([&] { return positions.size() == 1; }));
    // Without the user's permission the nulls are delivered and the service is not even started.
    EXPECT_EQ(m_Location->Starts(), 0);

    // The service never leaves its start-up and never had a fix: after 20 s there is no position.
    m_Location->SetEnabledByUser(true);
    NativeUtils::NativeLocation(note);
    // 25 frames of one second each go past the limit of 20 s with some room, without waiting in
    // real time.
    StepFrames(25, 1.0);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(m_Console.Count("Location timed out"), 1);

    // An earlier fix is still delivered after the time-out.
    m_Location->SetFix({1.5f, 2.25f});
    // The fix holds latitude 1.5 and longitude 2.25, while the callback takes the longitude first,
    // so the pair expected below is "2.25", "1.5".
    NativeUtils::NativeLocation(note);
    StepFrames(25, 1.0);
    // A failed service gives two nulls even though a fix is still set, unlike a time-out. Three
    // frames are enough, as no time limit has to run out.
    m_Location->SetStatus(LocationStatus::Failed);
    NativeUtils::NativeLocation(note);
    StepFrames(3, 1.0);
    EXPECT_EQ(positions, (std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>>{
                             {std::nullopt, std::nullopt},
                             {std::nullopt, std::nullopt},
                             {"2.25", "1.5"},
                             {std::nullopt, std::nullopt}}));
    EXPECT_EQ(m_Console.Count("Unable to determine device location"), 1);

    // The service is still in its failed state. Without a position LocatePrecise calls neither
    // callback and sends no request, so a caller cannot wait for one of them to learn of this.
    std::vector<int> none;
    NativeUtils::LocatePrecise([&](const std::optional<AddressPreciseResult>&) { none.push_back(1); },
                               [&](int, const std::string&) { none.push_back(2); });
    StepFrames(3, 1.0);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(m_Server.Requests().empty());
}

TEST_F(DeviceTest, GalleryPicksStopAtTheFirstRejectedPath)
{
    const std::string picture = m_Home.Path() + "/a.png";
    {
        // Two by two pixels at four bytes each make the 16 bytes. The file has to be a real
        // picture, since the callback below expects a texture; the temporary stream closes it at
        // the end of its statement, before the picks are loaded.
        Engine::Picture pixels{.width = 2, .height = 2, .pixels = std::vector<std::uint8_t>(16, 200)};
        const auto png = pixels.EncodePng();
        std::ofstream(picture, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // The same good path stands before and after the bad one. If loading went on past the
    // rejection, the picture would turn up twice in `loaded`.
    m_Media->SetPicks({picture, "/bad.png", picture});
    std::vector<std::string> loaded;
    int invalid = 0;
    NativeUtils::LoadGalleryImage([](const std::string& path) { return path != "/bad.png"; },
                                  [&](const std::string& path, Ref<Engine::Texture> texture) {
                                      loaded.push_back(path);
                                      EXPECT_TRUE(texture);
                                  },
                                  [&] { ++invalid; }, 512, "Pick");
    ASSERT_TRUE(StepUntil([&] { return invalid == 1; }));
    // Two more frames give a third pick the chance to arrive late, which the next line would then
    // show.
    StepFrames(2);
    EXPECT_THAT(loaded, ElementsAre(picture));
    EXPECT_EQ(m_Console.Count("Native get multi images"), 1);
    EXPECT_EQ(m_Console.Count("Native get images count: 3"), 1);

    // Videos of exactly the longest duration are skipped; a cancelled picker calls `invalid`.
    m_Media->SetPicks({"/v1.mp4", "/v2.mp4"});
    // The limit passed below is 5.0f seconds and the durations are in milliseconds, so 5000 is
    // exactly at the limit and is skipped, while 4999 just fits.
    m_Media->SetVideoProperties("/v1.mp4", {.duration = 5000});
    m_Media->SetVideoProperties("/v2.mp4", {.duration = 4999, .rotation = 90.0f});
    std::vector<std::pair<std::string, float>> videos;
    NativeUtils::LoadGalleryVideo([](const std::string&) { return true; },
                                  [&](const std::string& path, Ref<Engine::Texture>, float rotation) {
                                      videos.emplace_back(path, rotation);
                                  },
                                  [&] { ++invalid; }, 5.0f, 256, "Pick");
    ASSERT_TRUE(StepUntil([&] { return m_Console.Count("Native get videos count: 2") == 1; }));
    EXPECT_THAT(videos, ElementsAre(std::pair(std::string("/v2.mp4"), 90.0f)));
    EXPECT_EQ(m_Console.Count("Native get multi videos"), 1);
    EXPECT_EQ(m_Console.Count("Video( /v1.mp4 )0x0 d=5000"), 1);
    std::vector<std::pair<std::string, std::string>> picks;
    for (const NativeMediaStandIn::Request& request : m_Media->Requests())
        picks.emplace_back(request.operation, request.argument);
    EXPECT_THAT(picks,
                testing::IsSupersetOf({std::pair<std::string, std::string>("PickImages", "Pick image/*"),
                                       std::pair<std::string, std::string>("PickVideos", "Pick video/*")}));

    NativeUtils::Photograph([&](const std::string&, Ref<Engine::Texture>) { loaded.push_back("photo"); },
                            [&] { ++invalid; }, 1024);
    NativeUtils::Recording(
        [&](const std::string&, Ref<Engine::Texture>, float) { loaded.push_back("video"); },
        [&] { ++invalid; }, 0, 256);
    // `invalid` stood at 1 after the gallery pictures. `loaded` must stay as it was, since neither
    // call may deliver a file.
    ASSERT_TRUE(StepUntil([&] { return invalid == 2; }));
    EXPECT_THAT(loaded, ElementsAre(picture));
    // The last request is still the one for the picture, so the Recording call with its 0 has put
    // none to the media service by then.
    EXPECT_EQ(m_Media->Requests().back().operation, "TakePicture");
}

} // namespace
} // namespace Orvane::Tests
