// The town lobby on a headless scene with a scripted link: position reports,
// the avatar pool following the answers, own movement inside the walkable
// area, the avatars' walking and depth, and the on-screen stick.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/dressroom/CharSlot.h"
#include "client/town/InUICharSortingController_Lobby.h"
#include "client/town/LobbyCharManager.h"
#include "client/town/LobbyCharSlot2.h"
#include "client/town/TownStore.h"
#include "client/town/TownWindow.h"
#include "client/town/UIJoystick.h"
#include "engine/backends/headless/HeadlessInput.h"
#include "engine/core/Node.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "protocol/Answer.h"
#include "protocol/TownArea.h"
#include "tests/client/dressroom/DressFixture.h"

namespace stylist::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// The own player's code. The fixture gives it to the user and Answer gives it to the own record,
// so the lobby can tell that record from the others; ids used for other players must differ from
// it.
constexpr int kMyCode = 5150;

// One other player as a scripted answer lists them. Answer turns it into a payload record, and the
// costume has a default because few tests care about the outfit.
struct Other {
    int id;
    std::string name;
    float x;
    float y;
    std::string costume = "0,-1,-1,-1";
};

// The report's text of a position, as the client writes it.
std::string FloatText(float value) {
    // Without a precision, to_chars writes the shortest fixed text that reads back as the same
    // float, so 0.5 gives "0.5" where std::to_string would give "0.500000". A fixed float fits in
    // 64 characters, and a failure would yield an empty text.
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(text, end) : "";
}

// GoogleTest builds a new fixture for each test, so folder, client and link start afresh. Tests
// either go through the link with Enter and Reply, or hand an answer straight to RES_reportmypos
// when the request behind it does not matter.
class LobbyTest : public ::testing::Test {
  protected:
    LobbyTest() : client(folder) {
        client.User().m_RecomCode = kMyCode;
        // Past the first opening's ranking request, which would hold the link.
        Main::m_TownWindow->m_isFirstOpen = false;
    }

    LobbyCharManager& Lobby() { return *Main::m_LobbyCharManager; }
    LobbyCharSlot2& Me() { return *Lobby().m_MyLobbyChar; }
    // The cast is unchecked: it relies on the client running on the headless platform, whose input
    // the tests can script.
    engine::HeadlessInput& Input() {
        return static_cast<engine::HeadlessInput&>(*client.app->GetPlatform().input);
    }

    // Opens the town and answers the entry report and the one due straight after.
    void Enter(const std::vector<Other>& others = {}) {
        // Opening the window posts the entry report, and the due timer posts a second one. Both
        // need an answer, since a request left open would hold up the link for the rest of the
        // test.
        Main::m_TownWindow->OpenWindow();
        Reply(Answer(others));
        Reply(Answer(others));
    }

    // Answers the next request once it is posted (a queued step polls every 0.1 s).
    void Reply(const std::string& line) {
        // Steps one frame at a time and stops as soon as a request is open, so no more time passes
        // than needed. Ten frames cover the 0.1 s poll; after that the reply is sent regardless,
        // and a missing request shows up there.
        for (int i = 0; i < 10 && client.http->OpenCount() == 0; ++i) client.Frames(1);
        client.Reply(line);
    }

    // Builds an answer of result 1. A record holds id, nickname, x, y, costume, last chat message,
    // stage type and server time, in that order, and every record repeats the same time. The own
    // record comes first.
    static std::string Answer(const std::vector<Other>& others, double serverTime = 1700000100.5,
                              bool withMe = true) {
        protocol::PayloadBuilder payload;
        const std::string time = std::to_string(serverTime);
        if (withMe) payload.Record({std::to_string(kMyCode), "Mina", "0", "-200", "0", "", "0", time});
        for (const Other& o : others)
            payload.Record({std::to_string(o.id), o.name, std::to_string(o.x), std::to_string(o.y), o.costume,
                            "", "0", time});
        return DressClient::AnswerLine("reportmypos", "1", payload.Text());
    }

    // Hidden avatars stay in m_OtherCharList for reuse, so the list's size says nothing about who
    // is shown; m_isUse does. The result keeps pool order, which lets a test tell an older avatar
    // from one added later.
    std::vector<LobbyCharSlot2*> InUse() {
        std::vector<LobbyCharSlot2*> used;
        for (LobbyCharSlot2* slot : Lobby().m_OtherCharList)
            if (slot->m_isUse) used.push_back(slot);
        return used;
    }

    // Returns the first avatar in pool order with this id, or null. Two avatars can share an id,
    // so a test of duplicates has to look at InUse instead.
    LobbyCharSlot2* AvatarOf(int id) {
        for (LobbyCharSlot2* slot : InUse())
            if (slot->m_LobbyCharData.m_ID == id) return slot;
        return nullptr;
    }

