/*
 * Checks that widget ids lead to nodes carrying the expected component. Each expectation is
 * resolved through the caller's lookup, and the node found is then tested against a kind word or a
 * component type name. Failures are collected as messages instead of stopping at the first, so an
 * empty result means that all expectations were met.
 */
#include "engine/ui/WidgetKinds.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"

namespace engine {

bool NodeHasKind(const Node& node, std::string_view kind) {
    // Accepts any node, so an expectation of this kind tests just that the id exists.
    if (kind == "node") return true;
    if (kind == "button") return node.GetComponent<Button>() != nullptr;
    if (kind == "label") return node.GetComponent<Label>() != nullptr;
    if (kind == "sprite") return node.GetComponent<Sprite>() != nullptr;
    if (kind == "texture") return node.GetComponent<Texture>() != nullptr;
    if (kind == "panel") return node.GetComponent<Panel>() != nullptr;
    // Some kinds have two spellings; matching is exact and case-sensitive for both.
    if (kind == "scroll view" || kind == "scroll") return node.GetComponent<ScrollView>() != nullptr;
    if (kind == "grid") return node.GetComponent<Grid>() != nullptr;
    if (kind == "input" || kind == "text input") return node.GetComponent<TextInput>() != nullptr;
    if (kind == "slider") return node.GetComponent<Slider>() != nullptr;
    if (kind == "toggle") return node.GetComponent<Toggle>() != nullptr;
    if (kind == "progress") return node.GetComponent<ProgressBar>() != nullptr;
    if (kind == "scroll bar" || kind == "scrollbar") return node.GetComponent<ScrollBar>() != nullptr;
    for (const auto& component : node.Components()) {
        // Other words are compared with the type names of the node's components. A misspelt kind
        // therefore ends as false and shows up as a mismatch, not as a separate error.
        if (component->TypeName() == kind) return true;
    }
    return false;
}

std::vector<std::string> CheckWidgetIds(const std::vector<WidgetIdExpectation>& expected,
                                        const std::function<const Node*(int id)>& lookup) {
    std::vector<std::string> problems;
    for (const WidgetIdExpectation& want : expected) {
        // The lookup reports an unknown id with null, which gets its own message.
        const Node* node = lookup(want.id);
        if (node == nullptr) {
            problems.push_back("id " + std::to_string(want.id) + ": no widget has it (wanted " + want.kind +
                               ")");
        } else if (!NodeHasKind(*node, want.kind)) {
            // If id 7 should be a slider but its node "Volume" has none, the message reads "id 7:
            // 'Volume' is not a slider".
            problems.push_back("id " + std::to_string(want.id) + ": '" + node->Name() + "' is not a " +
                               want.kind);
        }
    }
    return problems;
}

}  // namespace engine
