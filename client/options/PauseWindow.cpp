/*
 * Runs the options window and keeps its two switches in m_OptionState, which is what the rest of
 * the program asks through GetOptionOnOffState. InitGUI finds the widgets by id, ties their
 * presses to the ops named in BindOps and loads the saved switches. From then on the state drives
 * the toggles when the window opens, and the toggles drive the state when they are pressed; each
 * press writes the file at once. The remaining buttons open other windows or resume the stage.
 */
#include "client/options/PauseWindow.h"

#include <optional>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "base/Strings.h"
#include "client/app/FileIO.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/app/Stage.h"
#include "client/profile/FriendCodeWindow.h"
#include "client/profile/NameChangeWindow.h"
#include "engine/core/Node.h"
#include "engine/ui/Toggle.h"

namespace stylist {
namespace {

std::optional<int> ParseInt(std::string_view text) {
    text = base::Trim(text);
    // Trimming comes first so that a plus after blanks is found: " +1" becomes "+1" and then "1".
    // The empty test guards front(), which is undefined on an empty view.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return base::ParseNumber<int>(text);
}

}  // namespace

// InitGUI passes some of these names as strings to SetButtonEvent, so a renamed op has to be
// changed in both places.
void PauseWindow::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("ClickSound", [this] { ClickSound(); });
    ops.On("ClickBgm", [this] { ClickBgm(); });
    ops.On("ClickChangeName", [this] { ClickChangeName(); });
    ops.On("ClickRecomFriend", [this] { ClickRecomFriend(); });
    ops.On("ClickContinue", [this] { ClickContinue(); });
}

void PauseWindow::InitGUI() {
    if (m_InitGUI) return;
    m_InitGUI = true;
    m_MainPanel = GUI_IDManager::FindInID<engine::Node>(kMainPanelId);
    GUI_IDManager::SetButtonEvent(kCloseBtnId, this, "CloseWindow");
    m_SoundToggle = GUI_IDManager::FindInID<engine::Toggle>(kSoundToggleId);
    // The same id serves two lookups: as a toggle to read its value, and as a button to receive
    // its press. kWidgetIds lists it under both kinds for that reason.
    GUI_IDManager::SetButtonEvent(kSoundToggleId, this, "ClickSound");
    m_BGMToggle = GUI_IDManager::FindInID<engine::Toggle>(kBGMToggleId);
    GUI_IDManager::SetButtonEvent(kBGMToggleId, this, "ClickBgm");
    GUI_IDManager::SetButtonEvent(kChangeNameBtnId, this, "ClickChangeName");
    GUI_IDManager::SetButtonEvent(kRecomFriendBtnId, this, "ClickRecomFriend");
    // The defaults must be set before the load, which returns without touching the state when the
    // file is absent or unusable.
    m_OptionState = {1, 1};
    LoadOptionStateFile();
}

void PauseWindow::OpenWindow() {
    // The toggles are set afresh from m_OptionState at each opening: both off first, then on where
    // the state is exactly 1.
    if (m_SoundToggle != nullptr) m_SoundToggle->Set(false);
    if (m_BGMToggle != nullptr) m_BGMToggle->Set(false);
    if (m_BGMToggle != nullptr && State(OptionTypeIndex::BGM) == 1) m_BGMToggle->Set(true);
    if (m_SoundToggle != nullptr && State(OptionTypeIndex::SoundFx) == 1) m_SoundToggle->Set(true);
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
}

void PauseWindow::CloseWindow() {
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    m_isVisible = false;
}

void PauseWindow::ClickSound() {
    // The press has already flipped the toggle.
    State(OptionTypeIndex::SoundFx) = m_SoundToggle != nullptr && m_SoundToggle->Value() ? 1 : 0;
    SaveOptionState();
}

void PauseWindow::ClickBgm() {
    const bool on = m_BGMToggle != nullptr && m_BGMToggle->Value();
    State(OptionTypeIndex::BGM) = on ? 1 : 0;
    // Music is already playing or silent, so the change is applied here as well as saved.
    // ClickSound needs no such call, because the effects switch is looked up before each sound.
    if (Main::m_SFXManager != nullptr) Main::m_SFXManager->ActiveBGM(on);
    SaveOptionState();
}

// Without the window in the scene the press does nothing.
void PauseWindow::ClickChangeName() {
    if (Main::m_NameChangeWindow != nullptr) Main::m_NameChangeWindow->OpenWindow();
}

void PauseWindow::ClickRecomFriend() {
    if (Main::m_FriendCodeWindow != nullptr) Main::m_FriendCodeWindow->OpenWindow();
}

void PauseWindow::ClickContinue() {
    // Only an open window may resume the game. CloseWindow by itself leaves the stage state alone.
    if (!m_isVisible) return;
    CloseWindow();
    if (Main::m_Stage != nullptr) Main::m_Stage->SetState(GAMEROOMSTATE::PLAYING);
}

bool PauseWindow::GetOptionOnOffState(OptionTypeIndex index) const {
    const auto i = static_cast<std::size_t>(index);
    // The cast turns a negative index into a very large one, so this single comparison rejects
    // both ends and the answer is off.
    return i < m_OptionState.size() && m_OptionState[i] == 1;
}

void PauseWindow::LoadOptionStateFile() {
    if (Main::m_FileIO == nullptr) return;
    const std::optional<std::string> text = Main::m_FileIO->readStringFromFile(kOptionFileName);
    if (!text || text->empty()) return;

    // A damaged file (too few values, or a value that is not a number) is
    // ignored as a whole: the defaults hold and the next press rewrites it.
    std::vector<std::string_view> pieces;
    std::string_view rest = *text;
    for (;;) {
        const auto comma = rest.find(',');
        // For the last piece comma is npos, and substr then takes all that remains. "1,0" gives
        // "1" and "0": music on, effects off.
        pieces.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // Only too few values are refused; pieces beyond the known switches are ignored.
    if (pieces.size() < m_OptionState.size()) {
        base::LogWarning("options: '", kOptionFileName, "' holds too few values; using the defaults");
        return;
    }
    // Values are gathered in a separate array, so that "0,x" does not switch the music off before
    // the second value fails.
    std::array<int, kOptionCount> parsed{};
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const std::optional<int> value = ParseInt(pieces[i]);
        if (!value) {
            base::LogWarning("options: '", kOptionFileName, "' value ", i,
                             " is not a number; using the defaults");
            return;
        }
        parsed[i] = *value;
    }
    m_OptionState = parsed;
}

void PauseWindow::SaveOptionState() {
    if (Main::m_FileIO == nullptr) {
        base::LogWarning("options: no local file storage; the switches are not saved");
        return;
    }
    Main::m_FileIO->writeStringToFile(GetOptionStateString(), kOptionFileName);
}

// Writes the form LoadOptionStateFile reads: values in OptionTypeIndex order with commas between
// them and none at the end. Another order would swap the switches of files already saved.
std::string PauseWindow::GetOptionStateString() const {
    std::string text;
    for (std::size_t i = 0; i < m_OptionState.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(m_OptionState[i]);
    }
    return text;
}

}  // namespace stylist
