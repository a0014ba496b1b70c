#pragma once
// The picture of the dressed heroine: the dressing room asks for a capture
// of the interface, this window shows it and saves it to the photo gallery
// ("idol {0}.png" in the album "idol") or shares it through the share sheet
// (as "shared img.png" in the temporary-cache folder).

#include <array>
#include <memory>
#include <string>

#include "client/app/WidgetId.h"
#include "engine/core/Component.h"
#include "engine/core/Step.h"
#include "engine/render/Image.h"

namespace engine {
class Node;
class Texture;
struct LocalDateTime;
}  // namespace engine

namespace stylist {

class CaptureWindow : public engine::Component {
    ENGINE_COMPONENT(CaptureWindow)
  public:
    static constexpr int kMainPanelId = 1700;   // the whole window
    static constexpr int kCloseBtnId = 1701;    // close button
    static constexpr int kScreenshotId = 1702;  // preview of the picture
    static constexpr int kSaveBtnId = 1703;     // save to the photo gallery
    static constexpr int kShareBtnId = 1704;    // share through the share sheet
    static constexpr std::array<WidgetId, 5> kWidgetIds{{
        {kMainPanelId, "panel"},
        {kCloseBtnId, "button"},
        {kScreenshotId, "texture"},
        {kSaveBtnId, "button"},
        {kShareBtnId, "button"},
    }};

    // The off-screen target the interface is rendered into: the design size.
    static constexpr int kRenderSizeX = 640;
    static constexpr int kRenderSizeY = 960;
    static constexpr const char* kAlbumName = "idol";
    static constexpr const char* kSaveFileFormat = "idol {0}.png";
    static constexpr const char* kShareFileName = "shared img.png";
    static constexpr int kSavedMessageCode = 107;  // "saved to the album ({0})"
    static constexpr int kShareTextCode = 20000;   // share subject and text

    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    // What the picture is drawn from: a node whose drawn contents alone make
    // the picture (set with the layout, else the layer the dressing room's
    // heroine stands in, so the interface over her stays out); null stands
    // for the engine's interface camera, which sees the whole screen.
    engine::Node* _uiCamera = nullptr;
    // The interface root (set with the layout; not read here).
    engine::Node* _uiroot = nullptr;
    engine::Texture* _uitextureScreenshot = nullptr;
    bool nowCapturing = false;
    // The last picture, replaced (never changed in place) by each capture, so
    // that whoever still holds the previous one keeps it whole. Null until a
    // capture succeeds, and again after one fails.
    std::shared_ptr<engine::Image> m_screenShot;
    bool m_InitGUI = false;
    std::string m_filePath;

    void InitGUI();
    void OpenWindow();
    void CloseWindow();
    void CaptureScreen();
    // Spans two frames: the capture runs once the current frame is drawn.
    engine::Step RenderToTexture(int renderSizeX, int renderSizeY, engine::Texture* uitextureForSave);
    void ClickSaveBtn();
    void ClickShareBtn();

    bool GetNowCapturing() const { return nowCapturing; }
    void SetNowCapturing(bool value) { nowCapturing = value; }

    // "yyyy-MM-dd-HH-mm-ss", the stamp in the saved file's name.
    static std::string DateStamp(const engine::LocalDateTime& now);
    // The gallery file name for a moment: "idol 2026-03-05-18-07-09.png".
    static std::string SaveFileName(const engine::LocalDateTime& now);

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;

  private:
    // The panel the dressing room's heroine is drawn in, or null.
    static engine::Node* HeroineLayer();
    // Renders the interface and fills a new picture; false (and a log line)
    // when the platform cannot.
    bool TakePicture(int renderSizeX, int renderSizeY, engine::Texture* uitextureForSave);
};

}  // namespace stylist
