#pragma once
// The operator's contest commands:
//   contest status   the open season, its end, its leaders and the last winner
//   contest close    closes the open season now, mails its prizes, opens the next

#include <iosfwd>
#include <memory>
#include <string>

#include "server/core/ServerSettings.h"
#include "server/rules/GameRules.h"

namespace server {

// The game tables the settings name, as the server loads them; null with *error set.
std::shared_ptr<const GameRules> LoadAdminRules(const ServerSettings& settings, std::string* error);

// action is the word after "contest". Returns 0 on success, 1 on a failure, 2 on a usage error.
int RunContestAdmin(const ServerSettings& settings, const std::string& action, long long now,
                    std::ostream& out, std::ostream& err);

}  // namespace server
