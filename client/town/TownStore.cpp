/*
 * Ties a building to its store record: a step begun in Start waits for the tables, finds the
 * record and writes the name, and a press then leads from the town to that store's window. Until
 * m_pSTO is set, a press only plays its sound.
 */
#include "client/town/TownStore.h"

#include "base/Log.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/net/UserData.h"
#include "client/town/TownStoreWindow.h"
#include "client/town/TownWindow.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tables/GameTableManager.h"
#include "tables/StoreTable.h"

namespace stylist {

void TownStore::BindOps() {
    ops.On("ClickStore", [this] { ClickStore(); });
}

void TownStore::DeclareFields(engine::FieldBinder& binder) {
    binder.Value("m_StoreIndex", m_StoreIndex);
    binder.Field("m_StoreNameLabel", m_StoreNameLabel);
    binder.Field("m_StoreImage", m_StoreImage);
}

void TownStore::Start() {
    StartStep(FindStore());
}

engine::Step TownStore::FindStore() {
    // A building may start before the tables have loaded.
    co_await engine::WaitUntil(
        [] { return Main::m_GameTableManager != nullptr && Main::m_GameTableManager->IsLoaded(); });
    m_pSTO = Main::m_GameTableManager->Find_STO_Table(m_StoreIndex);
    if (m_pSTO == nullptr) {
        base::LogDebug("town: no store ", m_StoreIndex, " for a building; it stays closed");
        co_return;
    }
    const int language = Main::m_UserData != nullptr ? Main::m_UserData->m_SelectedLanguageIndex : 0;
    // Every language but English takes entry 0, and so does a start without user data.
    const std::size_t entry = language == UserData::kEnglish ? 1 : 0;
    if (m_StoreNameLabel != nullptr) m_StoreNameLabel->SetText(m_pSTO->m_StoreName[entry]);
}

void TownStore::ClickStore() {
    if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kPopupSound);
    if (m_pSTO == nullptr) return;
    // The town closes before the store opens. The store window reopens the town when it finds no
    // record, and closing afterwards would undo that.
    if (Main::m_TownWindow != nullptr) Main::m_TownWindow->CloseWindow();
    if (Main::m_TownStoreWindow != nullptr) Main::m_TownStoreWindow->OpenWindow(m_pSTO->m_Index);
}

}  // namespace stylist
