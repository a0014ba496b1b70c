// The tutorial window in the real scene: the picture follows the device
// language, and its close button closes it.

#include <gtest/gtest.h>

#include "client/app/GUI_IDManager.h"
#include "client/app/ScriptRunner.h"
#include "client/tutorial/TutorialWindow.h"
#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"
#include "tests/client/net/NetFixture.h"

namespace stylist {
namespace {

// Korean has its own picture and English is the fallback, which French stands for. The language is
// a construction option, so each case builds a new client.
TEST(TutorialWindowTest, ThePictureFollowsTheDeviceLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"ko", "tutorial_kor"}, {"en", "tutorial_eng"}, {"fr", "tutorial_eng"}};
    for (const auto& [language, picture] : cases) {
        // Adds the language to failure messages, since all cases run through the same assertions.
        SCOPED_TRACE(language);
        test::NetClient client(test::NetClient::Options::Language(language));
        client.Frames(1);
        TutorialWindow& window = *Main::m_TutorialWindow;
        window.OpenWindow();
        EXPECT_EQ(GUI_IDManager::FindInID<engine::Sprite>(TutorialWindow::kTutorialSpriteId)->m_SpriteName,
                  picture);
        EXPECT_TRUE(window.m_isVisible);
        EXPECT_TRUE(GUI_IDManager::FindNode(TutorialWindow::kMainPanelId)->ActiveInHierarchy());
    }
}

// Opens the window through the named operation behind the help button, then closes it with a tap
// on the real button; a tap that doesn't succeed ends the test before the closing checks.
TEST(TutorialWindowTest, TheHelpButtonOpensItAndItsCloseButtonClosesIt) {
    test::NetClient client;
    client.Frames(1);
    TutorialWindow& window = *Main::m_TutorialWindow;
    ASSERT_TRUE(Main::CallOp("SelectCharWindow", "ClickHelpBtn"));
    EXPECT_TRUE(window.m_isVisible);
    ASSERT_TRUE(client.Tap(TutorialWindow::kCloseBtnId).ok);
    EXPECT_FALSE(window.m_isVisible);
    // Checks the scene as well as the window's flag, so the two can't disagree unnoticed.
    EXPECT_FALSE(GUI_IDManager::FindNode(TutorialWindow::kMainPanelId)->ActiveInHierarchy());
}

}  // namespace
}  // namespace stylist
