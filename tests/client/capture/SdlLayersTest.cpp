// The heroine's effects and pet stay in her own layer, by the pixels the SDL
// renderer draws without a display: wherever the interface of the dressing
// room, the town or the town store draws (its buttons, the Talk button, the
// tab bar, the clocks, the currency panel), the frame with an effect and a pet
// worn is the frame without them. And the capture holds her layer alone: no
// currency panel, mail badge, clock or button, whatever is worn.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "client/app/GUI_IDManager.h"
#include "client/dressroom/CharSlot.h"
#include "client/dressroom/DeckInfo.h"
#include "client/mail/MailBoxWindow.h"
#include "client/net/GoldPanel.h"
#include "client/town/LobbyCharManager.h"
#include "client/town/LobbyCharSlot2.h"
#include "client/town/TownStoreWindow.h"
#include "client/town/TownWindow.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlSession.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "tables/ItemTable.h"
#include "tests/client/capture/CaptureFixture.h"

namespace stylist::test {
namespace {

using ::testing::Gt;

constexpr int kEffect = 900;  // Twinkle: particles all over her canvas
constexpr int kPet = 950;     // Kitten: at her feet, by the Talk button
constexpr int kTownHintId = 20263;
constexpr int kStoreHintId = 20283;

// Where two pictures differ among the pixels a mask draws opaque.
struct Difference {
    int count = 0;
    int x = -1;
    int y = -1;
};

Difference DifferWhereOpaque(const engine::Image& a, const engine::Image& b, const engine::Image& mask) {
    Difference d;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * mask.width + x) * 4;
            if (mask.rgba[i + 3] != 255) continue;
            if (a.rgba[i] == b.rgba[i] && a.rgba[i + 1] == b.rgba[i + 1] && a.rgba[i + 2] == b.rgba[i + 2])
                continue;
            if (d.count++ == 0) d = {1, x, y};
        }
    return d;
}

int Differing(const engine::Image& a, const engine::Image& b) {
    int count = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        count += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
    return count;
}

void Union(engine::Image& mask, const engine::Image& more) {
    for (std::size_t i = 3; i < mask.rgba.size(); i += 4) mask.rgba[i] = std::max(mask.rgba[i], more.rgba[i]);
}

