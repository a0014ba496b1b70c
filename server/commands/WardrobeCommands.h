#pragma once
// "savecostume", "deletecostume", "uploadcontest" and "buyitem" ("adsreward" is AdsCommands).

#include "server/commands/CommandContext.h"

namespace server {

class WardrobeCommands {
  public:
    static constexpr int kMaxCostumes = 60;

    static Answer SaveCostume(const CommandContext& context, const AccountRecord& user,
                              const Request& request);
    static Answer DeleteCostume(const CommandContext& context, const AccountRecord& user,
                                const Request& request);
    static Answer UploadContest(const CommandContext& context, const AccountRecord& user,
                                const Request& request);
    static Answer BuyItem(const CommandContext& context, const AccountRecord& user, const Request& request);

  private:
    // The request's costume string when every value is -1 or an item the user may wear;
    // nullopt otherwise, or on a store failure (*failed set).
    static std::optional<std::string> CheckedCostume(const CommandContext& context, const AccountRecord& user,
                                                     const Request& request, bool* failed);
};

}  // namespace server
