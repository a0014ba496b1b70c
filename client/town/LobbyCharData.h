#pragma once
// One player in the town as the position answers list them.

#include <string>

namespace stylist {

// A town position; the depth is 0 for positions from answers.
struct LobbyVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    friend bool operator==(const LobbyVec3&, const LobbyVec3&) = default;
};

class LobbyCharData {
  public:
    std::string m_NickName;
    // The player's recommendation code: what identifies a player in the town.
    int m_ID = 0;
    LobbyVec3 m_Pos;
    std::string m_DeckString;
    std::string m_LastChatMessage;
    // Game seconds since start of the avatar's last update.
    float m_LastUpdateTime = 0.0f;
    int m_StageType = 0;
};

}  // namespace stylist
