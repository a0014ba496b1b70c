#include "client/app/CommonFuctions.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "client/app/GUI_ButtonDisableLink.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace stylist {
namespace {

constexpr std::array<std::int64_t, 25> kNearValueSteps{
    1,   2,   3,   4,   5,    7,    10,   15,   25,   34,    50,     70,     100,
    150, 200, 400, 600, 1000, 1500, 2000, 2500, 5000, 10000, 100000, 1000000};

constexpr std::int64_t kKoreaOffsetSeconds = 9 * 3600;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[static_cast<std::size_t>(m - 1)];
}

// Reads exactly `digits` decimal digits at the front of `text`.
bool TakeNumber(std::string_view& text, std::size_t digits, int& out) {
    if (text.size() < digits) return false;
    for (std::size_t i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    std::from_chars(text.data(), text.data() + digits, out);
    text.remove_prefix(digits);
    return true;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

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
    for (const std::string& word : m_BadmentList) {
        if (!word.empty() && _Message.find(word) != std::string_view::npos) return true;
    }
    return false;
}

std::int64_t CommonFuctions::GetKorTime(int _Hour) {
    return static_cast<std::int64_t>(_Hour) * 3600 - kKoreaOffsetSeconds;
}

std::optional<std::int64_t> CommonFuctions::strToTime(std::string_view _Time) {
    std::string_view text = _Time;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!TakeNumber(text, 4, year) || !TakeChar(text, '-') || !TakeNumber(text, 2, month) ||
        !TakeChar(text, '-') || !TakeNumber(text, 2, day)) {
        return std::nullopt;
    }
    if (!text.empty()) {
        if (!TakeChar(text, ' ') && !TakeChar(text, 'T')) return std::nullopt;
        if (!TakeNumber(text, 2, hour) || !TakeChar(text, ':') || !TakeNumber(text, 2, minute))
            return std::nullopt;
        if (TakeChar(text, ':')) {
            if (!TakeNumber(text, 2, second)) return std::nullopt;
            if (TakeChar(text, '.')) {
                if (text.empty()) return std::nullopt;
                while (!text.empty() && text.front() >= '0' && text.front() <= '9') text.remove_prefix(1);
            }
        }
        if (!text.empty()) return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59) {
        return std::nullopt;
    }
    const std::int64_t seconds =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
        minute * 60 + second - kKoreaOffsetSeconds;
    // A fraction of a second is dropped: whole seconds, rounded down.
    return seconds;
}

std::string CommonFuctions::GetGradeColor(int _Grade) {
    static constexpr std::array<const char*, 11> kColors{"695346", "008D00", "0068CE", "EF6500",
                                                         "A31AA9", "A80023", "00AEC4", "F1B200",
                                                         "E000EC", "EE2C00", "F53400"};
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
            return {};
    }
}

std::string CommonFuctions::AnalyticsNearValue(int _intTargetData, int _Unit) {
    std::int64_t bestDistance = 2147483647;
    std::int64_t bestValue = 0;
    for (const std::int64_t step : kNearValueSteps) {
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
    if (_Btn == nullptr || !_Btn->HasNode()) return;
    const engine::Color color =
        _Btn->IsEnabled() ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f} : engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
    std::vector<GUI_ButtonDisableLink*> links;
    _Btn->node().GetComponentsInChildren(links, true);
    for (GUI_ButtonDisableLink* link : links) {
        if (auto* label = link->node().GetComponent<engine::Label>()) label->SetColor(color);
    }
}

}  // namespace stylist
