// Opens every window in turn, in Korean and in English, with the desktop
// font's metrics, and checks what a player meets on each screen: every
// control can be touched, every text fits its box with the widest value it
// can show, and no window covers the currency panel's numbers. A failure
// names the screen, the control and the text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/app/EscapeKey.h"
#include "client/app/GUI_ID.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/contest/ContestRankingWindow.h"
#include "client/contest/ContestWindow.h"
#include "client/contest/TimeLeftText.h"
#include "client/dressroom/CharSlot.h"
#include "client/dressroom/DeckInfo.h"
#include "client/dressroom/DeckListWindow.h"
#include "client/dressroom/ItemSubTabSlot.h"
#include "client/dressroom/ItemTabSlot.h"
#include "client/dressroom/OutfitEditor.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/jobs/AlbaSlot.h"
#include "client/jobs/AlbaWindow.h"
#include "client/mail/MailBoxWindow.h"
#include "client/net/GoldPanel.h"
#include "client/net/TransferCodeWindow.h"
#include "client/net/UserData.h"
#include "client/town/LobbyCharManager.h"
#include "client/town/LobbyCharSlot2.h"
#include "client/town/TownStoreWindow.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlSession.h"
#include "engine/backends/sdl/SdlText.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchCheck.h"
#include "tables/AlbaTable.h"
#include "tables/CategoryTable.h"
#include "tables/ErrorList.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"
#include "tables/SubCategoryTable.h"
#include "tests/client/support/HeadlessClient.h"

