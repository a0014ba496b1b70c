#pragma once
// "reportmypos": the player's position in the town (pulled back inside the
// walkable area), answered with the player's own record and the nearest
// others, at most `town_max_players` of them, with the server clock.

#include <string>

#include "server/commands/CommandContext.h"

namespace server {

class TownPresence;
struct TownView;

class TownCommands {
  public:
    static constexpr std::size_t kMaxChatBytes = 200;

    static Answer ReportMyPos(const CommandContext& context, const AccountRecord& user,
                              const Request& request);
    // The same against a given presence (tests use their own); nullptr: the
    // store's town, which every process on its database shares.
    static Answer ReportMyPos(const CommandContext& context, const AccountRecord& user,
                              const Request& request, TownPresence* presence);

    // The answer's records: the reporter's own, then the nearest others, each
    // with the server clock `now`.
    static std::string AnswerPayload(const TownView& view, double now);

    // Shortest fixed-point text that reads back as the same value.
    static std::string FixedText(double value);
    static std::string FixedText(float value);
};

}  // namespace server
