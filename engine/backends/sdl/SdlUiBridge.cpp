/*
 * Replays the frame's gathered input into a UiInput dispatcher, which is rebuilt whenever Apply
 * gets a different root. Pointer events go first, then typing goes to whatever holds focus
 * afterwards. The same focus decides whether SDL text input runs and whether the composition box
 * is shown.
 */
#include "engine/backends/sdl/SdlUiBridge.h"

#include <SDL.h>

#include "engine/backends/sdl/SdlCanvas.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiInput.h"

namespace engine {

SdlUiBridge::SdlUiBridge(SdlInput& input) : m_Input(input) {}

SdlUiBridge::~SdlUiBridge() = default;

void SdlUiBridge::Apply(Node& root) {
    if (m_Root != &root || !m_Ui) {
        m_Root = &root;
        m_Ui = std::make_unique<UiInput>(root);
    }
    for (const PointerEvent& event : m_Input.PointerEvents()) {
        switch (event.kind) {
            case PointerEvent::Kind::Down:
                m_Ui->PointerDown(event.id, event.design);
                break;
            case PointerEvent::Kind::Move:
                m_Ui->PointerMove(event.id, event.design);
                break;
            case PointerEvent::Kind::Up:
                m_Ui->PointerUp(event.id, event.design);
                break;
            case PointerEvent::Kind::Wheel:
                m_Ui->Wheel(event.design, event.amount);
                break;
        }
    }
    // Read after the pointer events, so a click that moves focus already directs this frame's
    // typing.
    const bool focused = m_Ui->Focused() != nullptr;
    if (focused) {
        if (!m_Input.TypedText().empty()) m_Ui->TypeText(m_Input.TypedText());
        for (int i = 0; i < m_Input.Backspaces(); ++i) m_Ui->Backspace();
        if (m_Input.KeyDown(Key::Enter)) m_Ui->Submit();
    }
    // SDL is called only when focus changes; m_TextOn starts true, so a first Apply without focus
    // turns text input off.
    if (focused != m_TextOn) {
        m_TextOn = focused;
        if (focused) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

bool SdlUiBridge::Visible() const {
    return !m_Input.Composition().empty() && m_Ui->Focused() != nullptr;
}

void SdlUiBridge::Draw(SdlCanvas& canvas) {
    const TextInput* input = m_Ui ? m_Ui->Focused() : nullptr;
    if (!input) return;
    const Rect field = input->WorldRect();
    // A centre 24 under the field's bottom edge and a height of 40 leave a gap of 4.
    const Rect box{{field.center.x, field.Bottom() - 24.0f}, {std::max(field.size.x, 160.0f), 40.0f}};
    canvas.FillRect(box, {1.0f, 1.0f, 0.85f, 0.95f});
    canvas.DrawText(box, {{m_Input.Composition(), {0.1f, 0.1f, 0.1f, 1.0f}}}, 26, TextAlign::Center, 1.0f);
}

}  // namespace engine
