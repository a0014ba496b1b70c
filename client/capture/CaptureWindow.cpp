/*
 * Takes a picture of the dressed heroine, previews it, and saves or shares it as a PNG.
 * CaptureScreen starts a step that waits for the end of the frame, then TakePicture renders off
 * screen and stores the result in m_screenShot and in the preview. The save and share buttons both
 * encode that stored picture, so they give up with a log line until a capture has succeeded.
 * InitGUI has to run before the buttons respond and before the heroine's layer is found.
 */
#include "client/capture/CaptureWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/dressroom/SelectCharWindow.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/UserFolders.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"

namespace stylist {
namespace {

// Null until the application exists, so callers check the result before reaching for a renderer,
// gallery or share sheet.
engine::Platform* PlatformOrNull() {
    return Main::m_App != nullptr ? &Main::m_App->GetPlatform() : nullptr;
}

// Copies the rectangle both pictures share, from (0, 0), row by row.
void CopyRect(const engine::Image& from, engine::Image& to) {
    // The two images may differ in width, so each row offset uses its own image's width. Copying
    // 640 x 960 into 600 x 800 moves 2400 bytes a row, read from y * 2560 and written to y * 2400.
    // Where the target is larger, the pixels outside the shared part are not touched.
    const int width = std::min(from.width, to.width);
    const int height = std::min(from.height, to.height);
    if (width <= 0 || height <= 0) return;
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(to.rgba.data() + static_cast<std::size_t>(y) * to.width * 4,
                    from.rgba.data() + static_cast<std::size_t>(y) * from.width * 4, rowBytes);
    }
}

}  // namespace

// These names are how the buttons reach the window: InitGUI passes "CloseWindow", "ClickSaveBtn"
// and "ClickShareBtn" as text, so a rename must be made in both places.
void CaptureWindow::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("CaptureScreen", [this] { CaptureScreen(); });
    ops.On("ClickSaveBtn", [this] { ClickSaveBtn(); });
    ops.On("ClickShareBtn", [this] { ClickShareBtn(); });
}

void CaptureWindow::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("_uiCamera", _uiCamera);
    binder.Field("_uiroot", _uiroot);
    binder.Field("_uitextureScreenshot", _uitextureScreenshot);
}

void CaptureWindow::InitGUI() {
    // Later calls return at once, so the widgets are looked up and the button events set a single
    // time.
    if (m_InitGUI) return;
    m_InitGUI = true;
    m_MainPanel = GUI_IDManager::FindInID<engine::Node>(kMainPanelId);
    GUI_IDManager::SetButtonEvent(kCloseBtnId, this, "CloseWindow");
    // A failed lookup keeps the preview that the layout may already have set through
    // DeclareFields.
    if (engine::Texture* preview = GUI_IDManager::FindInID<engine::Texture>(kScreenshotId))
        _uitextureScreenshot = preview;
    GUI_IDManager::SetButtonEvent(kSaveBtnId, this, "ClickSaveBtn");
    GUI_IDManager::SetButtonEvent(kShareBtnId, this, "ClickShareBtn");
    // A node set with the layout wins over the heroine's layer. If neither exists this stays null,
    // and the capture takes the whole screen.
    if (_uiCamera == nullptr) _uiCamera = HeroineLayer();
}

engine::Node* CaptureWindow::HeroineLayer() {
    // The layer the heroine is drawn in holds her and her background and
    // nothing of the interface; without one the whole screen is taken.
    auto* heroine = GUI_IDManager::FindInID<engine::Node>(SelectCharWindow::kCharSlotId);
    engine::Panel* layer = heroine != nullptr ? engine::FindPanel(*heroine) : nullptr;
    return layer != nullptr ? &layer->node() : nullptr;
}

void CaptureWindow::OpenWindow() {
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
}

void CaptureWindow::CloseWindow() {
    m_isVisible = false;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
}

void CaptureWindow::CaptureScreen() {
    // Stays true until the step has finished with TakePicture, whether or not a picture came out
    // of it.
    nowCapturing = true;
    if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kShutterSound);
    StartStep(RenderToTexture(kRenderSizeX, kRenderSizeY, _uitextureScreenshot));
}

engine::Step CaptureWindow::RenderToTexture(int renderSizeX, int renderSizeY,
                                            engine::Texture* uitextureForSave) {
    // The frame the dressing room prepared must be complete before it is copied.
    co_await engine::EndOfFrame{};
    // The result is not needed here: on failure TakePicture has already logged the reason and left
    // both the stored picture and the preview empty.
    TakePicture(renderSizeX, renderSizeY, uitextureForSave);
    nowCapturing = false;
}