class SdlLayers : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        session = engine::SdlSession::Open({"layers test", 640, 960, true, false});
        ASSERT_NE(session, nullptr);
        auto owned = std::make_unique<engine::SdlRenderer>(session->RendererHandle(),
                                                           engine::Resources(STYLIST_SOURCE_ROOT), false);
        renderer = owned.get();
        client = std::make_unique<CaptureClient>(data, std::move(owned), GetParam());
    }
    void TearDown() override {
        client.reset();
        session.reset();
    }

    // What `camera` sees (null: the whole screen, as a frame draws it).
    engine::Image Picture(engine::Node* camera = nullptr) {
        engine::Image out;
        EXPECT_TRUE(renderer->Capture(client->app->GetScene(), camera, 640, 960, out));
        return out;
    }
    // Where the given parts of the interface draw: their pictures' union.
    engine::Image Mask(std::initializer_list<engine::Node*> parts) {
        engine::Image mask(640, 960);
        for (engine::Node* part : parts) {
            EXPECT_NE(part, nullptr);
            if (part != nullptr) Union(mask, Picture(part));
        }
        return mask;
    }
    // The room's outfit: the default, with the effect and the pet or without.
    void Dress(bool effectAndPet) {
        // Owned, so that the town's avatar shows them too.
        for (int index : {kEffect, kPet})
            if (ItemTable* item = client->Tables().Find_ITM_Table(index)) item->m_isBuy = 1;
        DeckInfo outfit;
        outfit.m_CostumeIndex[18] = effectAndPet ? kEffect : DeckInfo::kEmpty;
        outfit.m_CostumeIndex[19] = effectAndPet ? kPet : DeckInfo::kEmpty;
        Main::m_SelectCharWindow->SetChar(outfit);
        client->Frames(2);
    }
    // Letters waiting: the mailbox's badge on the mail button.
    engine::Node* ShowMailBadge() {
        MailBoxWindow& mail = *Main::m_MailBoxWindow;
        if (mail.m_LobbyNoticeCntLabel != nullptr) mail.m_LobbyNoticeCntLabel->SetText("3");
        if (mail.m_LobbyNoticeCntLabelRoot != nullptr) mail.m_LobbyNoticeCntLabelRoot->SetActive(true);
        return mail.m_LobbyNoticeCntLabelRoot;
    }
    // The interface with the effect and pet worn, at several moments of the
    // effect, against the interface without them.
    void ExpectInterfaceUntouched(const engine::Image& mask, const std::function<void(bool)>& dress,
                                  const char* screen) {
        // Worn once before, so that what the interface shows of the outfit's
        // history (undo, redo) is the same in both pictures.
        dress(true);
        dress(false);
        const engine::Image without = Picture();
        dress(true);
        for (int moment = 0; moment < 3; ++moment) {
            const engine::Image with = Picture();
            if (moment == 0) {
                Save(with, std::string(screen) + ".png");
                Save(without, std::string(screen) + " without.png");
            }
            EXPECT_THAT(Differing(with, without), Gt(200)) << screen << ": the effect and pet are not drawn";
            const Difference d = DifferWhereOpaque(with, without, mask);
            EXPECT_EQ(d.count, 0) << screen
                                  << ": the effect or pet draws over the interface, first at pixel (" << d.x
                                  << ", " << d.y << ")";
            client->Frames(7);
        }
    }

    // Kept in the build folder for a person to look at.
    void Save(const engine::Image& image, const std::string& name) {
        const std::filesystem::path folder = STYLIST_LAYER_SHOTS_DIR;
        std::filesystem::create_directories(folder);
        const std::vector<std::uint8_t> png = renderer->EncodePng(image);
        std::ofstream(folder / (Language() + " " + name), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    static std::string Language() { return GetParam(); }

    TempFolder data;
    std::unique_ptr<engine::SdlSession> session;
    engine::SdlRenderer* renderer = nullptr;
    std::unique_ptr<CaptureClient> client;
};

TEST_P(SdlLayers, TheDressingRoomsInterfaceAndTalkButtonDrawOverTheEffectAndPet) {
    // The talk box open, by a touch on the Talk button.
    ASSERT_TRUE(client->Tap(SelectCharWindow::kTalkBtnId).ok);
    client->Frames(1);
    engine::Node* badge = ShowMailBadge();
    const engine::Image mask = Mask({GUI_IDManager::FindNode(SelectCharWindow::kUIRootId),
                                     GUI_IDManager::FindNode(SelectCharWindow::kTalkRootId), badge,
                                     GUI_IDManager::FindNode(GoldPanel::kMainPanelId)});
    ExpectInterfaceUntouched(
        mask, [&](bool on) { Dress(on); }, "dressing room");
}

TEST_P(SdlLayers, TheTownAndItsStoreDrawTheirInterfaceOverTheEffectAndPet) {
    ASSERT_TRUE(client->Tap(735).ok);  // the town button
    client->Frames(2);
    client->Drain();
    client->Frames(2);
    ASSERT_TRUE(Main::m_TownWindow->m_isVisible);
    LobbyCharSlot2* me = Main::m_LobbyCharManager->m_MyLobbyChar;
    ASSERT_NE(me, nullptr);
    // Her own avatar just above the hint at the foot of the screen, her pet
    // (by her feet) and the lower half of her effect on it.
    const engine::Node* hint = GUI_IDManager::FindNode(kTownHintId);
    ASSERT_NE(hint, nullptr);
    LobbyVec3 at = me->Position();
    const auto place = [&](bool on) {
        Dress(on);
        // The town shows the room's outfit on her avatar.
        me->m_LobbyCharData.m_DeckString = Main::m_SelectCharWindow->GetCurDeckString();
        me->SetPosition({at.x, hint->WorldPosition().y - 16.0f, 0.0f});
        client->Frames(3);
    };
    engine::Node* panel = Main::m_TownWindow->m_MainPanel;
    ASSERT_NE(panel, nullptr);
    std::vector<engine::Node*> interface;
    for (const auto& child : panel->Children())
        if (child->Name() != "Ground" && child->Name() != "World") interface.push_back(child.get());
    engine::Image mask(640, 960);
    for (engine::Node* part : interface) Union(mask, Picture(part));
    Union(mask, Picture(GUI_IDManager::FindNode(GoldPanel::kMainPanelId)));
    ExpectInterfaceUntouched(mask, place, "town");

    // The store: the heroine stands over its shelf and hint, as in the room.
    Main::m_TownStoreWindow->OpenWindow(1);
    client->Frames(2);
    client->Drain();
    engine::Node* store = Main::m_TownStoreWindow->m_MainPanel;
    ASSERT_NE(store, nullptr);
    engine::Image storeMask(640, 960);
    for (const auto& child : store->Children())
        if (child->Name() != "Stage") Union(storeMask, Picture(child.get()));
    ExpectInterfaceUntouched(
        storeMask,
        [&](bool on) {
            Dress(on);
            Main::m_TownStoreWindow->OpenWindow(1);  // starts from the room's outfit
            client->Frames(2);
            client->Drain();
            client->RunFor(1.0);  // the lists' scroll resets are over
        },
        "town store");
    EXPECT_NE(GUI_IDManager::FindNode(kStoreHintId), nullptr);
}

TEST_P(SdlLayers, TheCaptureHoldsTheHeroinesLayerAloneWhateverSheWears) {
    ShowMailBadge();
    Dress(true);
    client->TakePhoto();
    ASSERT_NE(client->Window().m_screenShot, nullptr);
    const engine::Image photo = *client->Window().m_screenShot;
    Save(photo, "capture picture.png");
    client->Frames(1);
    Save(Picture(), "capture window.png");

    // Her background alone, as the room shows it.
    engine::Node* heroine = GUI_IDManager::FindNode(SelectCharWindow::kCharSlotId);
    ASSERT_NE(heroine, nullptr);
    engine::Node* background = heroine->Parent()->Find("Background");
    ASSERT_NE(background, nullptr);
    const engine::Image ground = Picture(background);

    // Everything of the interface lying beside her drawn canvas must show the background there.
    const engine::Rect her = {
        heroine->WorldPosition(),
        {640.0f * engine::WorldScale(*heroine).x, 960.0f * engine::WorldScale(*heroine).y}};
    engine::Image beside(640, 960);
    int widgets = 0;
    auto addBeside = [&](engine::Node* root) {
        ASSERT_NE(root, nullptr);
        std::vector<engine::Widget*> found;
        root->GetComponentsInChildren(found, true);
        for (engine::Widget* widget : found) {
            const engine::Rect r = widget->WorldRect();
            const bool overlaps = r.Left() < her.Right() && r.Right() > her.Left() &&
                                  r.Bottom() < her.Top() && r.Top() > her.Bottom();
            if (overlaps || r.size.x <= 0 || r.size.y <= 0) continue;
            ++widgets;
            for (int y = static_cast<int>(480 - r.Top()); y < static_cast<int>(480 - r.Bottom()); ++y)
                for (int x = static_cast<int>(320 + r.Left()); x < static_cast<int>(320 + r.Right()); ++x)
                    if (x >= 0 && x < 640 && y >= 0 && y < 960)
                        beside.rgba[(static_cast<std::size_t>(y) * 640 + x) * 4 + 3] = 255;
        }
    };
    addBeside(GUI_IDManager::FindNode(GoldPanel::kMainPanelId));
    addBeside(Main::m_MailBoxWindow->m_LobbyNoticeCntLabelRoot);
    addBeside(GUI_IDManager::FindNode(SelectCharWindow::kUIRootId));
    ASSERT_GT(widgets, 20);
    const Difference d = DifferWhereOpaque(photo, ground, beside);
    EXPECT_EQ(d.count, 0) << "the picture shows something of the interface, first at pixel (" << d.x << ", "
                          << d.y << ")";

    // She is in it, wearing her effect: the picture is not her background alone, and not her without it.
    EXPECT_THAT(Differing(photo, ground), Gt(20000));
    client->Window().CloseWindow();
    Dress(false);
    client->RunFor(2.0);  // the lists' delayed refreshes are over
    const engine::Image room = Picture();
    client->TakePhoto();
    ASSERT_NE(client->Window().m_screenShot, nullptr);
    EXPECT_THAT(Differing(photo, *client->Window().m_screenShot), Gt(500))
        << "the effect and pet are not in the picture";
    // Closed again, the room is as it was before the picture: she stands where she stood.
    client->Window().CloseWindow();
    client->Frames(2);
    EXPECT_EQ(Differing(Picture(), room), 0) << "the room changed with the picture";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SdlLayers, ::testing::Values("ko", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace stylist::test