namespace stylist {
namespace {

using ::testing::IsEmpty;

constexpr float kHalfWidth = 320.0f;
constexpr float kHalfHeight = 480.0f;
// Anti-aliased glyph edges may pass the box by a pixel.
constexpr int kSlack = 2;
// The loading panel: up while a request is in flight.
constexpr int kLoadingPanelId = 8900;
constexpr int kLoadingCaptionId = 20090;

// The widest values a label of each kind can show.
const std::map<std::string, std::vector<std::string>> kWidestValues = {
    {"jewels", {"2,147,483,647"}},
    {"points", {"99,999", "99999"}},
    {"clock", {"00:00:00"}},
    {"count", {"60 / 60"}},
    // The name rules allow 12 characters; the widest Latin and Hangul ones.
    {"nickname",
     {"WWWWWWWWWWWW",
      "\xEB\xB7\x81\xEB\xB7\x81\xEB\xB7\x81\xEB\xB7\x81\xEB\xB7\x81\xEB\xB7\x81"
      "\xEB\xB7\x81\xEB\xB7\x81\xEB\xB7\x81\xEB\xB7\x81\xEB\xB7\x81\xEB\xB7\x81"}},
};

// Labels whose text the windows fill with a value: the label id and the
// kind of value it shows.
const std::map<int, std::string> kValueLabels = {
    {GoldPanel::kNickNameLabelId, "nickname"},
    {GoldPanel::kJewelLabelId, "jewels"},
    {GoldPanel::kPointLabelId, "points"},
};

// Labels of the windows' lists and slots, known by the end of their path
// (their rows are copies of one template): the texts each can show, at their
// widest, in the language loaded now. `Largest` gives the widest number with
// as many digits as the largest the shipped tables hold.
struct Largest {
    std::int64_t price = 0;       // an item's jewel price
    std::int64_t itemPoints = 0;  // an item's style points
    std::int64_t pay = 0;         // a job's pay in jewels, times the video's bonus
    std::int64_t openPoints = 0;  // the style points that unlock a job
    std::int64_t minutes = 0;     // a job's length
};

std::int64_t Nines(std::int64_t largest) {
    std::int64_t nines = 9;
    while (nines < largest) nines = nines * 10 + 9;
    return nines;
}

using ValueTexts = std::function<std::vector<std::string>(const Largest&)>;

std::vector<std::string> Texts(std::initializer_list<std::string> texts) {
    return texts;
}

const std::vector<std::pair<std::string, ValueTexts>>& PathValueLabels() {
    static const std::vector<std::pair<std::string, ValueTexts>> labels = {
        // Counts.
        {"DeckListWindow/Panel/Count",
         [](const Largest&) {
             return Texts({engine::Format(GameText(DeckListWindow::kTextDeckCount), 60)});
         }},
        {"AlbaWindow/Panel/Count",
         [](const Largest&) {
             return Texts({engine::Format(GameText(AlbaWindow::kTextDailyCount), 60, 60)});
         }},
        {"Details/Progress/Count", [](const Largest&) { return Texts({"100 / 100"}); }},
        {"MailBoxWindow/Badge/Count", [](const Largest&) { return Texts({"60"}); }},
        {"ContestWindow/Panel/Progress",
         [](const Largest&) {
             return Texts({engine::Format(GameText(ContestWindow::kTextProgress), 60, 60)});
         }},
        {"Likes/Value", [](const Largest&) { return Texts({"99999"}); }},
        // The contest season: the ranking's season line and empty text, the town card's caption.
        {"ContestRankingWindow/Panel/Season",
         [](const Largest&) {
             const std::string season = GameText(ContestRankingWindow::kTextSeason);
             return Texts({engine::Format(season, 999, engine::Format(GameText(kTextDaysHours), 366, 23)),
                           engine::Format(season, 999, "23:59:59")});
         }},
        {"ContestRankingWindow/Panel/Empty",
         [](const Largest&) { return Texts({GameText(ContestRankingWindow::kTextNoEntries)}); }},
        {"Leader/Season",
         [](const Largest&) {
             return Texts({engine::Format(GameText(ContestRankingWindow::kTextTownWinner), 999),
                           engine::Format(GameText(ContestRankingWindow::kTextTownLeader), 999)});
         }},
        {"Place/Value", [](const Largest&) { return Texts({"60"}); }},
        // Clocks: the job, the contest's entry and vote locks, the wall, the pop-up's countdown.
        {"JobClock/Time",
         [](const Largest&) {
             return Texts({"00:00:00", GameText(SelectCharWindow::kTextAlbaDone)});
         }},
        {"EntryClock/Time", [](const Largest&) { return Texts({"00:00:00"}); }},
        {"VoteClock/Time", [](const Largest&) { return Texts({"00:00:00"}); }},
        {"WallClock/Time", [](const Largest&) { return Texts({"00:00:00"}); }},
        {"AlbaPopUpWindow/Panel/Left", [](const Largest&) { return Texts({"00:00:00"}); }},
        {"Buttons/Start/State", [](const Largest&) { return Texts({"00:00:00"}); }},
        // A job's length, pay and lock.
        {"AlbaPopUpWindow/Panel/Time",
         [](const Largest& l) {
             return Texts(
                 {engine::Format(GameText(AlbaSlot::kTextMinutes), std::to_string(Nines(l.minutes)) + ".5")});
         }},
        {"NeedMin/Value",
         [](const Largest& l) {
             return Texts(
                 {engine::Format(GameText(AlbaSlot::kTextMinutes), std::to_string(Nines(l.minutes)) + ".5")});
         }},
        {"AlbaPopUpWindow/Panel/Reward",
         [](const Largest& l) { return Texts({std::to_string(Nines(l.pay))}); }},
        {"AlbaPopUpWindow/Panel/Reward2",
         [](const Largest& l) { return Texts({std::to_string(Nines(l.pay))}); }},
        {"Details/RewardRuby",
         [](const Largest& l) { return Texts({engine::Format("{0} ({1})", Nines(l.pay), Nines(l.pay))}); }},
        {"Plain/Amount", [](const Largest& l) { return Texts({engine::Format("{0:N0}", Nines(l.pay))}); }},
        {"Video/Amount", [](const Largest& l) { return Texts({engine::Format("{0:N0}", Nines(l.pay))}); }},
        {"Lock/Text",
         [](const Largest& l) {
             return Texts({engine::Format(GameText(AlbaSlot::kTextLocked), Nines(l.openPoints))});
         }},
        // Item slots of the room, the presets, the stores, the question and the prize.
        {"Price/Label", [](const Largest& l) { return Texts({std::to_string(Nines(l.price))}); }},
        {"Point/Label", [](const Largest& l) { return Texts({std::to_string(Nines(l.itemPoints))}); }},
        {"TownStoreWindow/Panel/Jewels/Total", [](const Largest&) { return Texts({"2,147,483,647"}); }},
        // The transfer code at its widest, or the word in its place once it has expired.
        {"TransferCodeWindow/Panel/Code",
         [](const Largest&) {
             return Texts({"WWWW WWWW WWWW", GameText(TransferCodeWindow::kTextExpired)});
         }},
        // An outfit code as long as a code may be, typed or pasted, and the transfer code typed in groups.
        {"OutfitCodeWindow/Panel/Input/Text", [](const Largest&) { return Texts({std::string(40, 'W')}); }},
        {"TransferEnterWindow/Panel/Input/Text", [](const Largest&) { return Texts({"WWWW WWWW WWWW"}); }},
        {"TransferCodeWindow/Panel/LeftTime",
         [](const Largest&) {
             return Texts({engine::Format(GameText(TransferCodeWindow::kTextLeftTime), "23:59:59")});
         }},
        // Nicknames: contestants, the ranking, the town's leader and walkers.
        {"ContestWindow/Panel/Slot0/Name", nullptr},
        {"ContestWindow/Panel/Slot1/Name", nullptr},
        {"ContestWindow/Panel/Slot2/Name", nullptr},
        {"ContestWindow/Panel/Slot3/Name", nullptr},
        {"ContestRankingWindow/Panel/Line0/Name", nullptr},
        {"ContestRankingWindow/Panel/Line1/Name", nullptr},
        {"ContestRankingWindow/Panel/Line2/Name", nullptr},
        {"Leader/Name", nullptr},
        {"MyChar/Tag/Name", nullptr},
    };
    return labels;
}

bool EndsWith(const std::string& path, const std::string& end) {
    return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0 &&
           (path.size() == end.size() || path[path.size() - end.size() - 1] == '/');
}

struct Screen {
    const char* name;
    const char* window;  // its node under the interface root, opened with its "OpenWindow" operation
};

// Runs `operation` on the component of the window's node that has it.

bool CallWindowOp(engine::Node& root, const std::string& window, const std::string& operation) {
    if (Main::CallOp(window, operation)) return true;
    std::vector<engine::Component*> components;
    root.GetComponentsInChildren(components);
    for (engine::Component* component : components)
        if (component->TypeName() == window && component->ops.Has(operation))
            return component->ops.Call(operation);
    return false;
}

// The windows a player can open, each on top of the dressing room.
const Screen kScreens[] = {
    {"dressing room", "SelectCharWindow"},
    {"outfit list", "DeckListWindow"},
    {"preset preview", "PreviewWindow"},
    {"jobs", "AlbaWindow"},
    {"mailbox", "MailBoxWindow"},
    {"contest", "ContestWindow"},
    {"ranking", "ContestRankingWindow"},
    {"capture", "CaptureWindow"},
    {"options", "PauseWindow"},
    {"nickname", "NameChangeWindow"},
    {"friend code", "FriendCodeWindow"},
    {"birth date", "InputAgeWindow"},
    {"tutorial", "TutorialWindow"},
    {"transfer code", "TransferCodeWindow"},
    {"transfer code entry", "TransferEnterWindow"},
    {"outfit code", "OutfitCodeWindow"},
};

std::string PathOf(const engine::Node& node) {
    std::string path = node.Name();
    for (const engine::Node* up = node.Parent(); up != nullptr && up->Parent() != nullptr; up = up->Parent())
        path = up->Name() + "/" + path;
    return path;
}

bool IsWithin(const engine::Node& node, const engine::Node& ancestor) {
    for (const engine::Node* up = &node; up != nullptr; up = up->Parent())
        if (up == &ancestor) return true;
    return false;
}

bool OnScreen(engine::Vec2 point) {
    return std::abs(point.x) <= kHalfWidth && std::abs(point.y) <= kHalfHeight;
}

// Under a scroll view, or in the town's world that pans with the walker.
bool InScrolledWorld(const engine::Node& node) {
    for (const engine::Node* up = node.Parent(); up != nullptr; up = up->Parent())
        if (up->GetComponent<engine::ScrollView>() != nullptr || up->Name() == "World") return true;
    return false;
}

int Round(float value) {
    return static_cast<int>(std::lround(value));
}

class ScreenCheck {
  public:
    ScreenCheck(test::HeadlessClient& client, std::string language)
        : m_Client(client), m_Language(std::move(language)) {
        for (const auto& item : client.Tables().m_ITM) {
            if (item == nullptr) continue;
            m_Largest.price = std::max<std::int64_t>(m_Largest.price, item->m_isPrice);
            m_Largest.itemPoints = std::max<std::int64_t>(m_Largest.itemPoints, item->m_iPoint);
        }
        for (const auto& job : client.Tables().m_ALB) {
            if (job == nullptr) continue;
            m_Largest.pay =
                std::max<std::int64_t>(m_Largest.pay, AlbaSlot::kVideoMultiplier * job->m_RewardRubyCnt);
            m_Largest.openPoints = std::max<std::int64_t>(m_Largest.openPoints, job->m_OpenPoint);
            m_Largest.minutes =
                std::max<std::int64_t>(m_Largest.minutes, static_cast<std::int64_t>(job->m_NeedMin));
        }
    }