    // Must stay declared before client: members are built in declaration order and destroyed in
    // reverse, so the folder exists before the client is given it and outlives the client.
    TempFolder folder;
    DressClient client;
};

TEST_F(LobbyTest, TheEntryReportCarriesTheFieldsAndThePositionBeforeMoving) {
    // With the stick already held, a step taken before the report was written would show up as a
    // PosX different from the start position.
    Lobby().m_Joystick->position = {1.0f, 0.0f};  // held fully right from the start
    Main::m_TownWindow->OpenWindow();
    ASSERT_EQ(client.LastCommand(), "reportmypos");
    // The first entry of a run starts at the player's own spot of the start area.
    const LobbyVec3 start = LobbyCharManager::StartPosition(kMyCode);
    // Compared before any frame runs, so the held stick has had no chance to move the avatar.
    EXPECT_EQ(Me().Position(), start);
    const std::string costume = client.Room().GetCurDeckString();
    EXPECT_THAT(client.LastRecord(),
                ElementsAre(Pair("select", "reportmypos"), Pair("UserID", "user-1"), Pair("id", "5150"),
                            Pair("LastChatMessage", ""), Pair("PosX", FloatText(start.x)),
                            Pair("PosY", FloatText(start.y)), Pair("CostumeIndex", costume),
                            Pair("StageType", "0"), Pair("UserIDLoginKey", "user-1"), Pair("LoginKey", "7")));
    // The timer is due on the first entry: a second report follows at once.
    client.Reply(Answer({}));
    client.Frames(3);
    EXPECT_EQ(client.http->Commands().size(), 2u);
    EXPECT_EQ(client.LastCommand(), "reportmypos");
    EXPECT_GT(Me().Position().x, start.x);
    // The world follows the own avatar sideways only.
    EXPECT_EQ(Lobby().m_LobbyWorldRoot->localPosition.x, -Me().Position().x);
    EXPECT_EQ(Lobby().m_LobbyWorldRoot->localPosition.y, 0.0f);
    // Then one report every 5 seconds.
    Reply(Answer({}));
    const std::size_t before = client.http->Commands().size();
    // The counts fit frames of a thirtieth of a second: 140 frames are about 4.7 s, short of the 5
    // s interval, and 15 more bring it to about 5.2 s, past one report but far from a second.
    client.Frames(140);
    EXPECT_EQ(client.http->Commands().size(), before);
    client.Frames(15);
    EXPECT_EQ(client.http->Commands().size(), before + 1);
}

TEST_F(LobbyTest, AnswersCreateKeepAndHideAvatarsButNeverTheOwnOne) {
    Enter({{7, "Bora", 300, -100}, {8, "Chae", -400, -300}});
    // The clock is set by the answer and then runs on with the frames, so an exact comparison
    // would fail; 0.2 s covers the few frames Enter may take.
    EXPECT_NEAR(Main::m_ServerTime, 1700000100.5, 0.2);  // advanced by the frames since
    ASSERT_EQ(InUse().size(), 2u);
    LobbyCharSlot2* bora = AvatarOf(7);
    ASSERT_NE(bora, nullptr);
    // A newly shown avatar is placed at its reported position instead of walking there from the
    // origin.
    EXPECT_EQ(bora->Position(), (LobbyVec3{300, -100, 0}));
    EXPECT_EQ(bora->m_NickNameLabel->Text(), "Bora");
    EXPECT_EQ(AvatarOf(kMyCode), nullptr);
    EXPECT_TRUE(bora->node().ActiveSelf());

    // Listed again: the same avatar walks to the new target (updated recently).
    Lobby().RES_reportmypos(
        "1",
        protocol::PayloadBuilder().Record({"7", "Bora", "400", "-100", "0", "hi", "1", "1700000200"}).Text());
    EXPECT_EQ(AvatarOf(7), bora);
    EXPECT_EQ(bora->m_LobbyCharData.m_Pos, (LobbyVec3{400, -100, 0}));
    EXPECT_EQ(bora->m_LobbyCharData.m_LastChatMessage, "hi");
    EXPECT_EQ(bora->m_LobbyCharData.m_StageType, 1);
    // The answer changed the target alone. The avatar moves when a frame runs, 10 units at a time,
    // so one frame takes it from 300 to 310 on its way to 400.
    EXPECT_EQ(bora->Position().x, 300.0f);
    client.Frames(1);
    EXPECT_EQ(bora->Position().x, 310.0f);
    EXPECT_TRUE(bora->m_isMoving);
    // Chae was not listed: hidden and back in the pool.
    ASSERT_EQ(InUse().size(), 1u);
    // Bora is shown and Chae hidden, yet the pool still holds both: leaving the answer frees an
    // avatar for reuse and does not destroy it.
    EXPECT_EQ(Lobby().m_OtherCharList.size(), 2u);
    // Reappearing takes a pooled avatar again; the pool does not grow.
    Lobby().RES_reportmypos("1", protocol::PayloadBuilder()
                                     .Record({"7", "Bora", "400", "-100", "0", "", "0", "1"})
                                     .Record({"8", "Chae", "0", "0", "0", "", "0", "1"})
                                     .Text());
    EXPECT_EQ(InUse().size(), 2u);
    EXPECT_EQ(Lobby().m_OtherCharList.size(), 2u);

    // Only the own record: every other avatar is hidden.
    Lobby().RES_reportmypos(
        "1", protocol::PayloadBuilder().Record({"5150", "Mina", "0", "0", "0", "", "0", "5"}).Text());
    EXPECT_THAT(InUse(), IsEmpty());
    for (LobbyCharSlot2* slot : Lobby().m_OtherCharList) EXPECT_FALSE(slot->node().ActiveSelf());
    // The own record is skipped as an avatar but its time still counts. The clock takes the value
    // as it comes, even though 5 is far behind the 1700000200 of an earlier answer.
    EXPECT_DOUBLE_EQ(Main::m_ServerTime, 5.0);
}

