#pragma once
// What changed between two frames' draw lists: the commands of each list
// that the other does not draw the same way (by node and place among that
// node's commands, with the clip they are drawn under). The changed commands'
// areas are all that needs drawing again; a change of drawing order between
// commands both frames draw cannot be mended locally and asks for all.

#include <cstddef>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

struct DrawDiff {
    bool reordered = false;
    std::vector<std::size_t> gone;   // indices into `before`
    std::vector<std::size_t> added;  // indices into `after`

    bool Unchanged() const { return !reordered && gone.empty() && added.empty(); }
};

DrawDiff CompareDrawLists(const std::vector<DrawCommand>& before, const std::vector<DrawCommand>& after);

// Same picture from both commands (kind, place, colour, what is drawn).
bool SameDrawing(const DrawCommand& a, const DrawCommand& b);

}  // namespace engine
