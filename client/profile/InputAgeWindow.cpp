/*
 * Carries a birth year and month from two labels to the server and from its answer into the shared
 * user data. Opening pushes a stored date into the choosers, and confirming reads only the label
 * texts, so what the player sees is what is sent. UserData changes when the answer arrives, not on
 * the press. An accepted answer also closes the window; one that is not accepted leaves it open.
 */
#include "client/profile/InputAgeWindow.h"

#include "base/Log.h"
#include "client/app/AnswerResult.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/net/AnswerRecord.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "client/profile/NumberChooser.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"

namespace stylist {
namespace {

// Turns the reader's success flag and out value into one optional, so that a text without a number
// cannot pass for the number 0.
std::optional<int> ParseDecimal(std::string_view text) {
    int value = 0;
    if (!AnswerRecord::ParseInt(text, value)) return std::nullopt;
    return value;
}

}  // namespace

void InputAgeWindow::BindOps() {
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("ClickOkBtn", [this] { ClickOkBtn(); });
}

void InputAgeWindow::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_MainPanel", m_MainPanel);
    binder.Field("m_YearLabel", m_YearLabel);
    binder.Field("m_MonthLabel", m_MonthLabel);
    binder.Field("m_YearChooser", m_YearChooser);
    binder.Field("m_MonthChooser", m_MonthChooser);
}

void InputAgeWindow::Start() {
    // Set with the layout, so no InitGUI: the handler joins when the window starts.
    if (Main::m_PHPServerLayer != nullptr)
        Main::m_PHPServerLayer->SetAnswerHandler(
            "inputbirth", [this](const std::string& r, const std::string& t) { RES_inputbirth(r, t); });
}

void InputAgeWindow::OpenWindow() {
    if (m_isVisible) return;
    // The choosers start at the date the server keeps, once there is one.
    if (const UserData* user = Main::m_UserData; user != nullptr) {
        // A year of 0 or less counts as not set, and so does a month outside 1 to 12; the chooser
        // then keeps the value it has. SetValue clamps as well, so a stored year beyond the
        // chooser's range shows as the nearest end.
        if (m_YearChooser != nullptr && user->m_BirthYear > 0) m_YearChooser->SetValue(user->m_BirthYear);
        if (m_MonthChooser != nullptr && user->m_BirthMonth >= 1 && user->m_BirthMonth <= 12)
            m_MonthChooser->SetValue(user->m_BirthMonth);
    }
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
}

void InputAgeWindow::CloseWindow() {
    if (!m_isVisible) return;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    m_isVisible = false;
}

// Skips the mark wherever it occurs and parses the rest: "~1980" becomes "1980" and gives 1980.
// The "or earlier" meaning is therefore not sent, only the year itself.
std::optional<int> InputAgeWindow::ParseYear(std::string_view text) {
    std::string digits;
    for (std::size_t pos = 0; pos < text.size();) {
        if (text.substr(pos, kEarlierMark.size()) == kEarlierMark) {
            pos += kEarlierMark.size();
            continue;
        }
        digits += text[pos++];
    }
    return ParseDecimal(digits);
}

std::optional<int> InputAgeWindow::ParseMonth(std::string_view text) {
    return ParseDecimal(text);
}

void InputAgeWindow::ClickOkBtn() {
    // A label that is not set is treated like a text that does not parse, and one missing half is
    // enough to hold back the whole request.
    const std::optional<int> year = m_YearLabel != nullptr ? ParseYear(m_YearLabel->Text()) : std::nullopt;
    const std::optional<int> month =
        m_MonthLabel != nullptr ? ParseMonth(m_MonthLabel->Text()) : std::nullopt;
    if (!year || !month) {
        base::LogDebug("InputAgeWindow: the year or month chooser shows no number; nothing sent");
        return;
    }
    StartStep(REQ_inputbirth(*year, *month));
}

engine::Step InputAgeWindow::REQ_inputbirth(int _Year, int _Month) {
    if (Main::m_PHPServerLayer == nullptr) return {};
    return Main::m_PHPServerLayer->Request("inputbirth",
                                           protocol::Record{{"UserID", SignedInUserId()},
                                                            {"BirthYear", std::to_string(_Year)},
                                                            {"BirthMonth", std::to_string(_Month)}});
}

void InputAgeWindow::RES_inputbirth(const std::string& _Result, const std::string& _text) {
    if (!AcceptAnswer(_Result)) return;
    AnswerRecord::ForEach("inputbirth", _text, [](AnswerRecord& record) {
        // Both fields are read before Ok() is asked, because it can only report on reads already
        // made. UserData is written after that check, so year and month change together or not at
        // all.
        const int year = record.Int(1);
        const int month = record.Int(2);
        if (!record.Ok() || Main::m_UserData == nullptr) return;
        Main::m_UserData->m_BirthYear = year;
        Main::m_UserData->m_BirthMonth = month;
    });
    CloseWindow();
}

}  // namespace stylist