// An avatar can be claimed by one record per answer. The first record for id 7 takes the existing
// avatar, so the second needs another. A coordinate that is no number, or a record with too few
// fields, drops that record without spoiling the rest of the answer.
TEST_F(LobbyTest, TwoRecordsOfOneIdGetTwoAvatarsAndBadRecordsAreSkipped) {
    Enter({{7, "Bora", 300, -100}});
    Lobby().RES_reportmypos("1", protocol::PayloadBuilder()
                                     .Record({"7", "Bora", "310", "-100", "0", "", "0", "1"})
                                     .Record({"7", "Bora2", "900", "-50", "0", "", "0", "1"})
                                     .Record({"9", "Bad", "far", "-50", "0", "", "0", "1"})
                                     .Record({"10", "Short"})
                                     .Text());
    const std::vector<LobbyCharSlot2*> used = InUse();
    ASSERT_EQ(used.size(), 2u);
    // The avatar from Enter comes first in the pool and has 310 as its walking target. The second
    // one is new, so it already stands at its reported 900.
    EXPECT_EQ(used[0]->m_LobbyCharData.m_Pos.x, 310.0f);
    EXPECT_EQ(used[1]->m_LobbyCharData.m_NickName, "Bora2");
    EXPECT_EQ(used[1]->Position().x, 900.0f);
}

TEST_F(LobbyTest, AnAvatarThatMissedReportsJumps) {
    Enter({{7, "Bora", 300, -100}});
    LobbyCharSlot2* bora = AvatarOf(7);
    ASSERT_NE(bora, nullptr);
    // The report that falls due during these frames is left unanswered, so nothing refreshes the
    // avatar's last update.
    client.Frames(190);  // more than 6 seconds since its last update
    Lobby().RES_reportmypos(
        "1", protocol::PayloadBuilder().Record({"7", "Bora", "1000", "-300", "0", "", "0", "1"}).Text());
    // The full 700 units are covered inside the handler, with no frame run. Walking there at 10
    // units a frame would take 70 frames.
    EXPECT_EQ(bora->Position(), (LobbyVec3{1000, -300, 0}));
}

TEST_F(LobbyTest, OtherResultsShowAnEmptyMessageOrNothing) {
    Enter({{7, "Bora", 300, -100}});
    // Drops whatever entering the town may have shown, so the counts below belong to the handler
    // alone.
    client.ClearMessages();
    Lobby().RES_reportmypos("2", "");
    Lobby().RES_reportmypos("5", "");
    EXPECT_THAT(client.Messages(), IsEmpty());
    // A result other than 1 must not be read as an empty list of players, or one failed report
    // would clear the town.
    EXPECT_EQ(InUse().size(), 1u);
    Lobby().RES_reportmypos("0", "");
    const auto messages = client.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, GameMessageType::NorMessage);
    EXPECT_EQ(messages[0].text, "");
    EXPECT_EQ(InUse().size(), 1u);
}