    // The nodes of the widgets on the screen now.
    std::set<const engine::Node*> ActiveWidgets() const {
        std::vector<engine::Widget*> widgets;
        m_Client.app->GetScene().Root().GetComponentsInChildren(widgets, false);
        std::set<const engine::Node*> active;
        for (const engine::Widget* widget : widgets)
            if (widget->node().ActiveInHierarchy()) active.insert(&widget->node());
        return active;
    }

    std::vector<std::string> TakeProblems() { return std::exchange(m_Problems, {}); }

    // Every problem of what is on the screen now. The controls checked are
    // those the window on top brought (not in `under`): the ones under a
    // window are covered on purpose.
    std::vector<std::string> Check(const std::string& screen, const std::set<const engine::Node*>& under) {
        m_Screen = screen;
        m_Problems.clear();
        std::vector<engine::Control*> controls;
        m_Client.app->GetScene().Root().GetComponentsInChildren(controls, false);
        for (const engine::Control* control : controls)
            if (!under.contains(&control->node())) CheckControl(*control);
        CheckDrawingOrder(under);
        std::vector<engine::Label*> labels;
        m_Client.app->GetScene().Root().GetComponentsInChildren(labels, false);
        for (engine::Label* label : labels) CheckLabel(*label);
        CheckCurrencyPanel();
        CheckFiguresUncut();
        return TakeProblems();
    }

  private:
    void Report(const engine::Node& node, const std::string& text, const std::string& what) {
        m_Problems.push_back(m_Language + " " + m_Screen + ": " + PathOf(node) +
                             (text.empty() ? "" : " \"" + text + "\"") + ": " + what);
    }

    static std::string CaptionOf(const engine::Node& node) {
        const auto* label = node.GetComponentInChildren<engine::Label>(false);
        return label ? label->PlainText() : "";
    }

    void CheckControl(const engine::Control& control) {
        const engine::Node& node = control.node();
        if (!node.ActiveInHierarchy() || !control.IsInteractable()) return;
        // Buttons and toggles are what a finger presses; scroll views and
        // sliders are checked through the controls they carry.
        if (dynamic_cast<const engine::Button*>(&control) == nullptr &&
            dynamic_cast<const engine::Toggle*>(&control) == nullptr)
            return;
        const engine::Rect area = control.HitRect();
        const std::string caption = CaptionOf(node);
        if (area.size.x < 1.0f || area.size.y < 1.0f) {
            Report(node, caption, "no touch area");
            return;
        }
        const engine::Vec2 centre = area.center;
        // A list row scrolled out of its view is reached by scrolling, a
        // store of the town by walking.
        if (const engine::Panel* panel = engine::FindPanel(node)) {
            engine::Rect clip;
            if (panel->EffectiveClip(clip) && !clip.Contains(centre)) return;
        }
        if (InScrolledWorld(node) && !OnScreen(centre)) return;
        // A full-screen blocker takes the touches that miss its window.
        if (area.size.x >= 2 * kHalfWidth && area.size.y >= 2 * kHalfHeight) return;
        // The dispatcher's own answer: off the screen, or covered at the
        // centre of what shows of it.
        const std::string why = engine::WhyNotTouchable(control);
        if (!why.empty()) Report(node, caption, why);
    }

    // The texts a label can show: what it shows now and, for a value label,
    // the widest values of its kind.
    std::vector<std::string> Candidates(const engine::Node& node, const engine::Label& label) {
        std::vector<std::string> texts{label.m_Text};
        const auto* id = node.GetComponent<GUI_ID>();
        const auto kind = id ? kValueLabels.find(id->m_ID) : kValueLabels.end();
        if (kind != kValueLabels.end())
            for (const std::string& value : kWidestValues.at(kind->second)) texts.push_back(value);
        const std::string path = std::regex_replace(PathOf(node), std::regex(" +[0-9]+(/|$)"), "$1");
        for (const auto& [end, values] : PathValueLabels()) {
            if (!EndsWith(path, end)) continue;
            if (values == nullptr)
                for (const std::string& value : kWidestValues.at("nickname")) texts.push_back(value);
            else
                for (std::string& value : values(m_Largest)) texts.push_back(std::move(value));
            break;
        }
        return texts;
    }

