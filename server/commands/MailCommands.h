#pragma once
// "getmaillist", "getmailboxreward" and "readmail".

#include <string>
#include <vector>

#include "server/commands/CommandContext.h"

namespace server {

class MailCommands {
  public:
    static Answer GetMailList(const CommandContext& context, const AccountRecord& user,
                              const Request& request);
    static Answer GetMailBoxReward(const CommandContext& context, const AccountRecord& user,
                                   const Request& request);
    static Answer ReadMail(const CommandContext& context, const AccountRecord& user, const Request& request);

    // The mail ids of a "MailUniqueIndexArray" (',' separated; pieces that are not ids are
    // skipped), at most as many as one request may claim.
    static std::vector<long long> ParseMailIds(const std::string& text);

    // "YYYY-MM-DD HH:MM" on the Korean wall clock (UTC + 9 h), the send time of a mail line.
    static std::string FormatSendTime(long long seconds);
};

}  // namespace server
