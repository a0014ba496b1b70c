#pragma once
// The root of the client: the process-wide reference to every manager and
// window, and the client's copy of the server clock. GameScene creates the
// managers and windows, registers them here and clears them on teardown, so
// that every test can build a fresh scene.

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class App;
}

namespace stylist {

class AlbaWindow;
class CaptureWindow;
class ContestRankingWindow;
class ClientSettings;
class ContestWindow;
class DeckListWindow;
class ErrorList;
class FileIO;
class FriendCodeWindow;
class GameTableManager;
class GoldPanel;
class InputAgeWindow;
class LobbyCharManager;
class LoginWindow;
class MailBoxWindow;
class MessageBoxManager;
class NameChangeWindow;
class OutfitEditor;
class PauseWindow;
class PHPServerLayer;
class PreviewWindow;
class SelectCharWindow;
class SFXManager;
class Stage;
class TownStoreWindow;
class TownWindow;
class TutorialWindow;
class UserData;
class VideoRewardAds;

class Main : public engine::Component {
    ENGINE_COMPONENT(Main)

  public:
    // The entries every part of the game reaches the others through.
    static inline engine::Component* m_UICamera = nullptr;
    static inline GameTableManager* m_GameTableManager = nullptr;
    static inline Stage* m_Stage = nullptr;
    static inline UserData* m_UserData = nullptr;
    static inline LoginWindow* m_LoginWindow = nullptr;
    static inline SelectCharWindow* m_SelectCharWindow = nullptr;
    static inline MessageBoxManager* m_MessageBoxManager = nullptr;
    static inline FileIO* m_FileIO = nullptr;
    static inline PHPServerLayer* m_PHPServerLayer = nullptr;
    static inline GoldPanel* m_GoldPanel = nullptr;
    static inline VideoRewardAds* m_VideoRewardAds = nullptr;
    static inline ContestRankingWindow* m_ContestRankingWindow = nullptr;
    static inline ContestWindow* m_ContestWindow = nullptr;
    static inline DeckListWindow* m_DeckListWindow = nullptr;
    static inline CaptureWindow* m_CaptureWindow = nullptr;
    static inline AlbaWindow* m_AlbaWindow = nullptr;
    static inline PauseWindow* m_PauseWindow = nullptr;
    static inline SFXManager* m_SFXManager = nullptr;
    static inline TutorialWindow* m_TutorialWindow = nullptr;
    static inline LobbyCharManager* m_LobbyCharManager = nullptr;
    static inline TownWindow* m_TownWindow = nullptr;
    static inline TownStoreWindow* m_TownStoreWindow = nullptr;
    static inline PreviewWindow* m_PreviewWindow = nullptr;
    // What the heroine wears, shared by the dressing room, the preview and the town store.
    static inline OutfitEditor* m_OutfitEditor = nullptr;
    static inline NameChangeWindow* m_NameChangeWindow = nullptr;
    static inline MailBoxWindow* m_MailBoxWindow = nullptr;
    static inline FriendCodeWindow* m_FriendCodeWindow = nullptr;
    static inline InputAgeWindow* m_InputAgeWindow = nullptr;
    // The player-facing texts by code, and the settings supplied with the build.
    static inline ErrorList* m_ErrorList = nullptr;
    static inline const ClientSettings* m_ClientSettings = nullptr;

    // The server clock: seconds since 1970-01-01 UTC as the server counts them,
    // advanced every frame by the local time that passed.
    static inline double m_ServerTime = 0.0;
    static inline std::chrono::system_clock::time_point m_LastCheckTime{};

    // The application the scene runs in (services, resources, settings).
    static inline engine::App* m_App = nullptr;

    // Every registered manager and window by its class name, for layout
    // button bindings and automation scripts ("LoginWindow").
    static engine::Component* FindByClassName(std::string_view name);
    static void RegisterByClassName(engine::Component* component);
    // Runs an operation of a registered manager or window by class name, as a
    // button bound with the layout would; false (and a debug line) when the
    // class is not registered or has no such operation. Lets the frame reach
    // windows that are added later without knowing their types.
    static bool CallOp(std::string_view className, std::string_view operation);
    // Forgets every entry (scene teardown), the widget registry included.
    static void ClearAll();

    // The root's start, run once by the scene after every manager and window
    // exists: frame rate, widget registry, then "InitGUI" to the whole subtree.
    void Awake();
    void Update() override;

  private:
    static inline std::vector<engine::Component*> s_Registered;
};

}  // namespace stylist
