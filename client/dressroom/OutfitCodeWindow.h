#pragma once
// Outfit codes in the dressing room: "Copy Code" puts the code of what the
// heroine wears on the clipboard and shows it; "Enter Code" opens this window,
// which takes a code (typed or pasted) and tries the outfit on. A code comes
// from another player, so a damaged one is refused with the reason; items this
// game does not have are left out and named, and items the player does not
// own are worn as a preview. Its panel and input are set with the layout.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "tables/OutfitCode.h"

namespace engine {
class Node;
class TextInput;
}  // namespace engine

namespace stylist {

class OutfitCodeWindow : public engine::Component {
    ENGINE_COMPONENT(OutfitCodeWindow)
  public:
    static constexpr int kTextNothingToPaste = 233;
    static constexpr int kTextCopied = 237;
    static constexpr int kTextCopyFailed = 238;
    static constexpr int kTextWrongLength = 239;
    static constexpr int kTextBadCharacter = 240;
    static constexpr int kTextUnknownVersion = 241;
    static constexpr int kTextFailedCheck = 242;
    static constexpr int kTextUnknownItems = 243;
    static constexpr int kTextPreviewItems = 244;
    static constexpr int kTextCannotCode = 245;
    // The unknown items a message names, the rest shown as "...": a code may
    // carry 20, and more than this runs past the message box.
    static constexpr std::size_t kNamedUnknownItems = 6;

    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    engine::TextInput* m_CodeInput = nullptr;

    void OpenWindow();
    void CloseWindow();
    // The dressing room's "Copy Code".
    void ClickCopyCode();
    void ClickPaste();
    void ClickTryOn();

    // The player's text for a code that does not read.
    static std::string RefusalText(const OutfitCode::Error& error);
    // The slots of a code this game can wear: an item the tables do not have,
    // or one that is not worn in the slot the code puts it in, is left out
    // (-1) and its number added to `unknown`.
    static std::vector<int> KnownItems(const std::vector<int>& slots, std::vector<int>* unknown);

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
};

}  // namespace stylist
