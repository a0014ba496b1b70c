// What the player hears: the real client on the SDL mixer, its output
// written by SDL's disk audio driver and read back. With music off, a press,
// a purchase and a vote each sound with effects on and stay silent with
// effects off.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "client/app/MessageBoxManager.h"
#include "client/app/SFXManager.h"
#include "client/contest/ContestSlot.h"
#include "client/contest/ContestWindow.h"
#include "client/dressroom/ItemTabSlot.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/options/PauseWindow.h"
#include "engine/backends/sdl/SdlAudio.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tables/CategoryTable.h"
#include "tables/ItemTable.h"
#include "tests/client/support/HeadlessClient.h"

namespace stylist::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Eq;
using ::testing::Gt;

// The mixer's output file, read as it grows.
class Recording {
  public:
    explicit Recording(std::string path) : m_Path(std::move(path)) {}

    // Runs frames for `seconds` of real time (the driver writes several times
    // faster than real time) and returns the loudest sample written meanwhile.
    int Peak(HeadlessClient& client, double seconds = 0.15) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            client.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::ifstream in(m_Path, std::ios::binary | std::ios::ate);
        const auto size = static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
        const std::size_t whole = size > m_Read ? (size - m_Read) / 2 * 2 : 0;
        std::vector<std::int16_t> samples(whole / 2);
        in.seekg(static_cast<std::streamoff>(m_Read));
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(whole));
        m_Read += whole;
        int peak = 0;  // the driver writes the mixer's native 16-bit samples
        for (const std::int16_t sample : samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
        return peak;
    }

  private:
    std::string m_Path;
    std::size_t m_Read = 0;
};

std::string Entry(int id, const std::string& name) {
    return std::to_string(id) + "`" + name +
           "`0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1`u" + std::to_string(id) + "`0&";
}

struct Heard {
    int press = 0;
    int purchase = 0;
    int vote = 0;
};

// One session with music off and the effects switch as given.
Heard Listen(bool effectsOn) {
    TempFolder data;
    const std::string file = (data.Path() / "mixer.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // a buffer every millisecond, not every 23
    auto sdl = std::make_unique<engine::SdlAudio>(engine::Resources(STYLIST_SOURCE_ROOT));
    EXPECT_TRUE(sdl->HasDevice()) << "the disk audio driver did not open";
    data.Write("OptionState", effectsOn ? "0,1" : "0,0");
    HeadlessClient client({.dataFolder = data.Path(), .audio = std::move(sdl)});
    Heard heard;
    if (!client.Build()) return heard;
    client.SignInByHand();
    SelectCharWindow& room = *Main::m_SelectCharWindow;
    room.m_FirstOpen = false;
    room.OpenWindow();
    client.ClearMessages();
    Recording mixer(file);
    mixer.Peak(client, 0.4);  // the title chime dies away
    EXPECT_THAT(mixer.Peak(client), Eq(0)) << "nothing should sound before the player acts";

    // A press on a button that plays nothing of its own (the talk box).
    EXPECT_TRUE(client.Tap(SelectCharWindow::kTalkBtnId).ok);
    heard.press = mixer.Peak(client);

    // A purchase: the question, Yes, then the server's answer.
    ItemTable* item = nullptr;
    for (const auto& row : client.Tables().m_ITM)
        if (row != nullptr && row->Category == 3 && row->m_isShow != 0) item = row.get();
    if (item == nullptr) {
        ADD_FAILURE() << "no top to buy";
        return heard;
    }
    item->m_BuyType = 1;
    item->m_isPrice = 100;
    item->m_isBuy = 0;
    client.User().m_HaveJewel = 500;
    for (const auto& cat : client.Tables().m_CAT)
        if (cat != nullptr && cat->m_Index == 3) room.ClickItemTab(cat.get());
    room.ClickItem(item);
    client.Frames(2);
    EXPECT_TRUE(client.Tap(MessageBoxManager::kYesBtnId).ok);
    client.Frames(1);
    EXPECT_EQ(client.LastCommand(), "buyitem");
    mixer.Peak(client);  // the question and the press pass
    client.Reply(HeadlessClient::AnswerLine("buyitem", "1", std::to_string(item->index) + "`400&"));
    heard.purchase = mixer.Peak(client);
    EXPECT_EQ(item->m_isBuy, 1);

    // A vote: the contest opens with two entries and the player votes for one.
    Main::m_ContestWindow->PreOpenWindow(0);
    client.Frames(1);
    client.Reply(HeadlessClient::AnswerLine("getcontestcostume", "1", Entry(1, "A") + Entry(2, "B")));
    client.ClearMessages();
    mixer.Peak(client);
    ContestSlot& slot = *Main::m_ContestWindow->m_ContestSlotList.front();
    auto* vote = slot.node().GetComponentInChildren<engine::Button>();
    if (vote == nullptr) {
        ADD_FAILURE() << "the contest entry has no vote button";
        return heard;
    }
    EXPECT_TRUE(client.Tap(vote->node()).ok);
    heard.vote = mixer.Peak(client);
    EXPECT_EQ(client.LastCommand(), "contestvote");
    return heard;
}

TEST(SoundFlow, APressAPurchaseAndAVoteSoundOnlyWithEffectsOn) {
    const Heard on = Listen(true);
    EXPECT_THAT(on.press, Gt(1000)) << "a button press";
    EXPECT_THAT(on.purchase, Gt(1000)) << "the purchase answered";
    EXPECT_THAT(on.vote, Gt(1000)) << "a vote";

    const Heard off = Listen(false);
    EXPECT_THAT(off.press, Eq(0)) << "a button press with effects off";
    EXPECT_THAT(off.purchase, Eq(0)) << "the purchase with effects off";
    EXPECT_THAT(off.vote, Eq(0)) << "a vote with effects off";
}

// One effect per press: the click, unless the press plays an effect of its own.
TEST(SoundFlow, APressClicksUnlessItsActionHasItsOwnEffect) {
    HeadlessClient client;
    ASSERT_TRUE(client.Build());
    client.SignInByHand();
    SelectCharWindow& room = *Main::m_SelectCharWindow;
    room.m_FirstOpen = false;
    room.OpenWindow();
    client.Frames(2);
    client.ClearMessages();
    auto played = [&] {
        std::vector<std::string> clips;
        for (const auto& effect : client.audio->EffectsPlayed()) clips.push_back(effect.clip);
        client.audio->Clear();
        return clips;
    };
    played();

    ASSERT_TRUE(client.Tap(SelectCharWindow::kTalkBtnId).ok);
    EXPECT_THAT(played(), ElementsAre(SFXManager::kButtonSound));

    ItemTabSlot* tab = nullptr;
    for (ItemTabSlot* slot : room.m_SlotList_R.Slots())
        if (slot->m_isUse && tab == nullptr) tab = slot;
    ASSERT_NE(tab, nullptr);
    const ScriptRunner::Outcome tapped =
        client.Tap(tab->m_Toggle != nullptr ? tab->m_Toggle->node() : tab->node());
    ASSERT_TRUE(tapped.ok) << tapped.found;
    EXPECT_THAT(played(), ElementsAre(SFXManager::kTabSound));

    // A message of a failure sounds as one.
    client.Box().Add_Message(GameMessageType::ExitApp, "gone");
    client.Frames(2);
    EXPECT_THAT(played(), ElementsAre(SFXManager::kErrorSound));
}

}  // namespace
}  // namespace stylist::test