bool CaptureWindow::TakePicture(int renderSizeX, int renderSizeY, engine::Texture* uitextureForSave) {
    engine::Platform* platform = PlatformOrNull();
    engine::Renderer* renderer = platform != nullptr ? platform->renderer.get() : nullptr;
    // A failed capture leaves no picture: saving or sharing the previous one
    // would pass off an old outfit as this one.
    m_screenShot.reset();
    if (uitextureForSave != nullptr) uitextureForSave->SetImage(nullptr);
    if (renderer == nullptr) {
        base::LogWarning("capture: nothing draws in this run; no picture is taken");
        return false;
    }

    // The picture takes the preview's size (the layout makes it the target's).
    int width = renderSizeX;
    int height = renderSizeY;
    if (uitextureForSave != nullptr && uitextureForSave->m_Size.x >= 1.0f &&
        uitextureForSave->m_Size.y >= 1.0f) {
        // The fraction is dropped, so a preview 600.8 wide gives a picture 600 wide. A preview
        // under 1 in either direction is ignored and the render size is used for both.
        width = static_cast<int>(uitextureForSave->m_Size.x);
        height = static_cast<int>(uitextureForSave->m_Size.y);
    }
    engine::Image target;
    // The size and byte count are checked even when Capture reports success, because CopyRect
    // trusts them: 640 x 960 at four bytes a pixel must give 2457600 bytes.
    if (!renderer->Capture(Main::m_App->GetScene(), _uiCamera, renderSizeX, renderSizeY, target) ||
        target.width != renderSizeX || target.height != renderSizeY ||
        target.rgba.size() != static_cast<std::size_t>(renderSizeX) * renderSizeY * 4) {
        base::LogWarning("capture: the interface could not be rendered off screen; no picture is taken");
        return false;
    }
    // A new image is made for each capture, and the member and the preview share ownership of it.
    // Whoever holds the previous picture is not affected.
    auto picture = std::make_shared<engine::Image>(width, height);
    CopyRect(target, *picture);
    m_screenShot = picture;
    if (uitextureForSave != nullptr) uitextureForSave->SetImage(picture);
    base::LogDebug("capture: picture taken, ", width, " x ", height);
    return true;
}

std::string CaptureWindow::DateStamp(const engine::LocalDateTime& now) {
    // The fields are padded with zeros, so names with four-digit years sort in time order.
    // snprintf cuts the text at the buffer's end instead of writing past it.
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d-%02d-%02d-%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return text;
}

std::string CaptureWindow::SaveFileName(const engine::LocalDateTime& now) {
    return engine::Format(kSaveFileFormat, DateStamp(now));
}

void CaptureWindow::ClickSaveBtn() {
    engine::Platform* platform = PlatformOrNull();
    // The renderer is required as well as the picture, since it does the PNG encoding.
    if (m_screenShot == nullptr || platform == nullptr || platform->renderer == nullptr) {
        // Nothing to save: telling the player it was saved would be false.
        base::LogWarning("capture: no picture to save");
        return;
    }
    // Without a device there is no clock to ask, so the name is built from a default-constructed
    // time.
    const std::string fileName =
        SaveFileName(platform->device != nullptr ? platform->device->Now() : engine::LocalDateTime{});
    const std::vector<std::uint8_t> png = platform->renderer->EncodePng(*m_screenShot);
    // Returning here also skips the message to the player, as no file was ever offered to the
    // gallery.
    if (png.empty()) {
        base::LogWarning("capture: the picture could not be encoded; '", fileName, "' is not saved");
        return;
    }
    // The gallery's answer is not awaited: the player hears the same either way.
    if (platform->gallery == nullptr) {
        base::LogWarning("capture: no photo gallery on this device");
    } else if (!platform->gallery->SavePng(kAlbumName, fileName, png)) {
        base::LogWarning("capture: the gallery refused '", fileName, "'");
    }
    QueueMessage(engine::Format(GameText(kSavedMessageCode), fileName));
}

void CaptureWindow::ClickShareBtn() {
    engine::Platform* platform = PlatformOrNull();
    if (m_screenShot == nullptr || platform == nullptr || platform->renderer == nullptr) {
        base::LogWarning("capture: no picture to share");
        return;
    }
    if (platform->device == nullptr) {
        base::LogWarning("capture: no temporary-cache folder; nothing is shared");
        return;
    }
    // The file name is fixed, so each share replaces the file of the one before. The path is
    // stored before encoding and writing, so a set m_filePath does not prove that the file exists.
    m_filePath = (platform->device->CacheFolder() / kShareFileName).string();
    const std::vector<std::uint8_t> png = platform->renderer->EncodePng(*m_screenShot);
    if (png.empty()) {
        base::LogWarning("capture: the picture could not be encoded; nothing is shared");
        return;
    }
    // The length is passed explicitly because PNG data contains zero bytes. The view borrows from
    // png, which must outlive the write.
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    // A file that was not written must not be shared: it would be an older picture or none.
    if (!engine::WriteFileAtomic(m_filePath, bytes)) {
        base::LogWarning("capture: cannot write '", m_filePath, "'; nothing is shared");
        return;
    }
    if (platform->share == nullptr) {
        base::LogWarning("capture: no share sheet on this device");
        return;
    }
    const std::string text = GameText(kShareTextCode);
    // The same text serves as both subject and body.
    platform->share->ShareFile(m_filePath, text, text);
}

}  // namespace stylist
