#include "client/mail/GrantedItem.h"

#include "base/Log.h"
#include "client/app/Main.h"
#include "client/dressroom/OutfitEditor.h"
#include "client/net/GoldPanel.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"

namespace stylist {

bool MarkItemGranted(int itemIndex) {
    ItemTable* item =
        Main::m_GameTableManager != nullptr ? Main::m_GameTableManager->Find_ITM_Table(itemIndex) : nullptr;
    if (item == nullptr) {
        base::LogWarning("granted item ", itemIndex, " is not in the item table; not shown as owned");
        return false;
    }
    item->m_isBuy = 1;
    // Ownership changed: the points count it at once, and every list showing
    // items (the room's, the preview's, a store's) drops its price and lock.
    if (Main::m_GoldPanel != nullptr) Main::m_GoldPanel->UpdatePoint();
    if (Main::m_OutfitEditor != nullptr) Main::m_OutfitEditor->OwnershipChanged();
    return true;
}

}  // namespace stylist
