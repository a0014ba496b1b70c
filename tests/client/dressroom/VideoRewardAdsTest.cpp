// The rewarded-video manager over the headless advertising service: requests
// by language and test switch, no video ready, closed early, rewarded for
// each purpose, and the message box's Yes mapping.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "client/ads/VideoRewardAds.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/UserData.h"
#include "engine/backends/headless/ScriptedRewardedAds.h"
#include "tables/ErrorList.h"
#include "tests/client/app/ClientFixture.h"

namespace stylist {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Plays scripted videos and counts what each one pays. The fixture feeds these settings to the
// client, replaces the manager's payout hooks with counters, and keeps a pointer to the service,
// which records every load and show. A test picks an outcome, asks for a video for some purpose,
// then runs frames so that the load, the closing and the payout can take effect. One video is
// loaded at a time, so a test has to run frames for the next load before it can show another.
// Refusals and missing videos are read from the message box.
constexpr const char* kSettings = R"({"ads": {"app_id": "app-1", "sample_unit_id": "sample-unit",
  "live_unit_id": "live-unit", "test_mode": true, "test_device_id": "dev-7"}})";

class VideoRewardAdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        client = std::make_unique<test::TestClient>(data, kSettings);
        ASSERT_TRUE(client->Build());
        // The cast gives null if the platform carries some other advertising service, and the
        // assertion then stops the test before any script is set.
        service = dynamic_cast<engine::ScriptedRewardedAds*>(client->app->GetPlatform().ads.get());
        ASSERT_NE(service, nullptr);
        client->app->RunFrames(1);
        ads = Main::m_VideoRewardAds;
        ASSERT_NE(ads, nullptr);
        // Messages and video texts are looked up by code in this table, so it is filled before any
        // test compares them.
        Main::m_ErrorList->Load_ErrorListFile("GameTable/ErrorList", UserData::kEnglish);
        // Each purpose's payout, counted.
        ads->m_OnAlbaReward = [this]() -> engine::Step {
            ++paid[0];
            co_return;
        };
        ads->m_OnLobbyReward = [this]() -> engine::Step {
            ++paid[1];
            co_return;
        };
        ads->m_OnBuyItem = [this]() -> engine::Step {
            ++paid[2];
            co_return;
        };
        // The vote payout is a plain call with no step to run, unlike the three above.
        ads->m_OnVoteAds = [this] { ++paid[3]; };
    }

    // Every message queued or on screen, oldest first.
    std::vector<YesNoWindowElement> Messages() const {
        // Returns copies, so a list taken earlier stays as it was when the box moves on. The
        // message on screen is kept apart from the queue and has to be added by hand.
        std::vector<YesNoWindowElement> all;
        MessageBoxManager* box = Main::m_MessageBoxManager;
        if (box->isShow) all.push_back(box->m_CurWindowInfo);
        all.insert(all.end(), box->m_YesNoWindows.begin(), box->m_YesNoWindows.end());
        return all;
    }

    test::TempFolder data;
    std::unique_ptr<test::TestClient> client;
    engine::ScriptedRewardedAds* service = nullptr;
    VideoRewardAds* ads = nullptr;
    // Indexed in the order job, lobby, purchase, vote, which the purposes array in the payout test
    // repeats.
    int paid[4] = {0, 0, 0, 0};
};

TEST_F(VideoRewardAdsTest, StartInitialisesAndRequestsByLanguageAndTestSwitch) {
    EXPECT_EQ(service->AppId(), "app-1");
    ASSERT_EQ(service->Loads().size(), 1u);
    // An English device: child-directed, no test devices, the sample unit in test mode.
    EXPECT_TRUE(service->Loads()[0].request.childDirected);
    EXPECT_THAT(service->Loads()[0].request.testDevices, IsEmpty());
    EXPECT_EQ(service->Loads()[0].adUnitId, "sample-unit");

    // Two independent choices change in one load: the language decides the child-directed flag and
    // the test devices, while isTest decides the unit.
    Main::m_UserData->m_SelectedLanguageIndex = UserData::kKorean;
    ads->isTest = false;
    ads->LoadAd();
    const engine::AdRequest& korean = service->Loads().back().request;
    EXPECT_FALSE(korean.childDirected);
    EXPECT_EQ(korean.testDevices, (std::vector<std::string>{engine::kAdsSimulatorDevice, "dev-7"}));
    EXPECT_EQ(service->Loads().back().adUnitId, "live-unit");
}

