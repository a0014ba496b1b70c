/*
 * Loads the tables through Main's entry in Start, or does nothing while that entry is null.
 */
#include "client/app/GameTableLoader.h"

#include "client/app/Main.h"
#include "tables/GameTableManager.h"

namespace stylist {

void GameTableLoader::Start() {
    if (Main::m_GameTableManager != nullptr) Main::m_GameTableManager->LoadGameTable();
}

}  // namespace stylist
