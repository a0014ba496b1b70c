#pragma once
// Builds the game's scene in an App: the "UI Root (2D)" widget tree from the
// layout files, every manager and window that exists, their registration in
// Main, the tables and texts; and takes it all down again, so that every test
// can build a fresh scene.
//
//   <scene root>
//     Main            [Main]
//       Managers      one child per manager or window not carried by the layout
//       UI Root (2D)  every assets/layout/*.json

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientSettings.h"
#include "engine/core/Node.h"
#include "engine/ui/ComponentRegistry.h"

namespace engine {
class App;
}

namespace stylist {

class ErrorList;
class GameTableManager;
class Main;

class GameScene {
  public:
    explicit GameScene(engine::App& app, ClientSettings settings = {});
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // Layout folder; empty: the resources' assets/layout.
    std::filesystem::path m_LayoutFolder;

    // Loads the layouts and creates everything. False (with every layout
    // error, each naming its file and node) when the scene cannot be built;
    // the game must not start then.
    bool Build(std::string* error);

    engine::App& GetApp() { return m_App; }
    engine::Node* UiRoot() const;
    engine::Node& MainNode() const { return *m_MainNode; }
    GameTableManager& Tables() { return *m_Tables; }
    ErrorList& Errors() { return *m_Errors; }
    const ClientSettings& Settings() const { return m_Settings; }
    engine::ComponentRegistry& Registry() { return m_Registry; }

  private:
    // One manager or window: the one the layout carries, else one on a node
    // of its own; published in its Main entry and by class name.
    template <class T>
    T& Add(T*& entry);
    void AddManagersAndWindows();
    void ConnectWindows();

    engine::App& m_App;
    ClientSettings m_Settings;
    engine::ComponentRegistry m_Registry;
    std::unique_ptr<GameTableManager> m_Tables;
    std::unique_ptr<ErrorList> m_Errors;
    engine::Node* m_MainNode = nullptr;
    engine::Node* m_Managers = nullptr;
};

}  // namespace stylist