// A full deflection steps 14 units, and each axis is tested separately against the walkable area.
// A step that would end outside is dropped whole, not shortened: from 3490 the avatar stays at
// 3490 although the edge at 3500 is 10 units away. The edge itself is allowed, as 3486 + 14 = 3500
// shows.
TEST_F(LobbyTest, OwnStepsPastTheWalkableAreaAreRefusedPerAxis) {
    Enter();
    struct Case {
        LobbyVec3 from;
        engine::Vec2 stick;
        LobbyVec3 to;
    };
    // Each component of a unit vector at 45 degrees, about 0.707, so a step is about 9.9 on each
    // axis. From y = 25 that would reach about 34.9, which is refused, while x goes from 0 to 9.9.
    const float diagonal = std::sqrt(0.5f);
    const Case cases[] = {
        {{3490, -100, 0}, {1, 0}, {3490, -100, 0}},  // 3504 is refused
        {{3486, -100, 0}, {1, 0}, {3500, -100, 0}},  // lands on the edge
        {{-1290, -100, 0}, {-1, 0}, {-1290, -100, 0}},
        {{0, 25, 0}, {diagonal, diagonal}, {14 * diagonal, 25, 0}},  // y refused, x still steps
        {{0, -340, 0}, {0, -1}, {0, -340, 0}},
    };
    for (const Case& c : cases) {
        Me().SetPosition(c.from);
        Lobby().m_Joystick->position = c.stick;
        // Called directly, so each case takes exactly one step and no frame can alter the stick in
        // between.
        Lobby().MoveMyChar();
        EXPECT_NEAR(Me().Position().x, c.to.x, 1e-3) << c.from.x << "," << c.from.y;
        EXPECT_NEAR(Me().Position().y, c.to.y, 1e-3) << c.from.x << "," << c.from.y;
    }
    // Nothing moves while the town is closed.
    Me().SetPosition({0, -100, 0});
    Lobby().m_Joystick->position = {1, 0};
    Main::m_TownWindow->CloseWindow();
    // The stick is still held fully right; with the town open, three frames would move the avatar
    // by 42.
    client.Frames(3);
    EXPECT_EQ(Me().Position().x, 0.0f);
}

// OtherUserMove tests for a step left first and a step right second, and the second test sees the
// result of the first. From 100 with target 95 it goes to 90 and back to 100; with target 105 it
// goes to 110, and the left test is already past. Swapping the two tests would end at 90 and 100
// instead.
TEST_F(LobbyTest, OtherAvatarsWalkInSteps) {
    Enter({{7, "Bora", 100, -100}});
    LobbyCharSlot2& bora = *AvatarOf(7);
    struct Case {
        float targetX;
        float expectX;
    };
    // 5 left: 10 left then 10 right, no change; 5 right: rests 5 beyond;
    // half a unit: lands exactly.
    for (const Case c : {Case{95, 100}, Case{105, 110}, Case{100.5f, 100.5f}}) {
        // The cases share one avatar, so each has to put it back at 100 first.
        bora.SetPosition({100, -100, 0});
        bora.m_LobbyCharData.m_Pos = {c.targetX, -100, 0};
        bora.OtherUserMove();
        EXPECT_FLOAT_EQ(bora.Position().x, c.expectX) << c.targetX;
        EXPECT_FLOAT_EQ(bora.Position().y, -100.0f);
    }
    // The own avatar is never moved by reports.
    Me().m_LobbyCharData.m_Pos = {500, -100, 0};
    const LobbyVec3 mine = Me().Position();
    Lobby().m_Joystick->position = {};
    client.Frames(2);
    EXPECT_EQ(Me().Position(), mine);
}

TEST_F(LobbyTest, DepthFollowsTheVerticalPosition) {
    // The step is minus ten times y with the fraction cut off towards zero: 12.34 gives -123.4 and
    // then -123, where rounding down would give -124. Likewise -0.05 gives 0.5 and then 0.
    EXPECT_EQ(InUICharSortingController_Lobby::DepthStep(12.34f), -123);
    EXPECT_EQ(InUICharSortingController_Lobby::DepthStep(-0.05f), 0);
    EXPECT_EQ(InUICharSortingController_Lobby::DepthStep(-20.0f), 200);

    Enter({{7, "Bora", 100, 12.34f}});
    LobbyCharSlot2& bora = *AvatarOf(7);
    client.Frames(1);
    InUICharSortingController_Lobby& sorter = *bora.m_InUICharSortingController;
    ASSERT_FALSE(sorter.m_pSpriteRenderer.empty()) << "the figure built no parts";
    for (std::size_t i = 0; i < sorter.m_pSpriteRenderer.size(); ++i) {
        const engine::SpriteRenderer* part = sorter.m_pSpriteRenderer[i];
        // All parts of a figure share one sorting order, so their order among themselves and
        // against other figures rests on depth alone.
        EXPECT_EQ(part->sortingOrder, sorter.m_CharMinSortOrder + 2);
        // Depth is minus the sum of the part's base order and the avatar's step, over 1000. With y
        // = 12.34 the step is -123, hence the constant; a higher base order gives a smaller depth
        // and puts the part further in front.
        EXPECT_NEAR(part->depth, -(sorter.m_pSpriteRendererDefaultSortingOrder[i] - 123) / 1000.0f, 1e-6);
    }
    // A part of base order 15 at y = 12.34 sits at depth 0.108.
    sorter.m_pSpriteRendererDefaultSortingOrder[0] = 15;
    sorter.ApplyDepth();
    EXPECT_NEAR(sorter.m_pSpriteRenderer[0]->depth, 0.108f, 1e-6);
    // A figure lower on the screen is in front (smaller depth).
    bora.SetPosition({100, -300, 0});
    // The target moves along with the position so that the avatar has no reason to walk back. At y
    // = -300 the step is 3000, which lowers the depth by about 3.1.
    bora.m_LobbyCharData.m_Pos = {100, -300, 0};
    const float before = sorter.m_pSpriteRenderer[1]->depth;
    sorter.ApplyDepth();
    EXPECT_LT(sorter.m_pSpriteRenderer[1]->depth, before);
}

