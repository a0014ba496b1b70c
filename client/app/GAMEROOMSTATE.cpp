/*
 * Translates between room states and their names by searching one table in both directions, so the
 * two functions cannot disagree.
 */
#include "client/app/GAMEROOMSTATE.h"

#include <array>
#include <utility>

namespace stylist {
namespace {

// The size is part of the type: a ninth state needs an entry and a 9 here, otherwise its name
// reads as "?".
constexpr std::array<std::pair<GAMEROOMSTATE, std::string_view>, 8> kNames{{
    {GAMEROOMSTATE::NONE, "NONE"},
    {GAMEROOMSTATE::GOOGLELOGIN, "GOOGLELOGIN"},
    {GAMEROOMSTATE::LOGIN, "LOGIN"},
    {GAMEROOMSTATE::TITLE, "TITLE"},
    {GAMEROOMSTATE::SELECTCHAR, "SELECTCHAR"},
    {GAMEROOMSTATE::READY, "READY"},
    {GAMEROOMSTATE::PLAYING, "PLAYING"},
    {GAMEROOMSTATE::RESULTS, "RESULTS"},
}};

}  // namespace

std::string_view GameRoomStateName(GAMEROOMSTATE state) {
    for (const auto& [value, name] : kNames) {
        if (value == state) return name;
    }
    return "?";
}

// Matches the whole name, case-sensitively: "title" gives nothing, and so does "?".
std::optional<GAMEROOMSTATE> GameRoomStateFromName(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name) return value;
    }
    return std::nullopt;
}

}  // namespace stylist
