#pragma once
// "Transfer account" of the options window: asks the server for a one-time
// code that moves this account to another device, shows it with the time it
// stays valid, and copies it. The server keeps only one live code per
// account, so a code still valid is shown again rather than replaced. Its
// panel, labels and buttons are set with the layout.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Step.h"

namespace engine {
class Button;
class Label;
class Node;
}  // namespace engine

namespace stylist {

class TransferCodeWindow : public engine::Component {
    ENGINE_COMPONENT(TransferCodeWindow)
  public:
    static constexpr int kTextLeftTime = 230;  // "valid for {0}"
    static constexpr int kTextCopied = 231;
    static constexpr int kTextCannotIssue = 234;
    static constexpr int kTextExpired = 235;
    static constexpr int kTextCopyFailed = 236;
    static constexpr float kRefreshSeconds = 1.0f;

    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    engine::Label* m_CodeLabel = nullptr;
    engine::Label* m_LeftTimeLabel = nullptr;
    engine::Button* m_CopyButton = nullptr;
    // The last code the server issued and its end (server seconds); empty before one.
    std::string m_Code;
    std::int64_t m_ExpireTime = 0;

    // Shows the code still valid, or asks for a new one.
    void OpenWindow();
    void CloseWindow();
    void ClickCopy();
    engine::Step REQ_gettransfercode();
    void RES_gettransfercode(const std::string& _Result, const std::string& _text);

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
    void Start() override;
    void Update() override;

  private:
    bool CodeIsValid() const;
    void ShowCode();

    float m_fRefreshTime = 0.0f;
};

}  // namespace stylist