// Hiding an avatar destroys its figure and also clears the remembered outfit. If that text
// survived, the next player with the same outfit would look unchanged, and the avatar would be
// shown without a body.
TEST_F(LobbyTest, AReusedAvatarRebuildsItsFigureEvenForTheSameOutfit) {
    Enter({{7, "Bora", 100, -100, "0,-1,-1,-1"}});
    LobbyCharSlot2* bora = AvatarOf(7);
    client.Frames(1);
    // PartsMade keeps counting across rebuilds. An equal count later means the figure was left
    // alone, and a higher one means it was built again.
    const int made = bora->m_CharSlot->PartsMade();
    EXPECT_GT(made, 0);
    client.Frames(3);
    EXPECT_EQ(bora->m_CharSlot->PartsMade(), made) << "rebuilt without an outfit change";
    Lobby().RES_reportmypos("1", Answer({}));
    EXPECT_FALSE(bora->m_isUse);
    EXPECT_THAT(bora->m_iLastModelingDeckString, IsEmpty());
    EXPECT_EQ(bora->m_InUICharSortingController->node().ChildCount(), 0u);
    Lobby().RES_reportmypos("1", Answer({{8, "Chae", 0, -100, "0,-1,-1,-1"}}));
    // The pool's one free avatar is taken, so the checks below do exercise reuse and not a newly
    // made avatar.
    ASSERT_EQ(AvatarOf(8), bora);
    client.Frames(1);
    EXPECT_GT(bora->m_CharSlot->PartsMade(), made);
    EXPECT_EQ(bora->m_NickNameLabel->Text(), "Chae");
}

TEST_F(LobbyTest, EnteringReloadsTheOwnAvatarAndShowsStageZero) {
    // Set after the client was built but before the town opens, so the name can reach the avatar
    // only if entering reads the user data again.
    client.User().m_NickName = "Mina";
    Enter();
    EXPECT_EQ(Me().m_LobbyCharData.m_NickName, "Mina");
    EXPECT_EQ(Me().m_LobbyCharData.m_ID, kMyCode);
    EXPECT_EQ(Me().m_LobbyCharData.m_DeckString, client.Room().GetCurDeckString());
    EXPECT_TRUE(Me().m_isMyChar);
    EXPECT_TRUE(Lobby().m_Town0BuildRoot->ActiveSelf());
    EXPECT_FALSE(Lobby().m_Town1BuildRoot->ActiveSelf());
    EXPECT_FALSE(Lobby().m_Town2BuildRoot->ActiveSelf());
    Lobby().SetLobbyStage(2);
    EXPECT_FALSE(Lobby().m_Town0BuildRoot->ActiveSelf());
    EXPECT_TRUE(Lobby().m_Town2BuildRoot->ActiveSelf());
    // Stage 7 has no root of its own among these three, and choosing it still switches off the one
    // shown before.
    Lobby().SetLobbyStage(7);
    EXPECT_FALSE(Lobby().m_Town2BuildRoot->ActiveSelf());
}

