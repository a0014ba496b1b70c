// What the screen shows while signing in. The loading panel blocks touches
// from the moment a request is sent, but shows only once the answer has been
// slow for 0.3 s, so a quick answer never flashes the screen; and from the
// sign-in answer until the dressing room opens, the title picture stays.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/app/GUI_IDManager.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/LoginWindow.h"
#include "engine/core/Node.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Control.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiInput.h"
#include "tests/client/net/NetFixture.h"

namespace stylist::test {
namespace {

using ::testing::Eq;
using ::testing::NotNull;

engine::Node& LoadingPanel() {
    engine::Node* node = GUI_IDManager::FindInID<engine::Node>(PHPServerLayer::kLoadingPanelId);
    EXPECT_THAT(node, NotNull());
    return *node;
}

// Draw commands of the loading panel's nodes in what the screen shows now.
int LoadingCommands(NetClient& client) {
    engine::DrawList list;
    list.Build(*client.scene->UiRoot());
    const engine::Node& panel = LoadingPanel();
    int count = 0;
    for (const engine::DrawCommand& command : list.Commands()) {
        for (const engine::Node* n = command.node; n != nullptr; n = n->Parent()) {
            if (n == &panel) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// Whether the control on top at the design centre belongs to the loading panel.
bool CentreCovered(NetClient& client) {
    engine::UiInput input(*client.scene->UiRoot());
    const engine::Control* top = input.HitTest({0, 0});
    for (const engine::Node* n = top != nullptr ? &top->node() : nullptr; n != nullptr; n = n->Parent()) {
        if (n == &LoadingPanel()) return true;
    }
    return false;
}

TEST(LoadingPanel, BlocksAtOnceAndShowsOnlyWhenTheAnswerIsSlow) {
    NetClient client;
    client.ToTitle();
    client.PressGuest();
    client.Frames(1);
    ASSERT_TRUE(client.Link().isSending());
    EXPECT_TRUE(CentreCovered(client)) << "touches under the panel are blocked while the request is out";
    EXPECT_THAT(LoadingCommands(client), Eq(0)) << "not drawn before 0.3 s";

    client.wallClock += 0.2;
    client.Frames(3);
    EXPECT_THAT(LoadingCommands(client), Eq(0));
    client.wallClock += 0.11;
    client.Frames(1);
    EXPECT_THAT(LoadingCommands(client), testing::Gt(0)) << "a slow answer shows the panel";
    EXPECT_TRUE(CentreCovered(client));

    // The answer sends the next request at once: it blocks again, hidden again.
    ASSERT_TRUE(client.http->Answer(LoginAnswer()));
    client.Frames(1);
    ASSERT_TRUE(client.Link().isSending());
    EXPECT_THAT(LoadingCommands(client), Eq(0));
    EXPECT_TRUE(CentreCovered(client));
}

TEST(LoadingPanel, AQuickAnswerNeverShowsIt) {
    NetClient client;
    client.ToTitle();
    client.PressGuest();
    client.Frames(1);
    client.wallClock += 0.1;
    client.Frames(2);
    EXPECT_THAT(LoadingCommands(client), Eq(0));
    ASSERT_TRUE(client.http->Answer(LoginAnswer()));
    client.Frames(1);
    EXPECT_THAT(LoadingCommands(client), Eq(0));
}

bool Shown(int id) {
    engine::Node* node = GUI_IDManager::FindInID<engine::Node>(id);
    return node != nullptr && node->ActiveInHierarchy();
}

TEST(SignInTransition, TheTitlePictureWithoutItsControlsStaysUntilTheRoomOpens) {
    NetClient client;
    client.SignIn();
    ASSERT_EQ(client.State(), GAMEROOMSTATE::SELECTCHAR);
    auto* title = GUI_IDManager::FindInID<engine::Sprite>(LoginWindow::kTitleSpriteId);
    ASSERT_THAT(title, NotNull());
    const engine::Node* guest = GUI_IDManager::FindNode(LoginWindow::kMainPanelId)->Find("GuestButton");
    ASSERT_THAT(guest, NotNull());

    client.RunFor(0.5);
    EXPECT_FALSE(Main::m_LoginWindow->m_isVisible) << "the window itself is closed";
    EXPECT_TRUE(title->node().ActiveInHierarchy()) << "its picture stays on screen";
    EXPECT_FALSE(guest->ActiveInHierarchy()) << "without its buttons";
    EXPECT_FALSE(Shown(SelectCharWindow::kMainPanelId));

    client.RunFor(0.6);
    EXPECT_TRUE(Shown(SelectCharWindow::kMainPanelId));
    EXPECT_FALSE(title->node().ActiveInHierarchy());
    // The title opens again whole.
    Main::m_LoginWindow->OpenWindow();
    EXPECT_TRUE(guest->ActiveInHierarchy());
}

}  // namespace
}  // namespace stylist::test
