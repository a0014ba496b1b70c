/*
 * Turns answers into plain strings and wraps the three steps of a contest: enter, get a round
 * dealt, vote. A record returned by Deal, once split by RecordsOf, is what Vote takes.
 */
#pragma once
// What the contest tests share: answer records as fields, and a player's
// entry, round and vote through the commands.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "protocol/Answer.h"
#include "tests/server/game/GameFixture.h"

namespace contesttest {

using gametest::GameFixture;
using gametest::Session;

using Records = std::vector<std::vector<std::string>>;

// Copies the fields into strings, so the result stays valid when the answer was a temporary.
inline Records RecordsOf(const server::Answer& answer) {
    Records out;
    for (std::string_view record : protocol::SplitRecords(answer.payload)) {
        std::vector<std::string> fields;
        for (std::string_view field : protocol::SplitFields(record)) fields.emplace_back(field);
        out.push_back(std::move(fields));
    }
    return out;
}

inline constexpr const char* kOutfit = "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1";

// Signs in again on each call, which replaces the device's key: go on with the returned session.
inline Session Enter(GameFixture& game, const std::string& device, const std::string& nick) {
    const Session session = game.Login(device, nick);
    const server::Answer entered =
        game.Call("uploadcontest",
                  {{"UserID", session.id}, {"UserNickName", nick}, {"CostumeIndex", kOutfit}}, session);
    EXPECT_EQ(entered.result, "1") << device;
    return session;
}

inline server::Answer Deal(GameFixture& game, const Session& s, const char* video = "0") {
    return game.Call("getcontestcostume", {{"UserID", s.id}, {"VoteAds", video}}, s);
}

// Needs a whole dealt record, with the entry id in field 0 and the owner's account id in field 3.
inline server::Answer Vote(GameFixture& game, const Session& s, const std::vector<std::string>& entry,
                           const std::string& rank = "1") {
    return game.Call(
        "contestvote",
        {{"UserID", s.id}, {"voteid", entry.at(0)}, {"voteUserID", entry.at(3)}, {"voterank", rank}}, s);
}

}  // namespace contesttest
