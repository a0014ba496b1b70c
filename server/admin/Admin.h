#pragma once
// The operator's tool: `stylist-server admin --settings FILE COMMAND ...`.
//   ban USER REASON...      unban USER      hackban USER
//   mail USER KIND VALUE [TEXT...]          show USER
//   contest status          contest close
//   backup FILE             (a copy of an SQLite database, made while servers run)
// USER is the account id. Prints what it did; returns 0 on success, 1 on a
// failure, 2 on a usage error.

#include <iosfwd>
#include <string>
#include <vector>

#include "server/core/ServerSettings.h"

namespace server {

// args are the words after the settings option, the command first.
int RunAdmin(const ServerSettings& settings, const std::vector<std::string>& args);
int RunAdmin(const ServerSettings& settings, const std::vector<std::string>& args, std::ostream& out,
             std::ostream& err);

// The commands and what they take, for a command line that did not parse.
std::string AdminUsage();

}  // namespace server