    void CheckLabel(const engine::Label& label) {
        const engine::Node& node = label.node();
        if (!node.ActiveInHierarchy() || label.FinalAlpha() <= 0.0f) return;
        const engine::Rect box = label.WorldRect();
        const float scale = engine::WorldScale(node).y;
        const int pixelSize = std::max(1, Round(label.m_FontSize * scale));
        for (const std::string& text : Candidates(node, label)) {
            const std::string plain = engine::StripColorMarkup(text);
            if (plain.empty()) continue;
            const engine::SdlText::Extent extent =
                m_Text.MeasureBlock(engine::ParseColorMarkup(text, label.m_Color), pixelSize,
                                    label.m_Wrap ? Round(box.size.x) : 0);
            if (extent.width > Round(box.size.x) + kSlack)
                Report(node, plain,
                       "is " + std::to_string(extent.width) + " wide in a box " +
                           std::to_string(Round(box.size.x)) + " wide");
            else if (extent.height > Round(box.size.y) + kSlack + pixelSize / 2)
                Report(node, plain,
                       "takes " + std::to_string(extent.lines) + " lines, " + std::to_string(extent.height) +
                           " high, in a box " + std::to_string(Round(box.size.y)) + " high");
        }
    }

    // Whether `node` is part of a figure (the heroine, a contestant, a walker).
    static bool InFigure(const engine::Node& node) {
        for (const engine::Node* up = &node; up != nullptr; up = up->Parent())
            if (up->GetComponent<CharSlot>() != nullptr) return true;
        return false;
    }

    // The box a label's text takes on the screen (its alignment inside its rect).
    engine::Rect TextBox(const engine::Label& label) {
        const engine::Rect box = label.WorldRect();
        const int pixelSize = std::max(1, Round(label.m_FontSize * engine::WorldScale(label.node()).y));
        const engine::SdlText::Extent extent =
            m_Text.MeasureBlock(label.Runs(), pixelSize, label.m_Wrap ? Round(box.size.x) : 0);
        engine::Rect text{box.center, {static_cast<float>(extent.width), static_cast<float>(extent.height)}};
        if (label.m_Alignment == engine::TextAlign::Left) text.center.x = box.Left() + text.size.x / 2;
        if (label.m_Alignment == engine::TextAlign::Right) text.center.x = box.Right() - text.size.x / 2;
        return text;
    }

    static bool Meet(const engine::Rect& a, const engine::Rect& b, float margin = 0.0f) {
        return a.Left() < b.Right() + margin && b.Left() < a.Right() + margin && a.Bottom() < b.Top() &&
               b.Bottom() < a.Top();
    }

    // Texts and the talk bubble are drawn above every figure, and no two texts
    // of the window on top run into each other.
    void CheckDrawingOrder(const std::set<const engine::Node*>& under) {
        engine::DrawList list;
        list.Build(m_Client.app->GetScene().Root());
        const auto& commands = list.Commands();
        std::vector<std::pair<const engine::Label*, engine::Rect>> texts;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const engine::DrawCommand& command = commands[i];
            if (command.node == nullptr || command.color.a <= 0.0f || InFigure(*command.node)) continue;
            const bool bubble = command.kind == engine::DrawKind::Quad && command.sprite == "talkbox";
            if (command.kind != engine::DrawKind::Text && !bubble) continue;
            const auto* label = command.node->GetComponent<engine::Label>();
            engine::Rect box = command.rect;
            if (label != nullptr) {
                if (label->PlainText().empty()) continue;
                box = TextBox(*label);
                // A text scrolled out of its list's view is not seen.
                engine::Rect clip;
                if (const engine::Panel* panel = engine::FindPanel(*command.node);
                    panel && panel->EffectiveClip(clip))
                    box = engine::Intersect(box, clip);
                if (box.size.x <= 0.0f || box.size.y <= 0.0f) continue;
                // The texts of the windows under the top one lie under it on purpose.
                if (!under.contains(command.node)) texts.emplace_back(label, box);
            }
            for (std::size_t j = i + 1; j < commands.size(); ++j) {
                const engine::DrawCommand& later = commands[j];
                if (later.kind != engine::DrawKind::Quad || later.node == nullptr || later.color.a <= 0.0f ||
                    !InFigure(*later.node) || !Meet(box, later.rect))
                    continue;
                // What lies under the window on top may lie under its figures too.
                if (under.contains(command.node) && !under.contains(later.node)) continue;
                Report(*command.node, label ? label->PlainText() : command.sprite,
                       "is drawn behind the figure's " + PathOf(*later.node));
                break;
            }
        }
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                if (Meet(texts[i].second, texts[j].second, 3.0f))
                    Report(texts[i].first->node(), texts[i].first->PlainText(),
                           "runs into " + PathOf(texts[j].first->node()) + " \"" +
                               texts[j].first->PlainText() + "\"");
    }

