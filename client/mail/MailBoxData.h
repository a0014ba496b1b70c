#pragma once
// One mail of the player's mailbox, as the server lists it.

#include <cstdint>
#include <string>

namespace stylist {

struct MailBoxData {
    // Kinds the list treats specially; any other kind is collectable too.
    static constexpr const char* kContestReward = "ContestReward";
    static constexpr const char* kVoteReward = "VoteReward";
    static constexpr const char* kRecomReward = "RecomReward";
    static constexpr const char* kRecomFriend = "RecomFriend";
    // A plain letter: shown and counted, never collected; reading puts it away.
    static constexpr const char* kPlainMail = "Mail";
    // An item gift: m_Value is the item's index, owned once collected.
    static constexpr const char* kItemMail = "Item";

    std::string m_From;  // sender or subject; goes into the shown message
    std::string m_To;
    std::string m_SendTime;  // Korean wall-clock text; shown in the game's clock style
    std::string m_MailType;
    std::int32_t m_TempValue = 0;
    std::int32_t m_Value = 0;  // the reward amount (of an item gift: the item's index)
    std::int32_t m_UniqueIndex = 0;
    std::string m_Message;

    bool IsPlainMail() const { return m_MailType == kPlainMail; }
    bool IsItemMail() const { return m_MailType == kItemMail; }
};

}  // namespace stylist