TEST_F(VideoRewardAdsTest, NoVideoReadyShowsMessage117AndLoadsAgain) {
    // The video loaded at start is watched (closed early); the next load fails.
    client->app->RunFrames(2);
    // Set before the show, because closing the video starts the next load at once and that is the
    // load that has to fail.
    service->loadSucceeds = false;
    service->outcome = engine::ScriptedRewardedAds::Outcome::ClosedEarly;
    ads->ShowRewardAds(AdsType::AlbaReward);
    client->app->RunFrames(10);
    ASSERT_FALSE(ads->isRewardAdsLoaded());
    const std::size_t loads = service->Loads().size();
    ads->ShowRewardAds(AdsType::LobbyReward);
    ads->ShowRewardAds(AdsType::BuyItem);
    // The purpose is recorded even when nothing can be shown, so the later of the two requests
    // wins.
    EXPECT_EQ(ads->m_AdsType, AdsType::BuyItem);
    // Each request without a video asks for one more load and queues one message. The show count
    // stays at 1, from the video closed early.
    EXPECT_EQ(service->Loads().size(), loads + 2);
    EXPECT_EQ(service->ShowCount(), 1);
    const std::vector<YesNoWindowElement> messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    for (const YesNoWindowElement& message : messages) {
        EXPECT_EQ(message.WindowType, GameMessageType::NorMessage);
        EXPECT_EQ(message.exp, Main::m_ErrorList->GetErrorText(117));
        EXPECT_EQ(message.m_ShowItemIndex, -1);
    }
    // Without this, a code absent from the table could give empty text on both sides and the
    // comparison above would still pass.
    EXPECT_FALSE(messages[0].exp.empty());
    // Extra frames give a late payout the chance to appear before the counters are checked.
    client->app->RunFrames(10);
    EXPECT_EQ(paid[0] + paid[1] + paid[2], 0);
}

// The video draws its own lines; they come from the text table in the
// language the player has when it is shown.
TEST_F(VideoRewardAdsTest, TheVideoSpeaksThePlayersLanguage) {
    for (const int language : {UserData::kKorean, UserData::kEnglish}) {
        Main::m_UserData->m_SelectedLanguageIndex = language;
        // Cleared first, so that no line of the previous language can stand in for one the new
        // load lacks.
        Main::m_ErrorList->m_ErrorList.clear();
        Main::m_ErrorList->Load_ErrorListFile("GameTable/ErrorList", language);
        // On the first pass this finishes the load made at start; on the second it also plays out
        // the Korean video and loads its successor.
        client->app->RunFrames(10);
        ASSERT_TRUE(ads->isRewardAdsLoaded()) << language;
        ads->ShowRewardAds(AdsType::LobbyReward);
        // No frame has run since the request, so the texts must be handed over as part of showing.
        EXPECT_EQ(service->Texts().countdown,
                  Main::m_ErrorList->GetErrorText(VideoRewardAds::kCountdownTextCode));
        EXPECT_EQ(service->Texts().earned, Main::m_ErrorList->GetErrorText(VideoRewardAds::kEarnedTextCode));
        // The placeholder has to survive the table lookup, as the countdown needs a place for its
        // number.
        EXPECT_THAT(service->Texts().countdown, HasSubstr("{0}"));
        // The Korean text is given as escaped bytes, so the comparison does not depend on how this
        // source is encoded.
        EXPECT_EQ(service->Texts().earned, language == UserData::kKorean
                                               ? "\xEB\xB3\xB4\xEC\x83\x81\xEC\x9D\x84 "
                                                 "\xEB\xB0\x9B\xEC\x95\x98\xEC\x96\xB4\xEC\x9A\x94"
                                               : "Reward earned");
        // The advertisement's own words and its end picture, in the same language.
        EXPECT_EQ(service->Texts().ok, Main::m_ErrorList->GetErrorText(VideoRewardAds::kOkTextCode));
        // Fatal on a mismatch, because the loop below uses the same index on both lists.
        ASSERT_EQ(service->Texts().captions.size(), std::size(VideoRewardAds::kCaptionTextCodes));
        for (std::size_t i = 0; i < service->Texts().captions.size(); ++i) {
            EXPECT_EQ(service->Texts().captions[i],
                      Main::m_ErrorList->GetErrorText(VideoRewardAds::kCaptionTextCodes[i]));
            EXPECT_THAT(service->Texts().captions[i], Not(IsEmpty()));
        }
        EXPECT_EQ(service->Texts().endPicture, language == UserData::kKorean ? "title_kor" : "title_eng");
    }
}