// Players appear spread over the start area, each in full view of a shop
// that the contest card in the screen's corner does not cover.
TEST_F(LobbyTest, StartPositionsSpreadOverTheStartAreaInViewOfAShop) {
    Enter();
    std::vector<const TownStore*> stores;
    Lobby().m_Town0BuildRoot->GetComponentsInChildren(stores, true);
    ASSERT_FALSE(stores.empty());
    const engine::Node* card = GUI_IDManager::FindNode(TownWindow::kContest1DressId);
    ASSERT_NE(card, nullptr);
    const auto* frame = card->GetComponentInChildren<engine::Sprite>();
    ASSERT_NE(frame, nullptr);
    // A shop has to end left of this edge, or the contest card would cover part of it.
    const float cardLeft = frame->WorldRect().Left();
    std::set<int> columns;
    std::set<int> rows;
    namespace town = protocol::town;
    for (int code = 1; code <= 400; ++code) {
        // Multiplying by 7919 spreads the 400 codes over a range up to about 3.2 million instead
        // of testing neighbours only.
        const LobbyVec3 at = LobbyCharManager::StartPosition(code * 7919);
        ASSERT_TRUE(at.x >= town::kStartMinX && at.x <= town::kStartMaxX) << code << ": x " << at.x;
        ASSERT_TRUE(at.y >= town::kStartMinY && at.y <= town::kStartMaxY) << code << ": y " << at.y;
        // Sorts the position into tenths of the area's width, 0 to 9. The factor is 9.999 and not
        // 10 so that a start exactly on the far edge still falls into tenth 9 instead of opening
        // an eleventh.
        columns.insert(
            static_cast<int>((at.x - town::kStartMinX) / (town::kStartMaxX - town::kStartMinX) * 9.999f));
        rows.insert(
            static_cast<int>((at.y - town::kStartMinY) / (town::kStartMaxY - town::kStartMinY) * 9.999f));
        bool inView = false;
        for (const TownStore* store : stores) {
            // On the screen centred on the player, with the world at -x.
            const auto* picture = store->node().GetComponent<engine::Sprite>();
            // The player stands at the screen's centre, so a shop's place on screen is its own x
            // minus the player's. A shop at 500 that is 200 wide, seen from 450, spans -50 to 150;
            // -320 is the left edge of the screen.
            const float left = store->node().localPosition.x - picture->m_Size.x / 2 - at.x;
            const float right = store->node().localPosition.x + picture->m_Size.x / 2 - at.x;
            inView = inView || (left >= -320.0f && right <= cardLeft);
        }
        EXPECT_TRUE(inView) << "no shop in view from the start at " << at.x << "," << at.y;
    }
    EXPECT_EQ(columns.size(), 10u) << "the start spots bunch up across";
    EXPECT_EQ(rows.size(), 10u) << "the start spots bunch up from front to back";
    // Every spot is walkable ground, where the server keeps players too.
    EXPECT_TRUE(town::Walkable(town::kStartMinX, town::kStartMinY));
    EXPECT_TRUE(town::Walkable(town::kStartMaxX, town::kStartMaxY));

    // Coming back (from a store, say) goes on from where the player left.
    Me().SetPosition({900, -100, 0});
    Main::m_TownWindow->CloseWindow();
    Main::m_TownWindow->OpenWindow();
    EXPECT_EQ(Me().Position(), (LobbyVec3{900, -100, 0}));
}

TEST_F(LobbyTest, AtMostTheNearestThirtyOthersAreShown) {
    Enter();
    Me().SetPosition({0, -200, 0});
    // Forty others at growing distances, listed out of order.
    std::vector<Other> crowd;
    for (int k = 0; k < 40; ++k) {
        // 17 and 40 share no factor, so each rank from 0 to 39 turns up once but out of order: 0,
        // 17, 34, 11 and so on. Taking the first thirty records of the answer would therefore pick
        // the wrong players.
        const int rank = (k * 17) % 40;
        // The distance from the own avatar is 20 * (rank + 1), odd ranks to the right and even
        // ones to the left, all at the same height. Rank 29 stands 600 away and rank 30 stands 620
        // away, so no two are equally far. Ids below 130 are thus the nearest thirty.
        crowd.push_back(
            {100 + rank, "P" + std::to_string(rank), (rank % 2 ? 1.0f : -1.0f) * 20.0f * (rank + 1), -200});
    }
    Lobby().RES_reportmypos("1", Answer(crowd));
    const std::vector<LobbyCharSlot2*> shown = InUse();
    ASSERT_EQ(shown.size(), LobbyCharManager::kMaxShown);
    for (const LobbyCharSlot2* slot : shown)
        EXPECT_LT(slot->m_LobbyCharData.m_ID, 100 + static_cast<int>(LobbyCharManager::kMaxShown))
            << slot->m_LobbyCharData.m_NickName << " is not among the nearest";
    // The pool grows no further than what is shown.
    Lobby().RES_reportmypos("1", Answer(crowd));
    EXPECT_EQ(Lobby().m_OtherCharList.size(), LobbyCharManager::kMaxShown);
}

