#include "server/commands/MailCommands.h"

#include <ctime>

#include "protocol/Answer.h"
#include "server/commands/JewelLimitAnswer.h"
#include "server/rules/TextRules.h"

namespace server {
namespace {

// More than any mailbox holds; keeps one request from running an unbounded transaction.
constexpr std::size_t kMaxMailsPerClaim = 500;

}  // namespace

std::string MailCommands::FormatSendTime(long long seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (gmtime_r(&time, &parts) == nullptr) return "";
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts) == 0) return "";
    return text;
}

Answer MailCommands::GetMailList(const CommandContext& context, const AccountRecord& user,
                                 const Request& request) {
    std::vector<MailRecord> mails;
    if (context.store.ListMails(user.id, &mails) != StoreStatus::Ok) return StoreFailure(user.id);
    protocol::PayloadBuilder payload;
    for (const MailRecord& mail : mails) {
        payload.Record({mail.from, mail.to, FormatSendTime(mail.sendTime), mail.kind,
                        std::to_string(mail.tempValue), std::to_string(mail.value), std::to_string(mail.id),
                        mail.message});
    }
    return Reply(request, "1", payload.Text(), user.id);
}

Answer MailCommands::GetMailBoxReward(const CommandContext& context, const AccountRecord& user,
                                      const Request& request) {
    const std::string* text = request.Get("MailUniqueIndexArray");
    if (text == nullptr) return Reply(request, "0", "", user.id);
    // Pieces that are not mail ids are skipped, as the client skips them.
    std::vector<long long> ids;
    std::size_t start = 0;
    while (start <= text->size() && ids.size() < kMaxMailsPerClaim) {
        std::size_t comma = text->find(',', start);
        if (comma == std::string::npos) comma = text->size();
        const std::optional<long long> id = ParseInt64(std::string_view(*text).substr(start, comma - start));
        if (id && *id > 0) ids.push_back(*id);
        start = comma + 1;
    }
    std::vector<long long> collected;
    long long jewels = 0;
    switch (context.store.CollectMails(user.id, ids, context.economy.maxJewels, &collected, &jewels)) {
        case StoreStatus::Ok:
            break;
        case StoreStatus::JewelLimit:
            return JewelLimitAnswer(context, user.id);
        default:
            return StoreFailure(user.id);
    }
    std::string list;
    for (std::size_t i = 0; i < collected.size(); ++i) {
        if (i > 0) list += ',';
        list += std::to_string(collected[i]);
    }
    protocol::PayloadBuilder payload;
    payload.Record({std::to_string(collected.size()), std::to_string(jewels), list});
    return Reply(request, "1", payload.Text(), user.id);
}

}  // namespace server
