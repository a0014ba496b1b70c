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
    // A plain letter: shown and counted, never collected.
    static constexpr const char* kPlainMail = "Mail";

    std::string m_From;  // sender or subject; goes into the shown message
    std::string m_To;
    std::string m_SendTime;  // shown as the server wrote it
    std::string m_MailType;
    std::int32_t m_TempValue = 0;
    std::int32_t m_Value = 0;  // the reward amount
    std::int32_t m_UniqueIndex = 0;
    std::string m_Message;

    bool IsPlainMail() const { return m_MailType == kPlainMail; }
};

}  // namespace stylist
