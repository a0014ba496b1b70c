#pragma once
// "reportmypos": the player's position in the town, answered with everyone
// in the town and the server clock.

#include <string>

#include "server/commands/CommandContext.h"

namespace server {

class TownPresence;

class TownCommands {
  public:
    // The walkable area of the town; reports outside it are pulled inside.
    static constexpr float kMinX = -1300.0f;
    static constexpr float kMaxX = 3500.0f;
    static constexpr float kMinY = -349.0f;
    static constexpr float kMaxY = 30.0f;
    static constexpr std::size_t kMaxChatBytes = 200;

    static Answer ReportMyPos(const CommandContext& context, const AccountRecord& user,
                              const Request& request);
    // The same against a given presence (tests use their own).
    static Answer ReportMyPos(const CommandContext& context, const AccountRecord& user,
                              const Request& request, TownPresence& presence);

    // Shortest fixed-point text that reads back as the same value.
    static std::string FixedText(double value);
    static std::string FixedText(float value);
};

}  // namespace server
