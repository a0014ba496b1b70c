/*
 * Turns the worn outfit into a code on the clipboard, and a typed or pasted code back into an
 * outfit. Trying on decodes the text, blanks the items that cannot be worn, loads the rest into
 * the outfit editor, closes the window and then queues messages about missing items and previews.
 * A code that does not decode stops at the first step, so the outfit, the window and the typed
 * text stay as they were.
 */
#include "client/dressroom/OutfitCodeWindow.h"

#include "base/Log.h"
#include "base/Strings.h"
#include "client/app/ClipboardText.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/dressroom/OutfitEditor.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/TextInput.h"
#include "tables/GameTableManager.h"

namespace stylist {

void OutfitCodeWindow::BindOps() {
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("ClickCopyCode", [this] { ClickCopyCode(); });
    ops.On("ClickPaste", [this] { ClickPaste(); });
    ops.On("ClickTryOn", [this] { ClickTryOn(); });
}

void OutfitCodeWindow::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_MainPanel", m_MainPanel);
    binder.Field("m_CodeInput", m_CodeInput);
}

// A second call while the window is open returns early, so it does not wipe a code being typed.
// Each real opening starts with an empty input.
void OutfitCodeWindow::OpenWindow() {
    if (m_isVisible) return;
    if (m_CodeInput != nullptr) m_CodeInput->SetText("");
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
}

void OutfitCodeWindow::CloseWindow() {
    if (!m_isVisible) return;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    m_isVisible = false;
}

void OutfitCodeWindow::ClickCopyCode() {
    if (Main::m_OutfitEditor == nullptr) return;
    // What the heroine wears, previews included: the code is of the look.
    OutfitCode::Error error;
    const std::optional<std::string> code =
        OutfitCode::Encode(Main::m_OutfitEditor->m_CurDeckInfo.m_CostumeIndex, &error);
    if (!code) {
        base::LogWarning("outfit code: ", error.Describe());
        QueueMessage(GameText(kTextCannotCode));
        return;
    }
    // Both texts are given the code, so a failed copy can still show it to the player.
    const int text = CopyToClipboard(GetApp(), *code) ? kTextCopied : kTextCopyFailed;
    QueueMessage(engine::Format(GameText(text), *code));
}

void OutfitCodeWindow::ClickPaste() {
    const std::optional<std::string> text = PasteFromClipboard(GetApp());
    if (!text) {
        QueueMessage(GameText(kTextNothingToPaste));
        return;
    }
    if (m_CodeInput != nullptr) m_CodeInput->SetText(*text);
}

std::string OutfitCodeWindow::RefusalText(const OutfitCode::Error& error) {
    switch (error.problem) {
        case OutfitCode::Problem::WrongLength:
            return engine::Format(GameText(kTextWrongLength), error.detail);
        case OutfitCode::Problem::BadCharacter:
            return engine::Format(GameText(kTextBadCharacter), error.detail, error.position);
        case OutfitCode::Problem::UnknownVersion:
            return GameText(kTextUnknownVersion);
        default:
            return GameText(kTextFailedCheck);
    }
}

// Items are blanked in place and not erased, so a position in the result still is the slot number.
// `unknown` must point to a list, as each item left out is appended to it.
std::vector<int> OutfitCodeWindow::KnownItems(const std::vector<int>& slots, std::vector<int>* unknown) {
    std::vector<int> known = slots;
    const GameTableManager* tables = Main::m_GameTableManager;
    for (std::size_t s = 0; s < known.size(); ++s) {
        if (known[s] == DeckInfo::kEmpty) continue;
        const ItemTable* item = tables != nullptr ? tables->Find_ITM_Table(known[s]) : nullptr;
        // Being in the tables is not enough: an item found at position 3 whose category belongs to
        // slot 5 is left out too. With no tables loaded, every filled slot is blanked.
        if (item != nullptr && OutfitEditor::SlotOf(*item) == static_cast<int>(s)) continue;
        unknown->push_back(known[s]);
        known[s] = DeckInfo::kEmpty;
    }
    return known;
}

void OutfitCodeWindow::ClickTryOn() {
    if (m_CodeInput == nullptr || Main::m_OutfitEditor == nullptr) return;
    if (base::Trim(m_CodeInput->Text()).empty()) return;
    OutfitCode::Error error;
    const std::optional<std::vector<int>> slots = OutfitCode::Decode(m_CodeInput->Text(), &error);
    if (!slots) {
        QueueMessage(RefusalText(error));
        return;
    }
    std::vector<int> unknown;
    // KnownItems fills `unknown` while the argument is built, so the list is complete when it is
    // read below. The Code kind makes Load save the outfit and record an undo step.
    Main::m_OutfitEditor->Load(KnownItems(*slots, &unknown), OutfitChange::Kind::Code);
    CloseWindow();
    if (!unknown.empty()) {
        std::string numbers;
        for (std::size_t i = 0; i < unknown.size(); ++i) {
            if (i > 0) numbers += ", ";
            // With 8 unknown items, positions 0 to 5 are written as numbers and position 6 as
            // "...", which ends the list. Exactly 6 items are all named, without the dots.
            if (i == kNamedUnknownItems) {
                numbers += "...";
                break;
            }
            numbers += std::to_string(unknown[i]);
        }
        QueueMessage(engine::Format(GameText(kTextUnknownItems), numbers));
    }
    // Counted after Load, because PreviewCount looks at the outfit worn at that moment.
    if (const int previews = Main::m_OutfitEditor->PreviewCount(); previews > 0)
        QueueMessage(engine::Format(GameText(kTextPreviewItems), previews));
}

}  // namespace stylist
