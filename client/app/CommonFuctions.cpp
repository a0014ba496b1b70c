/*
 * Small helpers shared by the game's windows: a forbidden-word check, Korean time conversion,
 * grade colours and names, rounding for reports, and label colours of disabled buttons. They are
 * independent of each other except for the word list, which LoadBadmentList fills and
 * isContainBadMent reads. With an empty list no message is refused.
 */
#include "client/app/CommonFuctions.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "base/NameText.h"
#include "client/app/GUI_ButtonDisableLink.h"
#include "client/app/GameClock.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace stylist {
namespace {

// Ascending order matters: AnalyticsNearValue keeps the earlier step on a tie, which is then the
// smaller one.
constexpr std::array<std::int64_t, 25> kNearValueSteps{
    1,   2,   3,   4,   5,    7,    10,   15,   25,   34,    50,     70,     100,
    150, 200, 400, 600, 1000, 1500, 2000, 2500, 5000, 10000, 100000, 1000000};

}  // namespace

// Replaces the whole list with one word per line. Both line endings are accepted, and the last
// line needs no newline.
void CommonFuctions::LoadBadmentList(std::string_view text) {
    m_BadmentList.clear();
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // An empty word would be found in every nickname.
        if (!line.empty()) m_BadmentList.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

bool CommonFuctions::isContainBadMent(std::string_view _Message) {
    // Latin letters match without regard to case, as the server matches them.
    const std::string message = base::FoldLatinCase(_Message);
    // A word matches anywhere in the message, also inside a longer word. Both sides are folded, so
    // the list may be written in either case.
    for (const std::string& word : m_BadmentList) {
        if (!word.empty() && message.find(base::FoldLatinCase(word)) != std::string::npos) return true;
    }
    return false;
}

std::int64_t CommonFuctions::GetKorTime(int _Hour) {
    return KoreaHourToServerTime(_Hour);
}

std::optional<std::int64_t> CommonFuctions::strToTime(std::string_view _Time) {
    return ParseKoreaTime(_Time);
}

std::string CommonFuctions::GetGradeColor(int _Grade) {
    static constexpr std::array<const char*, 11> kColors{"695346", "008D00", "0068CE", "EF6500",
                                                         "A31AA9", "A80023", "00AEC4", "F1B200",
                                                         "E000EC", "EE2C00", "F53400"};
    // Grades count from 1 and the table from 0, so grade 1 takes the first colour and 11 the last.
    // Any other grade is white.
    if (_Grade < 1 || _Grade > 11) return "FFFFFF";
    return kColors[static_cast<std::size_t>(_Grade - 1)];
}

std::string CommonFuctions::GetRuneGradeName(int _Grade) {
    switch (_Grade) {
        case 1:
            return "[AA9D8E]하급[-] ";
        case 2:
            return "[F89A4C]중급[-] ";
        case 3:
            return "[FFEF59]상급[-] ";
        default:
            // An unknown grade adds nothing to the text it is joined to.
            return {};
    }
}

// Gives the multiple of _Unit from the step table that lies closest to the target, as text. With
// target 60 and unit 10, step 5 gives 50 and step 7 gives 70, both 10 away, so the result is "50".
std::string CommonFuctions::AnalyticsNearValue(int _intTargetData, int _Unit) {
    std::int64_t bestDistance = 2147483647;
    std::int64_t bestValue = 0;
    for (const std::int64_t step : kNearValueSteps) {
        // Multiplied in 64 bits, because the largest step times a unit of 10000 already exceeds an
        // int.
        const std::int64_t value = step * static_cast<std::int64_t>(_Unit);
        const std::int64_t distance = value - _intTargetData;
        // Compared in single precision, as the reports always were; ties keep the earlier step.
        if (std::fabs(static_cast<float>(bestDistance)) > std::fabs(static_cast<float>(distance))) {
            bestValue = value;
            bestDistance = distance;
        }
    }
    return std::to_string(bestValue);
}

void CommonFuctions::ActiveSubBtnState(engine::Button* _Btn) {
    // A button without a node has no children to search.
    if (_Btn == nullptr || !_Btn->HasNode()) return;
    // Only the colour follows the button's state; the state itself is left as it is.
    const engine::Color color =
        _Btn->IsEnabled() ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f} : engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
    std::vector<GUI_ButtonDisableLink*> links;
    _Btn->node().GetComponentsInChildren(links, true);
    for (GUI_ButtonDisableLink* link : links) {
        // A link whose node carries no label is passed over.
        if (auto* label = link->node().GetComponent<engine::Label>()) label->SetColor(color);
    }
}

}  // namespace stylist
