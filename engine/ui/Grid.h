#pragma once
// Lays out the node's shown (active) children in child order on a grid of
// equal cells: the first cell at the node's origin, lines running right
// (horizontal arrangement) or down (vertical), a new line after
// `m_MaxPerLine` cells (0: one line).

#include "engine/core/Component.h"

namespace engine {

enum class GridArrangement { Horizontal, Vertical };

class Grid : public Component {
    ENGINE_COMPONENT(Grid)
  public:
    float m_CellWidth = 100.0f;
    float m_CellHeight = 100.0f;
    int m_MaxPerLine = 0;
    GridArrangement m_Arrangement = GridArrangement::Horizontal;

    void Reposition();

    void Start() override { Reposition(); }
    void DeclareFields(FieldBinder& binder) override;
};

}  // namespace engine
