/*
 * Places a node's active children on a grid by turning a running index into a line and a cell.
 */
#include "engine/ui/Grid.h"

#include "engine/core/Node.h"

namespace engine {

void Grid::Reposition() {
    if (!HasNode()) return;
    int index = 0;
    for (const auto& child : node().Children()) {
        if (!child->ActiveSelf()) continue;
        int line = m_MaxPerLine > 0 ? index / m_MaxPerLine : 0;
        int cell = m_MaxPerLine > 0 ? index % m_MaxPerLine : index;
        if (m_Arrangement == GridArrangement::Horizontal) {
            child->localPosition = {cell * m_CellWidth, -line * m_CellHeight};
        } else {
            child->localPosition = {line * m_CellWidth, -cell * m_CellHeight};
        }
        // Inactive children do not advance the index, so they leave no gap.
        ++index;
    }
}

void Grid::DeclareFields(FieldBinder& binder) {
    binder.Value("m_CellWidth", m_CellWidth);
    binder.Value("m_CellHeight", m_CellHeight);
    binder.Value("m_MaxPerLine", m_MaxPerLine);
}

}  // namespace engine