  public:
    // Labels straight over a picture (nothing drawn behind them but a
    // full-screen background) keep a contrast of 4.5 : 1 with the pixels
    // behind nine tenths of their text, drawn by `drawer` without the labels.
    void CheckContrast(engine::SdlRenderer& drawer, const std::set<const engine::Node*>& under,
                       const std::string& background) {
        engine::DrawList list;
        list.Build(m_Client.app->GetScene().Root());
        const auto& commands = list.Commands();
        std::vector<std::pair<engine::Label*, engine::Rect>> bare;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const engine::DrawCommand& command = commands[i];
            if (command.kind != engine::DrawKind::Text || command.node == nullptr ||
                under.contains(command.node))
                continue;
            auto* label = command.node->GetComponent<engine::Label>();
            if (label == nullptr || label->PlainText().empty()) continue;
            const engine::Rect box = TextBox(*label);
            bool plated = false;
            for (std::size_t j = 0; j < i && !plated; ++j) {
                const engine::DrawCommand& behind = commands[j];
                plated = behind.kind == engine::DrawKind::Quad && behind.node != nullptr &&
                         !(behind.rect.size.x >= 2 * kHalfWidth && behind.rect.size.y >= 2 * kHalfHeight) &&
                         Meet(box, behind.rect);
            }
            if (!plated) bare.emplace_back(label, box);
        }
        if (bare.empty()) return;
        // The picture behind: every label of the screen hidden for one capture.
        std::vector<std::pair<engine::Label*, engine::Color>> hidden;
        std::vector<engine::Label*> labels;
        m_Client.app->GetScene().Root().GetComponentsInChildren(labels, false);
        for (engine::Label* label : labels) {
            hidden.emplace_back(label, label->m_Color);
            engine::Color clear = label->m_Color;
            clear.a = 0.0f;
            label->SetColor(clear);
        }
        engine::Image picture(640, 960);
        const bool drawn = drawer.Capture(m_Client.app->GetScene(), nullptr, 640, 960, picture);
        for (auto& [label, color] : hidden) label->SetColor(color);
        if (!drawn) return;
        for (const auto& [label, box] : bare) {
            std::vector<double> ratios;
            const double text = Luminance(label->m_Color.r, label->m_Color.g, label->m_Color.b);
            for (int y = Round(kHalfHeight - box.Top()); y < Round(kHalfHeight - box.Bottom()); ++y) {
                for (int x = Round(box.Left() + kHalfWidth); x < Round(box.Right() + kHalfWidth); ++x) {
                    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
                    const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 4;
                    const double back = Luminance(picture.rgba[at] / 255.0, picture.rgba[at + 1] / 255.0,
                                                  picture.rgba[at + 2] / 255.0);
                    ratios.push_back((std::max(text, back) + 0.05) / (std::min(text, back) + 0.05));
                }
            }
            if (ratios.empty()) continue;
            std::sort(ratios.begin(), ratios.end());
            const double worst = ratios[ratios.size() / 10];
            if (worst < 4.5)
                Report(label->node(), label->PlainText(),
                       "has a contrast of " + std::to_string(worst).substr(0, 4) + " : 1 on " + background +
                           " (give it a plate or an outline)");
        }
    }

  private:
    // Relative luminance of an sRGB colour.
    static double Luminance(double r, double g, double b) {
        auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    }

    // No part of a figure lies under the currency panel: a hat's top stays in view.
    void CheckFiguresUncut() {
        const engine::Node* panel = GUI_IDManager::FindNode(GoldPanel::kMainPanelId);
        if (panel == nullptr || !panel->ActiveInHierarchy()) return;
        engine::DrawList list;
        list.Build(m_Client.app->GetScene().Root());
        const auto& commands = list.Commands();
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const engine::DrawCommand& part = commands[i];
            if (part.kind != engine::DrawKind::Quad || part.node == nullptr || part.color.a <= 0.0f ||
                !InFigure(*part.node) || m_CutParts.contains(part.node))
                continue;
            for (std::size_t j = i + 1; j < commands.size(); ++j) {
                const engine::DrawCommand& over = commands[j];
                if (over.kind != engine::DrawKind::Quad || over.node == nullptr || over.color.a <= 0.0f ||
                    !IsWithin(*over.node, *panel) || !Meet(part.rect, over.rect))
                    continue;
                m_CutParts.insert(part.node);
                Report(*part.node, part.sprite,
                       "is cut by the currency panel's " + PathOf(*over.node) + " (its top at y " +
                           std::to_string(Round(part.rect.Top())) + ", the panel down to y " +
                           std::to_string(Round(over.rect.Bottom())) + ")");
                break;
            }
        }
    }

    // Nothing of another window may lie over the jewel and style point totals.
    void CheckCurrencyPanel() {
        const engine::Node* panel = GUI_IDManager::FindNode(GoldPanel::kMainPanelId);
        if (panel == nullptr || !panel->ActiveInHierarchy()) return;
        for (const int id : {GoldPanel::kJewelLabelId, GoldPanel::kPointLabelId}) {
            const engine::Node* number = GUI_IDManager::FindNode(id);
            if (number == nullptr) continue;
            const auto* numberLabel = number->GetComponent<engine::Label>();
            if (numberLabel == nullptr) continue;
            const engine::Rect numbers = numberLabel->WorldRect();
            std::vector<engine::Widget*> widgets;
            m_Client.app->GetScene().Root().GetComponentsInChildren(widgets, false);
            for (const engine::Widget* widget : widgets) {
                const engine::Node& node = widget->node();
                if (IsWithin(node, *panel)) continue;
                const std::string& name = node.Name();
                const bool header = name.find("Header") != std::string::npos ||
                                    name.find("Title") != std::string::npos ||
                                    name.find("Close") != std::string::npos;
                if (!header || !node.ActiveInHierarchy() || widget->FinalAlpha() <= 0.0f) continue;
                const engine::Rect overlap = engine::Intersect(widget->WorldRect(), numbers);
                if (overlap.size.x > 0.0f && overlap.size.y > 0.0f)
                    Report(node, CaptionOf(node), "covers the currency panel's " + PathOf(*number));
            }
        }
    }

    test::HeadlessClient& m_Client;
    Largest m_Largest;
    std::string m_Language;
    std::string m_Screen;
    engine::SdlText m_Text{nullptr};
    std::vector<std::string> m_Problems;
    // The figures' parts found cut once: the figure stays under the next windows.
    std::set<const engine::Node*> m_CutParts;
};

// The outfit that reaches highest: of the hats, the hair and its ornaments,
// in each costume slot the item whose part's top layer lies highest.
DeckInfo TallestOutfit(test::HeadlessClient& client, const std::filesystem::path& resources) {
    DeckInfo outfit = DeckInfo::Default();
    std::map<int, std::pair<int, int>> tallest;  // slot: its item's top, the item
    const std::regex top("\"y\"\\s*:\\s*(-?[0-9]+)");
    for (const auto& item : client.Tables().m_ITM) {
        if (item == nullptr ||
            !(item->ResourceFileName.starts_with("hat_") || item->ResourceFileName.starts_with("hair")))
            continue;
        std::ifstream file(resources / "assets" / "parts" / (item->ResourceFileName + ".json"));
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (auto at = std::sregex_iterator(text.begin(), text.end(), top); at != std::sregex_iterator();
             ++at) {
            const int y = std::stoi((*at)[1].str());
            auto [entry, added] = tallest.try_emplace(item->Category, y, item->index);
            if (!added && y < entry->second.first) entry->second = {y, item->index};
        }
    }
    for (const auto& [slot, entry] : tallest) outfit.TryOn(slot, entry.second);
    return outfit;
}

