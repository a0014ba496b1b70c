#pragma once
// The operator's contest commands:
//   contest status   the open season, its end, its leaders and the last winner
//   contest close    closes the open season now, mails its prizes, opens the next

#include <iosfwd>
#include <string>

#include "server/core/ServerSettings.h"

namespace server {

// action is the word after "contest". Returns 0 on success, 1 on a failure, 2 on a usage error.
int RunContestAdmin(const ServerSettings& settings, const std::string& action, long long now,
                    std::ostream& out, std::ostream& err);

}  // namespace server
