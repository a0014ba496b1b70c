#pragma once
// "getmaillist" and "getmailboxreward".

#include "server/commands/CommandContext.h"

namespace server {

class MailCommands {
  public:
    static Answer GetMailList(const CommandContext& context, const AccountRecord& user,
                              const Request& request);
    static Answer GetMailBoxReward(const CommandContext& context, const AccountRecord& user,
                                   const Request& request);

    // "YYYY-MM-DD HH:MM" in UTC, the send time a mail line shows.
    static std::string FormatSendTime(long long seconds);
};

}  // namespace server
