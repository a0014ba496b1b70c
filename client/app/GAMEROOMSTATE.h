#pragma once
// The game-room states the Stage moves through.

#include <optional>
#include <string_view>

namespace stylist {

enum class GAMEROOMSTATE : int {
    NONE = 0,
    GOOGLELOGIN = 1,
    LOGIN = 2,
    TITLE = 3,
    SELECTCHAR = 4,
    READY = 5,
    PLAYING = 6,
    RESULTS = 7,
};

// "NONE", "LOGIN" ... ("?" for a value outside the list).
std::string_view GameRoomStateName(GAMEROOMSTATE state);
std::optional<GAMEROOMSTATE> GameRoomStateFromName(std::string_view name);

}  // namespace stylist
