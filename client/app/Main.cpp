/*
 * Holds the shared entries through which managers and windows reach each other, and keeps the
 * server clock moving. Components are registered under their type name, and CallOp finds one by
 * that name and runs an operation on it. Awake prepares the frame rate, the clock's starting point
 * and the widget registry before it broadcasts "InitGUI"; Update then advances the clock. The
 * state is static, so ClearAll must reset it between scenes.
 */
#include "client/app/Main.h"

#include <algorithm>

#include "base/Log.h"
#include "client/app/GUI_IDManager.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"

namespace stylist {
namespace {

constexpr int kFrameRate = 30;

// The device service gives seconds as a double, which are cast to the system clock's own tick;
// without that service the system clock is read directly.
std::chrono::system_clock::time_point DeviceNow(engine::App* app) {
    if (app != nullptr && app->GetPlatform().device) {
        const double seconds = app->GetPlatform().device->Now().epochSeconds;
        return std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::duration<double>(seconds)));
    }
    return std::chrono::system_clock::now();
}

}  // namespace

engine::Component* Main::FindByClassName(std::string_view name) {
    for (engine::Component* component : s_Registered) {
        if (component->TypeName() == name) return component;
    }
    return nullptr;
}

// The first component of a type keeps the name and later ones are only logged, so a name leads to
// one component at most.
void Main::RegisterByClassName(engine::Component* component) {
    if (component == nullptr) return;
    if (FindByClassName(component->TypeName()) != nullptr) {
        base::LogWarning("Main: a second ", component->TypeName(), " is not registered");
        return;
    }
    s_Registered.push_back(component);
}

bool Main::CallOp(std::string_view className, std::string_view operation) {
    engine::Component* target = FindByClassName(className);
    if (target == nullptr) {
        base::LogDebug("Main: no ", className, " for ", operation);
        return false;
    }
    if (!target->ops.Call(operation)) {
        base::LogDebug("Main: ", className, " has no operation ", operation);
        return false;
    }
    return true;
}

// Only drops the references and destroys nothing. An entry left out here would still point into
// the old scene when the next one is built.
void Main::ClearAll() {
    m_UICamera = nullptr;
    m_GameTableManager = nullptr;
    m_Stage = nullptr;
    m_UserData = nullptr;
    m_LoginWindow = nullptr;
    m_SelectCharWindow = nullptr;
    m_MessageBoxManager = nullptr;
    m_FileIO = nullptr;
    m_PHPServerLayer = nullptr;
    m_GoldPanel = nullptr;
    m_VideoRewardAds = nullptr;
    m_ContestRankingWindow = nullptr;
    m_ContestWindow = nullptr;
    m_DeckListWindow = nullptr;
    m_CaptureWindow = nullptr;
    m_AlbaWindow = nullptr;
    m_PauseWindow = nullptr;
    m_SFXManager = nullptr;
    m_TutorialWindow = nullptr;
    m_LobbyCharManager = nullptr;
    m_TownWindow = nullptr;
    m_TownStoreWindow = nullptr;
    m_PreviewWindow = nullptr;
    m_OutfitEditor = nullptr;
    m_NameChangeWindow = nullptr;
    m_MailBoxWindow = nullptr;
    m_FriendCodeWindow = nullptr;
    m_InputAgeWindow = nullptr;
    m_ErrorList = nullptr;
    m_ClientSettings = nullptr;
    m_ServerTime = 0.0;
    m_LastCheckTime = {};
    m_App = nullptr;
    s_Registered.clear();
    GUI_IDManager::Clear();
}

void Main::Awake() {
    engine::App* app = GetApp();
    if (app != nullptr) app->SetTargetFrameRate(kFrameRate);
    // Must be set before the first Update, which would otherwise add all the time since the
    // clock's epoch to the server time.
    m_LastCheckTime = DeviceNow(app);
    // Comes before the broadcast because InitGUI handlers look up their widgets by id in this
    // registry.
    GUI_IDManager::Init(node());
    node().BroadcastOp("InitGUI", true);
}

void Main::Update() {
    const auto now = DeviceNow(GetApp());
    // Adds only the time passed since the last check: a server time of 1000.0 and a step of 0.5 s
    // give 1000.5.
    m_ServerTime += std::chrono::duration<double>(now - m_LastCheckTime).count();
    m_LastCheckTime = now;
}

}  // namespace stylist
