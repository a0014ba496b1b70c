#pragma once
// A text label. Its text may carry colour markup ("[RRGGBB]...[-]"). The
// renderer keeps one texture per label and re-renders it only when the
// label's revision changes, which happens only when what it shows changes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ColorMarkup.h"
#include "engine/ui/Widget.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Label : public Widget {
    ENGINE_COMPONENT(Label)
  public:
    std::string m_Text;
    int m_FontSize = 24;
    TextAlign m_Alignment = TextAlign::Center;
    // Lines wrap at the widget's width when set; otherwise one line that may run over.
    bool m_Wrap = false;

    bool IsDrawn() const override { return true; }

    void SetText(std::string_view text) { m_Text = text; }
    const std::string& Text() const { return m_Text; }
    // The text without markup, as the player reads it.
    std::string PlainText() const { return StripColorMarkup(m_Text); }
    // The text split into runs of one colour (the label's colour where no markup applies).
    const std::vector<TextRun>& Runs() const;
    float WrapWidth() const { return m_Wrap ? m_Size.x : 0.0f; }

    // Distinct per label (a clone gets its own); the renderer's cache key.
    std::uint64_t Id() const { return m_Id.value; }
    // Changes exactly when text, size, colour, alignment or wrapping change.
    std::uint64_t Revision() const;

    void DeclareFields(FieldBinder& binder) override;

  private:
    struct UniqueId {
        UniqueId();
        UniqueId(const UniqueId&) : UniqueId() {}
        UniqueId& operator=(const UniqueId&) = delete;
        std::uint64_t value;
    };
    struct Look {
        std::string text;
        int fontSize = 0;
        TextAlign alignment = TextAlign::Center;
        Color color;
        float wrapWidth = 0.0f;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look CurrentLook() const;

    UniqueId m_Id;
    mutable Look m_SeenLook;
    mutable std::uint64_t m_Revision = 0;
    mutable bool m_RevisionValid = false;
    mutable std::vector<TextRun> m_Runs;
    mutable std::string m_RunsText;
    mutable Color m_RunsColor;
    mutable bool m_RunsValid = false;
};

}  // namespace engine
