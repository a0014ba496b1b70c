#pragma once
// One wearable item (file "GameTable/ITM6").

#include <string>

namespace stylist {

class ItemListSlot;  // the dressing room's list entry; only pointed at here
class TableRowReader;

class ItemTable {
  public:
    static constexpr int kLastColumn = 11;   // columns 0..11 are required
    static constexpr int kStoreColumn = 12;  // optional: the town store that sells the item

    bool ReadRow(const TableRowReader& row);

    int index = 0;
    int Category = 0;
    std::string ItemName;
    std::string IconFileName;
    std::string ResourceFileName;
    int m_BuyType = 0;
    int m_isShow = 0;
    int m_isPrice = 0;
    int m_iPoint = 0;
    int m_iSubCATIndex = 0;
    int m_iSTOIndex = 0;  // 0: sold in no town store
    int m_isShowArm = 0;
    int m_UnLockNeedPoint = 0;
    int m_isBuy = 0;                          // run time: 1 when owned
    ItemListSlot* m_pItemListSlot = nullptr;  // run time: the list entry that last showed the item
};

}  // namespace stylist
