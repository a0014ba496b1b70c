#pragma once
// "login" and "getcharinfo", and the sign-in answer they share with the account transfer.

#include "server/commands/CommandContext.h"

namespace server {

class AccountCommands {
  public:
    // Finds or creates the account by GoogleID and issues a fresh login key.
    static Answer Login(const CommandContext& context, const Request& request);
    // The sign-in answer for an account whose new login key is stored: its
    // record, or the ban answers. The answer names the request's command.
    static Answer SignInAnswer(const CommandContext& context, const Request& request,
                               const AccountRecord& account);
    // The request's GoogleID when it is one a device may have, else null.
    static const std::string* DeviceId(const Request& request);
    // The saved costumes, oldest first.
    static Answer GetCharInfo(const CommandContext& context, const AccountRecord& user,
                              const Request& request);

    // The owned-items and job-counter lists of the login answer, one entry per table slot.
    static std::string OwnedItemsList(const GameRules& rules, const std::vector<int>& owned);
    static std::string JobCountsList(const GameRules& rules, const std::vector<std::pair<int, int>>& counts);
};

}  // namespace server