TEST_F(VideoRewardAdsTest, ClosedEarlyPaysNothingAndLoadsTheNextVideo) {
    client->app->RunFrames(2);
    ASSERT_TRUE(ads->isRewardAdsLoaded());
    service->outcome = engine::ScriptedRewardedAds::Outcome::ClosedEarly;
    const std::size_t loads = service->Loads().size();
    // Capturing starts after the first load, so the log holds only what this showing causes.
    base::ScopedLogCapture log;
    ads->ShowRewardAds(AdsType::LobbyReward);
    client->app->RunFrames(10);
    EXPECT_EQ(service->ShowCount(), 1);
    EXPECT_EQ(paid[1], 0);
    EXPECT_THAT(log.Text(), HasSubstr("OnAdClosed"));
    EXPECT_THAT(log.Text(), Not(HasSubstr("OnAdRewarded")));
    // Exactly one new load follows the closing, and no message comes with it: giving up a video is
    // not an error.
    EXPECT_EQ(service->Loads().size(), loads + 1);
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(VideoRewardAdsTest, RewardPaysThePurposeOnce) {
    const AdsType purposes[] = {AdsType::AlbaReward, AdsType::LobbyReward, AdsType::BuyItem,
                                AdsType::VoteAds};
    for (int p = 0; p < 4; ++p) {
        // Lets the load that followed the previous showing finish; a fresh video is needed for
        // every purpose.
        client->app->RunFrames(3);
        ASSERT_TRUE(ads->isRewardAdsLoaded()) << p;
        ads->ShowRewardAds(purposes[p]);
        client->app->RunFrames(10);
        // All four counters are checked each time. After the second purpose they must read 1, 1,
        // 0, 0, which catches both a payout to the wrong purpose and a repeat of an earlier one.
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(paid[q], q <= p ? 1 : 0) << "after purpose " << p << ", payout " << q;
    }
}

TEST_F(VideoRewardAdsTest, MessageBoxYesShowsTheVideoForItsKind) {
    client->app->RunFrames(2);
    const std::pair<GameMessageType, AdsType> kinds[] = {
        {GameMessageType::AlbaAdsX2Reward, AdsType::AlbaReward},
        {GameMessageType::ShowRewardAds, AdsType::LobbyReward},
        {GameMessageType::BuyItemAds, AdsType::BuyItem},
        {GameMessageType::VoteAds, AdsType::VoteAds},
    };
    for (auto [kind, purpose] : kinds) {
        // The message is only queued here; the frame that follows brings it on screen, and Yes
        // answers the one on screen.
        Main::m_MessageBoxManager->Add_Message(kind, "?", -1);
        client->app->RunFrames(1);
        ASSERT_TRUE(Main::m_MessageBoxManager->isShow);
        Main::m_MessageBoxManager->ClickYes();
        // The purpose is set within the click itself; the frames after it play the video, pay, and
        // load the one the next kind needs.
        EXPECT_EQ(ads->m_AdsType, purpose) << static_cast<int>(kind);
        client->app->RunFrames(10);
    }
    EXPECT_EQ(service->ShowCount(), 4);
    EXPECT_EQ(paid[0] + paid[1] + paid[2] + paid[3], 4);
}

}  // namespace
}  // namespace stylist

namespace stylist {
namespace {

// A refused free-jewel video says why, in the text the server names.
TEST_F(VideoRewardAdsTest, ARefusedFreeJewelVideoShowsTheTextTheServerNames) {
    ASSERT_NE(Main::m_SelectCharWindow, nullptr);
    struct Case {
        const char* payload;
        int code;  // -1: the empty message of a plain refusal
    };
    // The leading number names the text: "213&" gives 213, and "214`x&" still gives 214 because
    // reading stops at the backtick. An empty payload or "soon&" has no number and gives an empty
    // message.
    const Case cases[] = {{"213&", 213}, {"214&", 214}, {"", -1}, {"soon&", -1}, {"214`x&", 214}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        MessageBoxManager* box = Main::m_MessageBoxManager;
        // Both the queue and the message on screen are emptied, since Messages() reads both and
        // each case expects exactly one entry.
        box->m_YesNoWindows.clear();
        if (box->isShow) box->ShowMessage(false);
        const std::int64_t jewels = Main::m_UserData->m_HaveJewel;
        Main::m_SelectCharWindow->RES_adsreward("0", c.payload);
        const std::vector<YesNoWindowElement> shown = Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].WindowType, GameMessageType::NorMessage);
        EXPECT_EQ(shown[0].exp, c.code < 0 ? std::string() : Main::m_ErrorList->GetErrorText(c.code));
        if (c.code >= 0) {
            // Checked only for the named codes; the plain refusals are meant to have no text.
            EXPECT_THAT(shown[0].exp, Not(IsEmpty()));
        }
        // The balance is compared with the one read just before this reply, so each case stands
        // alone.
        EXPECT_EQ(Main::m_UserData->m_HaveJewel, jewels) << "nothing paid";
    }
}

}  // namespace
}  // namespace stylist
