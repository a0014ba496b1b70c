/*
 * Connects the headless input to the scene's widgets through a frame hook that feeds a dispatcher.
 * The hook's shared pointer owns the dispatcher, so the raw pointers in the input and at the
 * caller rely on that hook staying registered.
 */
#include "engine/backends/headless/HeadlessUiBridge.h"

#include <memory>

#include "engine/backends/headless/HeadlessInput.h"
#include "engine/core/App.h"
#include "engine/ui/UiInput.h"

namespace engine {

UiInput* HeadlessUiBridge::Attach(App& app) {
    auto* input = dynamic_cast<HeadlessInput*>(app.GetPlatform().input.get());
    if (input == nullptr) return nullptr;
    // A second dispatcher would click everything twice.
    if (input->Dispatcher() != nullptr) return input->Dispatcher();
    auto ui = std::make_shared<UiInput>(app.GetScene().Root());
    input->SetDispatcher(ui.get());
    app.AddFrameHook(FramePhase::Input, [ui, input] { ui->Feed(*input); });
    return ui.get();
}

}  // namespace engine
