#pragma once
// A chooser of whole numbers for a layout: two buttons step the value between
// a lowest and a highest choice, and a label shows it. The lowest choice may
// carry a mark ("~1980": that year or earlier). The age window reads the
// label, so the label's text is the chooser's answer.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Label;
}

namespace stylist {

class NumberChooser : public engine::Component {
    ENGINE_COMPONENT(NumberChooser)
  public:
    engine::Label* m_Label = nullptr;
    int m_Min = 1;
    int m_Max = 12;
    int m_Value = 1;
    // Shown before the lowest choice; empty for none.
    std::string m_LowestMark;

    // One step down or up; the ends hold.
    void ClickPrev();
    void ClickNext();
    void SetValue(int value);
    // The text the label shows for `value`.
    std::string TextOf(int value) const;

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
    void Start() override;
};

}  // namespace stylist
