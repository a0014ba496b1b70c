/*
 * Stateless handlers that take the shared context, the caller's account record and the request,
 * and return the finished answer; lasting changes go through the context's store.
 */
#pragma once
// "changenickname", "recomfriend", "inputbirth" and "reporthack".

#include "server/commands/CommandContext.h"

namespace server {

class ProfileCommands {
  public:
    static Answer ChangeNickName(const CommandContext& context, const AccountRecord& user,
                                 const Request& request);
    // context.limits may be null, in which case no daily allowance is applied.
    static Answer RecomFriend(const CommandContext& context, const AccountRecord& user,
                              const Request& request);
    static Answer InputBirth(const CommandContext& context, const AccountRecord& user,
                             const Request& request);
    static Answer ReportHack(const CommandContext& context, const AccountRecord& user,
                             const Request& request);
};

}  // namespace server
