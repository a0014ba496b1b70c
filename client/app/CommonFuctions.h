#pragma once
// Stateless helpers shared by the windows: the nickname word filter, Korean
// time conversions, grade colours and names, the rounding of reported numbers
// to a fixed set of steps, and the colouring of a button's labels.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
}

namespace stylist {

class CommonFuctions {
  public:
    // The resource holding the forbidden words, one a line.
    static constexpr const char* kBadWordsResource = "BadWords.txt";

    static inline std::vector<std::string> m_BadmentList;

    // Replaces the word list with the lines of `text` (blank lines and CR skipped).
    static void LoadBadmentList(std::string_view text);
    // True when `_Message` contains a listed word (case-sensitive substring).
    static bool isContainBadMent(std::string_view _Message);

    // Seconds from midnight UTC of an hour given in Korean time (UTC+9).
    static std::int64_t GetKorTime(int _Hour);
    // "YYYY-MM-DD HH:MM:SS" (also "YYYY-MM-DD", "YYYY-MM-DD HH:MM", 'T' for the
    // space, fractions of a second) in Korean time to seconds since 1970 UTC,
    // rounded down; nothing for a text that is not a date and time.
    static std::optional<std::int64_t> strToTime(std::string_view _Time);

    // Six hex digits of the grade's colour; "FFFFFF" for any other grade.
    static std::string GetGradeColor(int _Grade);
    // The grade's name with colour markup; empty for any other grade.
    static std::string GetRuneGradeName(int _Grade);
    // The step (times `_Unit`) nearest to `_intTargetData`, as decimal text.
    static std::string AnalyticsNearValue(int _intTargetData, int _Unit);
    // Labels marked with GUI_ButtonDisableLink at or below the button: white
    // while it is enabled, grey while disabled.
    static void ActiveSubBtnState(engine::Button* _Btn);
};

}  // namespace stylist