// Lets a window finish opening: the requests it posts are answered with
// "nothing", and the loading panel they raise is down again.
void Settle(test::HeadlessClient& client) {
    for (int i = 0; i < 3; ++i) {
        client.Frames(2);
        client.Drain();
    }
    client.ClearMessages();
    client.Frames(2);
    if (engine::Node* loading = GUI_IDManager::FindNode(kLoadingPanelId)) loading->SetActive(false);
}

class ScreenCheckTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenCheckTest, EveryWindowIsTouchableAndItsTextsFit) {
    const std::string language = GetParam();
    // STYLIST_SCREENS_ROOT: another tree's assets and tables (an older one, to see what it finds there).
    const char* otherRoot = std::getenv("STYLIST_SCREENS_ROOT");
    const std::filesystem::path resources = otherRoot != nullptr ? otherRoot : STYLIST_SOURCE_ROOT;
    auto session = engine::SdlSession::Open({.softwareRenderer = true});
    ASSERT_NE(session, nullptr) << engine::SdlSession::DisplayProblem();
    auto renderer =
        std::make_unique<engine::SdlRenderer>(session->RendererHandle(), engine::Resources(resources), false);
    engine::SdlRenderer* drawer = renderer.get();
    test::HeadlessClient client(
        {.language = language, .resourceRoot = resources, .renderer = std::move(renderer)});
    ASSERT_TRUE(client.Build());
    const std::filesystem::path shots = STYLIST_SCREENS_DIR;
    std::filesystem::create_directories(shots);
    engine::Node& root = client.app->GetScene().Root();
    ScreenCheck check(client, language);
    std::vector<std::string> problems;
    std::set<const engine::Node*> under;
    auto checkScreen = [&](const std::string& name) {
        Settle(client);
        for (std::string& problem : check.Check(name, under)) problems.push_back(std::move(problem));
        check.CheckContrast(*drawer, under, "its own background");
        for (std::string& problem : check.TakeProblems()) problems.push_back(std::move(problem));
        // The screen as a picture, for a person to look at.
        engine::Image image(640, 960);
        if (drawer->Capture(client.app->GetScene(), nullptr, 640, 960, image)) {
            const std::vector<std::uint8_t> png = drawer->EncodePng(image);
            std::string file = language + "-" + name + ".png";
            std::replace(file.begin(), file.end(), ' ', '-');
            std::ofstream(shots / file, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    };

    // The title, as the program starts: in the device's language before any sign-in.
    client.Frames(2);
    checkScreen("title");
    // The title's hint says what to do: it names the button that starts the game.
    {
        const engine::Node* hint = GUI_IDManager::FindNode(20052);
        const engine::Node* guest = GUI_IDManager::FindNode(20050);
        ASSERT_NE(hint, nullptr);
        ASSERT_NE(guest, nullptr);
        const std::string caption = guest->GetComponent<engine::Label>()->PlainText();
        ASSERT_THAT(caption, ::testing::Not(IsEmpty()));
        EXPECT_THAT(hint->GetComponent<engine::Label>()->PlainText(), ::testing::HasSubstr(caption));
        // The loading panel, up as soon as the first request goes, already speaks it too.
        const engine::Node* loading = GUI_IDManager::FindNode(kLoadingCaptionId);
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->GetComponent<engine::Label>()->PlainText(), GameText(kLoadingCaptionId));
    }

    client.SignInByHand();
    client.User().m_SelectedLanguageIndex = language == "ko" ? UserData::kKorean : UserData::kEnglish;
    LoadGameTexts();
    ASSERT_TRUE(CallWindowOp(root, "LoginWindow", "CloseWindow"));
    ASSERT_TRUE(Main::CallOp("GoldPanel", "OpenWindow"));
    // The fullest currency panel: the widest totals the server can send.
    client.User().SetJewel(2147483647);
    Main::m_GoldPanel->SetPoint(99999);
    for (const Screen& screen : kScreens) {
        ASSERT_TRUE(CallWindowOp(root, screen.window, "OpenWindow")) << screen.window;
        // The heroine in her tallest hat and hair, as a player may dress her.
        if (std::string(screen.window) == "SelectCharWindow") {
            Main::m_OutfitEditor->m_CurDeckInfo = TallestOutfit(client, resources);
            auto* heroine = GUI_IDManager::FindInID<CharSlot>(SelectCharWindow::kCharSlotId);
            ASSERT_NE(heroine, nullptr);
            heroine->SetCostume(Main::m_OutfitEditor->m_CurDeckInfo);
        }
        checkScreen(screen.name);
        // The dressing room stays under every other window; its companion talks once.
        if (std::string(screen.window) == "SelectCharWindow") {
            if (auto* talk = GUI_IDManager::FindInID<engine::Button>(SelectCharWindow::kTalkBtnId))
                talk->OnClick();
            checkScreen("dressing room (talking)");
            // The captions over the room stay readable on every background the player can wear.
            auto* heroine = GUI_IDManager::FindInID<CharSlot>(SelectCharWindow::kCharSlotId);
            ASSERT_NE(heroine, nullptr);
            for (const auto& item : client.Tables().m_ITM) {
                if (item == nullptr || item->Category != DeckInfo::kBackgroundSlot) continue;
                ASSERT_NE(heroine->m_BgSprite, nullptr);
                heroine->m_BgSprite->SetSpriteName(item->ResourceFileName);
                client.Frames(1);
                check.CheckContrast(*drawer, {}, item->ResourceFileName);
                for (std::string& problem : check.TakeProblems()) problems.push_back(std::move(problem));
            }
            under = check.ActiveWidgets();
        } else
            CallWindowOp(root, screen.window, "CloseWindow");
        client.Frames(3);
    }
    // The contest with its groups full, the widest names in both scripts: the
    // server's answer to the window's fetch, as the link would bring it.
    {
        std::string entries;
        for (int id = 1; id <= 8; ++id)
            entries += std::to_string(id) + "`" + kWidestValues.at("nickname")[id % 2] +
                       "`0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1`u" + std::to_string(id) +
                       "`99999&";
        ASSERT_NE(Main::m_ContestWindow, nullptr);
        Main::m_ContestWindow->PreOpenWindow(0);
        client.Frames(1);
        ASSERT_EQ(client.LastCommand(), "getcontestcostume");
        client.Reply(test::HeadlessClient::AnswerLine("getcontestcostume", "1", entries));
        ASSERT_TRUE(Main::m_ContestWindow->m_isVisible);
        checkScreen("contest (entries)");
        CallWindowOp(root, "ContestWindow", "CloseWindow");
        client.Frames(3);
    }
    // The ranking of a season that has long to run, the widest names, a house entry
    // among them; its first record names last season's winner for the town's card.
    // Then a season with no entries yet.
    {
        const std::string outfit = "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1";
        const std::string end = std::to_string(static_cast<std::int64_t>(Main::m_ServerTime) + 366 * 86400);
        const std::string widest = kWidestValues.at("nickname")[1];
        std::string lines;
        for (int place = 0; place < 3; ++place) {
            lines += kWidestValues.at("nickname")[static_cast<std::size_t>(place % 2)] + "`" + outfit +
                     "`99999`999`" + end + (place == 1 ? "`1" : "`0") +
                     (place == 0 ? "`998`" + widest + "`" + outfit + "`99999" : "") + "&";
        }
        for (const auto& [name, payload] : {std::pair<std::string, std::string>{"ranking (season)", lines},
                                            {"ranking (empty season)", "`-`0`999`" + end + "`0`0```0&"}}) {
            ASSERT_TRUE(CallWindowOp(root, "ContestRankingWindow", "OpenWindow"));
            client.Frames(1);
            ASSERT_EQ(client.LastCommand(), "contestranking");
            client.Reply(test::HeadlessClient::AnswerLine("contestranking", "1", payload));
            checkScreen(name);
            CallWindowOp(root, "ContestRankingWindow", "CloseWindow");
            client.Frames(3);
        }
    }
    // The mailbox with a mail of every kind, the widest senders in both scripts and the
    // largest amounts: the server's answer to the window's fetch.
    {
        std::string gift = "0";
        for (const auto& item : client.Tables().m_ITM)
            if (item != nullptr && item->m_BuyType == 1) {
                gift = std::to_string(item->index);
                break;
            }
        const std::string latin = kWidestValues.at("nickname")[0];
        const std::string hangul = kWidestValues.at("nickname")[1];
        const std::string when = "`me`2026-12-31 23:59`";
        const std::string mails = hangul + when + "RecomFriend`0`99999`1`&" + latin + when +
                                  "RecomReward`0`99999`2`&" + hangul + when + "VoteReward`0`99999`3`&" +
                                  latin + when + "ContestReward`0`99999`4`&" + hangul + when + "Item`0`" +
                                  gift + "`5`&" + latin + when + "Mail`0`0`6`" + latin + "&";
        ASSERT_TRUE(CallWindowOp(root, "MailBoxWindow", "OpenWindow"));
        client.Frames(1);
        ASSERT_EQ(client.LastCommand(), "getmaillist");
        client.Reply(test::HeadlessClient::AnswerLine("getmaillist", "1", mails));
        for (const auto& [name, scroll] :
             {std::pair<const char*, float>{"mailbox (mails)", 0.0f}, {"mailbox (mails, scrolled)", 1.0f}}) {
            client.Frames(6);
            Main::m_MailBoxWindow->m_SlotList.ScrollView()->SetScrollValue(scroll);
            checkScreen(name);
        }
        CallWindowOp(root, "MailBoxWindow", "CloseWindow");
        client.Frames(3);
    }
    // The job board with every job still locked: the lock texts show.
    {
        const std::int64_t points = client.User().m_Point;
        client.User().m_Point = 0;
        ASSERT_TRUE(CallWindowOp(root, "AlbaWindow", "OpenWindow"));
        checkScreen("jobs (locked)");
        CallWindowOp(root, "AlbaWindow", "CloseWindow");
        client.User().m_Point = points;
        client.Frames(3);
    }
    // A job running, then done: the room's job clock, the board's collect
    // buttons and the pop-up of each job with its own talk.
    Main::m_ServerTime = 1.0e9;
    for (const bool done : {false, true}) {
        const std::string state = done ? " (job done)" : " (job running)";
        for (const auto& job : client.Tables().m_ALB) {
            if (job == nullptr) continue;
            client.User().m_AlbaIndex = job->m_Index;
            // The widest countdown the room and the pop-up show.
            client.User().m_AlbaEndTime =
                done ? 0 : static_cast<std::int64_t>(Main::m_ServerTime) + 99 * 3600 + 3599;
            ASSERT_TRUE(CallWindowOp(root, "AlbaPopUpWindow", "OpenWindow"));
            checkScreen("job pop-up " + std::to_string(job->m_Index) + state);
            CallWindowOp(root, "AlbaPopUpWindow", "CloseWindow");
        }
        // The board's first row runs the job, so its buttons are in view.
        for (const auto& job : client.Tables().m_ALB)
            if (job != nullptr) {
                client.User().m_AlbaIndex = job->m_Index;
                break;
            }
        checkScreen("dressing room" + state);
        ASSERT_TRUE(CallWindowOp(root, "AlbaWindow", "OpenWindow"));
        checkScreen("jobs" + state);
        CallWindowOp(root, "AlbaWindow", "CloseWindow");
    }
    client.User().m_AlbaIndex = -1;

    // The town, walked to from the room as a player does, and each of its stores.
    ASSERT_TRUE(CallWindowOp(root, "SelectCharWindow", "ClickTown"));
    checkScreen("town");
    // Between two shops, none in view: the hint says which way to walk.
    if (LobbyCharSlot2* me = Main::m_LobbyCharManager->m_MyLobbyChar) {
        const LobbyVec3 start = me->Position();
        me->SetPosition({500, start.y, 0});
        client.Frames(2);
        checkScreen("town (no shop in view)");
        me->SetPosition(start);
        client.Frames(2);
    }
    for (const auto& store : client.Tables().m_STO) {
        if (store == nullptr) continue;
        // A store takes the town's place, as a tap on the store does.
        CallWindowOp(root, "TownWindow", "CloseWindow");
        Main::m_TownStoreWindow->OpenWindow(store->m_Index);
        checkScreen("store " + std::to_string(store->m_Index));
        CallWindowOp(root, "TownStoreWindow", "ClickTown");
        client.Frames(3);
    }
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
    EXPECT_THAT(problems, IsEmpty());
}

// Escape presses the close of the window on top, and nothing a finger could
// not press: with a question over the window, the key waits for the answer.
TEST(EscapeKeyTest, ClosesTheTopWindowUnlessSomethingCoversItsClose) {
    test::HeadlessClient client;
    ASSERT_TRUE(client.Build());
    client.SignInByHand();
    engine::Node& root = client.app->GetScene().Root();
    auto* escape = root.GetComponentInChildren<EscapeKey>();
    ASSERT_NE(escape, nullptr);
    ASSERT_TRUE(CallWindowOp(root, "SelectCharWindow", "OpenWindow"));
    ASSERT_TRUE(CallWindowOp(root, "AlbaWindow", "OpenWindow"));
    Settle(client);
    ASSERT_TRUE(Main::m_AlbaWindow->m_isVisible);

    QueueMessage(GameMessageType::SaveDeck, "?");
    client.Frames(2);
    EXPECT_FALSE(escape->CloseTopWindow());
    EXPECT_TRUE(Main::m_AlbaWindow->m_isVisible);

    client.Box().ClickNo();
    Settle(client);
    EXPECT_TRUE(escape->CloseTopWindow());
    client.Frames(1);
    EXPECT_FALSE(Main::m_AlbaWindow->m_isVisible);
    // The dressing room has no close: the key does nothing there.
    EXPECT_FALSE(escape->CloseTopWindow());
}

// The rows of a list in use, in pool order.
template <class Slot>
std::vector<Slot*> InUse(const PooledList<Slot>& list) {
    std::vector<Slot*> used;
    for (Slot* slot : list)
        if (slot->m_isUse) used.push_back(slot);
    return used;
}

// The categories of the tabs in use that look selected.
std::vector<const CategoryTable*> SelectedCategories(const PooledList<ItemTabSlot>& tabs) {
    std::vector<const CategoryTable*> on;
    for (const ItemTabSlot* slot : InUse(tabs))
        if (slot->m_Toggle != nullptr && slot->m_Toggle->Value()) on.push_back(slot->m_pCAT);
    return on;
}

// The tab and sub-tab whose items are listed look selected, from the room's
// first opening on, and the marks follow a tap on another sub-tab.
TEST(DressingRoomTabsTest, TheTabAndSubTabOnShowLookSelected) {
    test::HeadlessClient client;
    ASSERT_TRUE(client.Build());
    client.SignInByHand();
    engine::Node& root = client.app->GetScene().Root();
    ASSERT_TRUE(CallWindowOp(root, "SelectCharWindow", "OpenWindow"));
    Settle(client);
    SelectCharWindow& room = *Main::m_SelectCharWindow;
    auto selectedSubTabs = [&] {
        std::vector<const SubCategoryTable*> on;
        for (const ItemSubTabSlot* slot : room.m_SlotList_Color)
            if (slot->m_isUse && slot->m_ItemImageBackSprite != nullptr &&
                slot->m_ItemImageBackSprite->m_SpriteName == ItemSubTabSlot::kSelectedBackSprite)
                on.push_back(slot->m_pSCA);
        return on;
    };
    const OutfitEditor& editor = *Main::m_OutfitEditor;
    ASSERT_NE(editor.m_pCurCAT, nullptr);
    EXPECT_THAT(SelectedCategories(room.m_SlotList_R), ::testing::ElementsAre(editor.m_pCurCAT));
    EXPECT_THAT(selectedSubTabs(), ::testing::ElementsAre(editor.m_pCurSCA));

    const std::vector<ItemSubTabSlot*> used = InUse(room.m_SlotList_Color);
    ASSERT_GE(used.size(), 2u);
    used[1]->Click();
    EXPECT_THAT(selectedSubTabs(), ::testing::ElementsAre(used[1]->m_pSCA));
}

// A store's tab on show looks selected from its opening on, and the mark
// follows a tap on another tab.
TEST(TownStoreTabsTest, TheTabOnShowLooksSelected) {
    test::HeadlessClient client;
    ASSERT_TRUE(client.Build());
    client.SignInByHand();
    engine::Node& root = client.app->GetScene().Root();
    ASSERT_TRUE(CallWindowOp(root, "SelectCharWindow", "OpenWindow"));
    Settle(client);
    TownStoreWindow& store = *Main::m_TownStoreWindow;
    auto selectedTabs = [&] { return SelectedCategories(store.m_SlotList); };
    bool sawTwoTabs = false;
    for (const auto& record : client.Tables().m_STO) {
        if (record == nullptr) continue;
        store.OpenWindow(record->m_Index);
        client.Frames(2);
        ASSERT_NE(store.m_pCurCAT, nullptr) << "store " << record->m_Index;
        EXPECT_THAT(selectedTabs(), ::testing::ElementsAre(store.m_pCurCAT)) << "store " << record->m_Index;
        const std::vector<ItemTabSlot*> used = InUse(store.m_SlotList);
        if (used.size() >= 2) {
            sawTwoTabs = true;
            used[1]->Click();
            EXPECT_THAT(selectedTabs(), ::testing::ElementsAre(used[1]->m_pCAT))
                << "store " << record->m_Index;
        }
        store.CloseWindow();
    }
    EXPECT_TRUE(sawTwoTabs) << "no store has two tabs to switch between";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ScreenCheckTest, ::testing::Values("ko", "en"));

}  // namespace
}  // namespace stylist
