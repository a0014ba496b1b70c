/*
 * Builds the game's scene and takes it down again. The constructor prepares the tables and the
 * component registry; Build publishes them through Main, loads the layout, adopts or creates the
 * managers and windows, links them and finally wakes Main. A failed Build removes what it made, so
 * it can be called again. The destructor frees the nodes first and then clears the target resolver
 * and Main's entries, which are shared by the whole process.
 */
#include "client/app/GameScene.h"

#include <optional>

#include "base/Log.h"
#include "client/ads/VideoRewardAds.h"
#include "client/app/CommonFuctions.h"
#include "client/app/FileIO.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameComponents.h"
#include "client/app/GameTableLoader.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/app/SFXManager.h"
#include "client/app/Stage.h"
#include "client/capture/CaptureWindow.h"
#include "client/contest/ContestRankingWindow.h"
#include "client/contest/ContestWindow.h"
#include "client/dressroom/DeckListWindow.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/OutfitEditor.h"
#include "client/dressroom/PreviewWindow.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/jobs/AlbaWindow.h"
#include "client/mail/MailBoxWindow.h"
#include "client/net/GoldPanel.h"
#include "client/net/LoginWindow.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "client/options/PauseWindow.h"
#include "client/profile/FriendCodeWindow.h"
#include "client/profile/InputAgeWindow.h"
#include "client/profile/NameChangeWindow.h"
#include "client/town/LobbyCharManager.h"
#include "client/town/TownStoreWindow.h"
#include "client/town/TownWindow.h"
#include "client/tutorial/TutorialWindow.h"
#include "engine/core/App.h"
#include "engine/ui/EventBindings.h"
#include "engine/ui/LayoutLoader.h"
#include "tables/ErrorList.h"
#include "tables/GameTableManager.h"

