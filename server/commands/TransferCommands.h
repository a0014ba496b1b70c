#pragma once
// "gettransfercode" and "usetransfercode": moving a guest account to another
// device with a one-time code. The code is shown once and stored only as its
// SHA-256 hash; it is valid for 24 hours and each account has one live code.

#include "server/commands/CommandContext.h"

namespace server {

class TransferCommands {
  public:
    static constexpr long long kValidSeconds = 24 * 3600;

    // A new code for the signed-in user (the previous live one stops working).
    static Answer GetTransferCode(const CommandContext& context, const AccountRecord& user,
                                  const Request& request);
    // Needs no session. Moves the code's account to GoogleID and answers as a
    // sign-in for it; a refusal carries its reason. Wrong codes are slowed
    // down per client address as wrong login keys are.
    static Answer UseTransferCode(const CommandContext& context, const Request& request);

    // The lower-case hexadecimal SHA-256 of a (normalized) code; empty when the digest fails.
    static std::string CodeHash(const std::string& code);
};

}  // namespace server