TEST_F(LobbyTest, AvatarsStepFacingTheirWayAndStandStillAtRest) {
    Enter({{7, "Bora", 100, -100}});
    LobbyCharSlot2& bora = *AvatarOf(7);
    client.Frames(2);
    ASSERT_NE(bora.m_Body, nullptr);
    EXPECT_EQ(bora.m_Body->localPosition, (engine::Vec2{0, 0})) << "at rest";

    struct Case {
        float targetX;
        float facing;
    };
    // 12 frames cover 120 units, less than the 200 to the first target or the 500 from there to
    // the second, so the avatar is walking throughout the inner loop. The 60 frames after it are
    // enough to finish either walk.
    for (const Case c : {Case{300, 1}, Case{-200, -1}}) {
        bora.m_LobbyCharData.m_Pos = {c.targetX, -100, 0};
        float lowest = 1e9f;
        float highest = -1e9f;
        for (int frame = 0; frame < 12; ++frame) {
            client.Frames(1);
            EXPECT_TRUE(bora.m_isMoving);
            EXPECT_EQ(bora.m_Facing, c.facing) << "walking to " << c.targetX;
            // Multiplying by the facing checks the sign of the scale and leaves its size free
            // while walking; the exact scale is checked at rest.
            EXPECT_GT(bora.m_Body->localScale.x * c.facing, 0.0f) << "walking to " << c.targetX;
            lowest = std::min(lowest, bora.m_Body->localPosition.y);
            highest = std::max(highest, bora.m_Body->localPosition.y);
        }
        // The up and down movement belongs to the body inside the avatar. Its range over the walk
        // is compared, as the height in any single frame depends on where in the step it falls.
        EXPECT_GT(highest - lowest, LobbyCharSlot2::kBobHeight / 2)
            << "no step while walking to " << c.targetX;
        // Arrived: still, upright, in the last facing.
        client.Frames(60);
        EXPECT_FALSE(bora.m_isMoving);
        EXPECT_EQ(bora.m_Body->localPosition, (engine::Vec2{0, 0}));
        EXPECT_EQ(bora.m_Body->localScale, (engine::Vec2{c.facing, 1}));
    }
    // A jump (a report after a long gap) is no walk: the facing stays.
    client.Frames(190);
    // 1500 lies to the right while the avatar last faced left, so a jump mistaken for a walk would
    // turn it round.
    Lobby().RES_reportmypos("1", Answer({{7, "Bora", 1500, -100}}));
    client.Frames(1);
    EXPECT_EQ(bora.m_Facing, -1);
    EXPECT_EQ(bora.m_Body->localPosition, (engine::Vec2{0, 0}));
}

// Overlapping avatars: every name is drawn over every figure, and the
// nearer (lower) avatar's name over the farther one's; the town's own
// controls stay above them all.
TEST_F(LobbyTest, NamesOfNearerAvatarsLieOverThoseOfFartherOnes) {
    // The three stand 10 units or less apart so that figures and names overlap, and they are
    // listed out of depth order so that a right result cannot come from the order of the records.
    Enter({{7, "Far", 20, -100}, {8, "Near", 30, -130}, {9, "Middle", 25, -115}});
    client.Frames(2);
    engine::DrawList list;
    list.Build(client.app->GetScene().Root());
    std::map<std::string, std::size_t> nameAt;
    std::size_t lastFigurePart = 0;
    // Commands are drawn in list order, so a higher index lies on top. The loop notes the index of
    // each name and the highest index of any figure part.
    for (std::size_t i = 0; i < list.Commands().size(); ++i) {
        const engine::DrawCommand& command = list.Commands()[i];
        if (command.node == nullptr) continue;
        if (command.kind == engine::DrawKind::Text && command.node->Name() == "Name")
            nameAt[command.node->GetComponent<engine::Label>()->Text()] = i;
        if (command.kind == engine::DrawKind::Quad && command.node->GetComponent<engine::SpriteRenderer>())
            for (const engine::Node* up = command.node; up != nullptr; up = up->Parent())
                if (up->GetComponent<LobbyCharSlot2>() != nullptr)
                    lastFigurePart = std::max(lastFigurePart, i);
    }
    // Must come before the lookups below: operator[] on a missing name would insert index 0 and
    // blur the cause of the failure.
    ASSERT_EQ(nameAt.count("Far") + nameAt.count("Middle") + nameAt.count("Near"), 3u);
    // Far has the lowest index of the three names, as the next two checks show, so comparing it
    // alone with the last figure part covers them all.
    EXPECT_GT(nameAt["Far"], lastFigurePart) << "a name lies under a figure";
    EXPECT_LT(nameAt["Far"], nameAt["Middle"]);
    EXPECT_LT(nameAt["Middle"], nameAt["Near"]);
    // Their plates are moved clear of each other: every name shows whole.
    std::vector<engine::Rect> plates;
    for (const LobbyCharSlot2* slot : InUse()) {
        engine::Rect box = slot->NameBox();
        // NameBox leaves out the shift that moves plates apart; adding the tag's own vertical
        // offset gives the place where the plate is drawn.
        box.center.y += slot->m_Tag->node().localPosition.y;
        plates.push_back(box);
    }
    for (std::size_t i = 0; i < plates.size(); ++i)
        for (std::size_t j = i + 1; j < plates.size(); ++j) {
            const engine::Rect& a = plates[i];
            const engine::Rect& b = plates[j];
            // The comparisons are strict, so plates that merely touch at an edge do not count as
            // overlapping.
            const bool meet =
                a.Left() < b.Right() && b.Left() < a.Right() && a.Bottom() < b.Top() && b.Bottom() < a.Top();
            EXPECT_FALSE(meet) << "plates " << i << " and " << j << " overlap at y " << a.center.y << " and "
                               << b.center.y;
        }
    const auto* hud = Main::m_TownWindow->m_MainPanel->GetComponent<engine::Panel>();
    ASSERT_NE(hud, nullptr);
    // Panel depth runs the other way from the figures' depth: here the larger value lies on top.
    for (const LobbyCharSlot2* slot : InUse()) EXPECT_LT(slot->m_Tag->m_Depth, hud->m_Depth);
    EXPECT_LT(Me().m_Tag->m_Depth, hud->m_Depth);
}

