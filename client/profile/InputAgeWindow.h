#pragma once
// The birth year and month: read from the two chooser labels of the layout
// and stored on the server; the server's answer sets them in UserData. Its
// panel, labels and buttons are set with the layout.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Step.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace stylist {

class NumberChooser;

class InputAgeWindow : public engine::Component {
    ENGINE_COMPONENT(InputAgeWindow)
  public:
    // The year chooser marks its lowest choice "or earlier" with this.
    static constexpr std::string_view kEarlierMark = "~";

    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    engine::Label* m_YearLabel = nullptr;
    engine::Label* m_MonthLabel = nullptr;
    // The layout's choosers that fill the two labels; opening sets them to the stored date.
    NumberChooser* m_YearChooser = nullptr;
    NumberChooser* m_MonthChooser = nullptr;

    void OpenWindow();
    void CloseWindow();
    void ClickOkBtn();
    engine::Step REQ_inputbirth(int _Year, int _Month);
    void RES_inputbirth(const std::string& _Result, const std::string& _text);

    // A label's text as a decimal int32, or nothing.
    static std::optional<int> ParseYear(std::string_view text);
    static std::optional<int> ParseMonth(std::string_view text);

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
    void Start() override;
};

}  // namespace stylist
