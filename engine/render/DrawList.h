#pragma once
// What one frame draws, in design space and in drawing order: quads (a
// sprite by name or a picture), text (one command per label, its runs
// already split by colour) and clip rectangles around the contents of
// clipping panels. Building it only reads the tree; a backend executes it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Image.h"
#include "engine/ui/ColorMarkup.h"
#include "engine/ui/Label.h"

namespace engine {

class Node;

enum class DrawKind { Quad, Text, ClipPush, ClipPop };

struct DrawCommand {
    DrawKind kind = DrawKind::Quad;
    const Node* node = nullptr;
    // The quad or text box, or the clip for ClipPush.
    Rect rect;
    // Alpha already multiplied by every panel above.
    Color color;

    // Quad: a sprite by name, or a picture (in memory, else by resource path).
    std::string sprite;
    std::shared_ptr<const Image> image;
    std::string imagePath;
    float fill = 1.0f;

    // Text: the renderer keeps one texture per (labelId, revision).
    std::uint64_t labelId = 0;
    std::uint64_t revision = 0;
    std::vector<TextRun> runs;
    int fontSize = 0;
    TextAlign align = TextAlign::Center;
    float wrapWidth = 0.0f;
    // The node's vertical world scale: glyphs are rendered at it.
    float scale = 1.0f;
};

class DrawList {
  public:
    // Replaces the list with what the active tree under `root` shows now.
    void Build(const Node& root);

    const std::vector<DrawCommand>& Commands() const { return m_Commands; }
    void Clear() { m_Commands.clear(); }

  private:
    std::vector<DrawCommand> m_Commands;
};

}  // namespace engine