namespace stylist {
namespace {

// The returned function holds the app by reference and must not be called after the app is gone.
// An empty resource counts as a missing one.
TextReader ResourceReader(engine::App& app) {
    return [&app](const std::string& name) -> std::optional<std::string> {
        std::string text = app.GetResources().ReadText(name);
        if (text.empty()) return std::nullopt;
        return text;
    };
}

// Layout buttons name their target by class: the registered manager or
// window first, else the nearest carrier around the button (a panel's own
// PanelActionManager), else the first in the tree.
engine::Component* ResolveLayoutTarget(std::string_view typeName, engine::Node& sender) {
    if (engine::Component* registered = Main::FindByClassName(typeName)) return registered;
    engine::Node* top = &sender;
    for (engine::Node* node = &sender; node != nullptr; node = node->Parent()) {
        for (const auto& component : node->Components()) {
            if (component->TypeName() == typeName) return component.get();
        }
        // Trails one step behind node, so after the loop it is the root of the sender's tree.
        top = node;
    }
    std::vector<engine::Component*> all;
    // The flag includes inactive nodes, so a button can target a window that is still hidden.
    top->GetComponentsInChildren(all, true);
    for (engine::Component* component : all) {
        if (component->TypeName() == typeName) return component;
    }
    return nullptr;
}

}  // namespace

// The types are registered here and not in Build, so a second Build after a failure does not
// register them twice.
GameScene::GameScene(engine::App& app, ClientSettings settings)
    : m_App(app),
      m_Settings(std::move(settings)),
      m_Tables(std::make_unique<GameTableManager>(ResourceReader(app))),
      m_Errors(std::make_unique<ErrorList>(ResourceReader(app))) {
    engine::RegisterEngineComponents(m_Registry);
    RegisterGameComponents(m_Registry);
}

// m_Tables and m_Errors are members and are freed after this body, so they still exist while the
// nodes are destroyed.
GameScene::~GameScene() {
    if (m_MainNode != nullptr) {
        // Freed at once (not at the end of a frame): nothing of this scene may
        // outlive Main's entries.
        std::unique_ptr<engine::Node> main = m_App.GetScene().Root().DetachChild(*m_MainNode);
        main.reset();
    }
    engine::SetTargetResolver({});
    Main::ClearAll();
}

// Null before Build, and again after a failed one.
engine::Node* GameScene::UiRoot() const {
    return m_MainNode != nullptr ? m_MainNode->Find(GUI_IDManager::kUiRootName) : nullptr;
}

bool GameScene::Build(std::string* error) {
    // A second call on a built scene changes nothing and reports success.
    if (m_MainNode != nullptr) return true;
    Main::ClearAll();
    // Set before the first node is made, so that components created by the layout can already
    // reach the app, tables and settings.
    Main::m_App = &m_App;
    Main::m_GameTableManager = m_Tables.get();
    Main::m_ErrorList = m_Errors.get();
    Main::m_ClientSettings = &m_Settings;
    CommonFuctions::LoadBadmentList(m_App.GetResources().ReadText(CommonFuctions::kBadWordsResource));

    m_MainNode = &m_App.GetScene().Root().AddChild("Main");
    m_Managers = &m_MainNode->AddChild("Managers");

    const std::filesystem::path folder =
        m_LayoutFolder.empty() ? m_App.GetResources().Root() / "assets" / "layout" : m_LayoutFolder;
    engine::LayoutLoader loader(m_Registry);
    const std::vector<std::string> problems = loader.LoadDirectory(folder.string(), *m_MainNode);
    // Fails on a single reported problem, and also when the files load cleanly but none makes the
    // UI root that Add and the widget registry search.
    if (!problems.empty() || UiRoot() == nullptr) {
        std::string message = "the layout in " + folder.string() + " is broken:";
        for (const std::string& problem : problems) {
            base::LogError("layout: ", problem);
            message += "\n  " + problem;
        }
        if (problems.empty()) message += "\n  no file makes 'UI Root (2D)'";
        if (error != nullptr) *error = message;
        // Undoes the attempt: the detached tree is freed at once, and the null pointers let Build
        // start afresh. The target resolver has not been set yet at this point.
        m_App.GetScene().Root().DetachChild(*m_MainNode).reset();
        m_MainNode = m_Managers = nullptr;
        Main::ClearAll();
        return false;
    }

    engine::SetTargetResolver(ResolveLayoutTarget);
    // The order matters: ConnectWindows dereferences Main::m_Stage, which is filled here, and Main
    // is woken last, when every entry and link is in place.
    AddManagersAndWindows();
    ConnectWindows();
    m_MainNode->AddComponent<Main>().Awake();
    return true;
}

// Prefers a component the layout placed below the UI root, inactive ones included; otherwise it
// makes one on its own node under Managers, named after the type. The result goes into Main's
// typed entry and is also registered by class name, which is how ResolveLayoutTarget finds it
// first. m_Managers must be set before the call.
template <class T>
T& GameScene::Add(T*& entry) {
    engine::Node* uiRoot = UiRoot();
    T* component = uiRoot != nullptr ? uiRoot->GetComponentInChildren<T>(true) : nullptr;
    if (component == nullptr)
        component = &m_Managers->AddChild(std::string(T::kTypeName)).template AddComponent<T>();
    entry = component;
    Main::RegisterByClassName(component);
    return *component;
}

// Every manager and window, one line each. The table loader goes first so
// that its start, which loads the tables, runs before any other.
void GameScene::AddManagersAndWindows() {
    // Added directly and not through Add, so this gives it neither a typed entry in Main nor a
    // registration by class name.
    m_Managers->AddChild("GameTableLoader").AddComponent<GameTableLoader>();
    Add(Main::m_FileIO);
    Add(Main::m_Stage);
    Add(Main::m_SFXManager);
    Add(Main::m_MessageBoxManager);
    Add(Main::m_PauseWindow);
    Add(Main::m_NameChangeWindow);
    Add(Main::m_FriendCodeWindow);
    Add(Main::m_InputAgeWindow);
    Add(Main::m_TutorialWindow);
    // UserData, PHPServerLayer and OutfitEditor have no line in RegisterGameComponents, so they
    // are normally made under Managers rather than adopted from the layout.
    Add(Main::m_UserData);
    Add(Main::m_PHPServerLayer);
    Add(Main::m_LoginWindow);
    Add(Main::m_GoldPanel);
    Add(Main::m_VideoRewardAds);
    Add(Main::m_OutfitEditor);
    Add(Main::m_PreviewWindow);
    Add(Main::m_SelectCharWindow);
    Add(Main::m_DeckListWindow);
    Add(Main::m_AlbaWindow);
    Add(Main::m_MailBoxWindow);
    Add(Main::m_ContestWindow);
    Add(Main::m_ContestRankingWindow);
    Add(Main::m_CaptureWindow);
    Add(Main::m_TownWindow);
    Add(Main::m_TownStoreWindow);
    Add(Main::m_LobbyCharManager);
}

// Links between windows that the frame cannot make by name: the sign-in
// step the Stage waits for (Stage::m_LoginRequest), the Yes actions of the
// message kinds owned by other windows (MessageBoxManager::SetYesAction).
// Each window that owns one sets it here when it joins.
void GameScene::ConnectWindows() {
    // Captures nothing: Main::m_PHPServerLayer is read when the Stage makes the call, so it must
    // still be set then.
    Main::m_Stage->m_LoginRequest = [] { return Main::m_PHPServerLayer->REQ_Login(); };
}

}  // namespace stylist
