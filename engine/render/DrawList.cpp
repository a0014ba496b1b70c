/*
 * Turns a node tree into a flat list of drawing commands. Build walks the components in draw
 * order, brackets each run of items from one clipped panel with push and pop markers, and lets
 * Describe fill a command from each component. Components with nothing to show, no opacity or a
 * place wholly outside their clip are left out. The list is rebuilt from nothing on each call.
 */
#include "engine/render/DrawList.h"

#include "engine/core/Node.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace engine {
namespace {

bool Drawn(const Component& component) {
    // Widgets decide for themselves; among the other components only a SpriteRenderer is drawn.
    if (const auto* widget = dynamic_cast<const Widget*>(&component)) return widget->IsDrawn();
    return dynamic_cast<const SpriteRenderer*>(&component) != nullptr;
}

bool Outside(const Rect& rect, const Rect& clip) {
    // Strict comparisons keep a rectangle that just touches the clip's edge.
    return rect.Right() < clip.Left() || rect.Left() > clip.Right() || rect.Top() < clip.Bottom() ||
           rect.Bottom() > clip.Top();
}

float PanelAlpha(const Node& node) {
    float alpha = 1.0f;
    // Panels multiply from the node itself up to the root: two nested panels at 0.5 give 0.25.
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        if (const Panel* panel = n->GetComponent<Panel>()) alpha *= panel->m_Alpha;
    }
    return alpha;
}

// Fills `command` for one drawn component; false when it shows nothing.
bool Describe(const Component& component, DrawCommand& command) {
    command.node = &component.node();
    // Only this branch sets the kind; the picture branches leave the command's default.
    if (const auto* label = dynamic_cast<const Label*>(&component)) {
        if (label->m_Text.empty()) return false;
        command.kind = DrawKind::Text;
        command.rect = label->WorldRect();
        command.color = label->m_Color;
        // The widget's final alpha replaces the colour's own alpha instead of multiplying it.
        command.color.a = label->FinalAlpha();
        command.labelId = label->Id();
        command.revision = label->Revision();
        command.runs = label->Runs();
        command.fontSize = label->m_FontSize;
        command.align = label->m_Alignment;
        command.wrapWidth = label->WrapWidth();
        command.scale = WorldScale(label->node()).y;
        return true;
    }
    if (const auto* sprite = dynamic_cast<const Sprite*>(&component)) {
        if (sprite->m_SpriteName.empty() || sprite->m_FillAmount <= 0.0f) return false;
        command.rect = sprite->WorldRect();
        command.color = sprite->m_Color;
        command.color.a = sprite->FinalAlpha();
        command.sprite = sprite->m_SpriteName;
        command.fill = sprite->m_FillAmount;
        return true;
    }
    if (const auto* texture = dynamic_cast<const Texture*>(&component)) {
        if (!texture->GetImage() && texture->m_Path.empty()) return false;
        command.rect = texture->WorldRect();
        command.color = texture->m_Color;
        command.color.a = texture->FinalAlpha();
        command.image = texture->GetImage();
        command.imagePath = texture->m_Path;
        return true;
    }
    if (const auto* renderer = dynamic_cast<const SpriteRenderer*>(&component)) {
        if (!renderer->m_Image && renderer->m_SpriteName.empty() && renderer->m_ImagePath.empty())
            return false;
        command.rect = renderer->WorldRect();
        command.color = renderer->m_Color;
        // Here the colour's own alpha still counts and the panels' alpha is multiplied in.
        command.color.a *= PanelAlpha(renderer->node());
        command.image = renderer->m_Image;
        // One source is passed on: an image wins over a sprite name, and a sprite name over a
        // path.
        command.sprite = renderer->m_Image ? std::string() : renderer->m_SpriteName;
        if (!renderer->m_Image && renderer->m_SpriteName.empty()) command.imagePath = renderer->m_ImagePath;
        return true;
    }
    return false;
}

DrawCommand Marker(DrawKind kind, const Rect& clip) {
    DrawCommand command;
    command.kind = kind;
    command.rect = clip;
    return command;
}

}  // namespace

void DrawList::Build(const Node& root) {
    m_Commands.clear();
    const Panel* openPanel = nullptr;
    bool started = false;
    bool clipOpen = false;
    for (const OrderedItem& item : CollectInDrawOrder(root, Drawn)) {
        // The started flag makes the first item set up its clip even when its panel is null, like
        // the initial openPanel.
        if (!started || item.panel != openPanel) {
            // The old clip closes before the next opens, so markers never nest; the draw list
            // comparison relies on this.
            if (clipOpen) m_Commands.push_back(Marker(DrawKind::ClipPop, {}));
            started = true;
            openPanel = item.panel;
            clipOpen = item.clipped;
            // The clip comes from the first item of the run and applies until the panel changes.
            if (clipOpen) m_Commands.push_back(Marker(DrawKind::ClipPush, item.clip));
        }
        DrawCommand command;
        // Items are skipped only after the markers are placed, so a push and pop pair may enclose
        // nothing.
        if (!Describe(*item.component, command)) continue;
        if (command.color.a <= 0.0f) continue;
        if (item.clipped && Outside(command.rect, item.clip)) continue;
        m_Commands.push_back(std::move(command));
    }
    // The last run has no following panel change to close its clip.
    if (clipOpen) m_Commands.push_back(Marker(DrawKind::ClipPop, {}));
}

}  // namespace engine