class StickTest : public LobbyTest {
  protected:
    UIJoystick& Stick() { return *Lobby().m_Joystick; }
};

TEST_F(StickTest, ATouchDeflectsWithinTheRadius) {
    Enter();
    UIJoystick& stick = Stick();
    // Works out radius and centerPosition, which the touch points below are built from.
    stick.Initialize();
    const float r = stick.radius;
    EXPECT_FLOAT_EQ(r, 80.0f);  // a 160-unit base on a 960-pixel-high screen
    const engine::Vec2 c = stick.centerPosition;
    // An offset of three radii across and one up, so the raw deflection is (3, 1). Without
    // normalizing, each axis is cut to 1 separately, which gives (1, 1) and loses the direction.
    const engine::Vec2 touch{c.x + 3 * r, c.y + r};

    stick.isNormalize = false;
    stick.OnPressTouch(true, 3, touch);
    EXPECT_EQ(stick.position, (engine::Vec2{1.0f, 1.0f}));
    // A second finger released elsewhere leaves the stick alone.
    stick.OnPressTouch(false, 4, {});
    EXPECT_TRUE(stick.isPressed);
    EXPECT_EQ(stick.position, (engine::Vec2{1.0f, 1.0f}));
    stick.OnPressTouch(false, 3, {});
    EXPECT_FALSE(stick.isPressed);
    EXPECT_EQ(stick.touchId, UIJoystick::kNoTouch);
    EXPECT_EQ(stick.position, (engine::Vec2{}));

    // Normalizing scales the whole vector to length 1, about (0.949, 0.316), and so keeps the 3 to
    // 1 direction.
    stick.isNormalize = true;
    stick.OnPressTouch(true, 3, touch);
    EXPECT_NEAR(std::hypot(stick.position.x, stick.position.y), 1.0f, 1e-5);
    EXPECT_NEAR(stick.position.x / stick.position.y, 3.0f, 1e-4);
    // A small offset moves in proportion: no dead zone.
    stick.OnPressTouch(true, 3, {c.x + r * 0.1f, c.y});
    EXPECT_NEAR(stick.position.x, 0.1f, 1e-5);
}

TEST_F(StickTest, KeysDriveTheStickOnADesktop) {
    Enter();
    Input().PressKey(engine::Key::W);
    Input().PressKey(engine::Key::D);
    client.Frames(1);
    // Two keys give a full 1 on both axes; the diagonal is not shortened to length 1.
    EXPECT_EQ(Stick().position, (engine::Vec2{1.0f, 1.0f}));
    Input().PressKey(engine::Key::S);  // cancels W
    client.Frames(1);
    EXPECT_EQ(Stick().position, (engine::Vec2{1.0f, 0.0f}));
    const float x = Me().Position().x;
    // The stick is fully right and level here, so one frame adds the full step of 14 to x.
    client.Frames(1);
    EXPECT_FLOAT_EQ(Me().Position().x, x + 14.0f);
    Input().ReleaseKey(engine::Key::W);
    Input().ReleaseKey(engine::Key::S);
    Input().ReleaseKey(engine::Key::D);
    client.Frames(1);
    EXPECT_EQ(Stick().position, (engine::Vec2{}));
}

TEST_F(StickTest, ATouchOnTheBaseHoldsAndFollows) {
    Enter();
    UIJoystick& stick = Stick();
    stick.Initialize();
    const engine::Vec2 c = stick.centerPosition;
    // The toolkit's press, with the touch's id found among this frame's touches.
    Input().TouchDown(2, {c.x, 960.0f - c.y});
    // The frame has to run first so that the touch is among the current ones when OnPress looks
    // for its id.
    client.Frames(1);
    stick.OnPress(true);
    EXPECT_TRUE(stick.isPressed);
    EXPECT_EQ(stick.touchId, 2);
    // 40 units of the 80-unit radius give a deflection of 0.5, and the next frame picks it up
    // without another press.
    Input().TouchMove(2, {c.x + 40.0f, 960.0f - c.y});
    client.Frames(1);
    EXPECT_NEAR(stick.position.x, 0.5f, 1e-5);
    EXPECT_NEAR(stick.position.y, 0.0f, 1e-5);
    // The knob sits under the finger.
    const engine::Vec2 knob = stick.joystickSprite->node().localPosition;
    EXPECT_NEAR(knob.x, 40.0f, 1e-3);
}

}  // namespace
}  // namespace stylist::test
