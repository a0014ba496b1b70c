#include "server/commands/MailCommands.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "base/Log.h"
#include "protocol/Answer.h"
#include "server/commands/JewelLimitAnswer.h"
#include "server/rules/TextRules.h"

namespace server {
namespace {

// More than any mailbox holds; keeps one request from running an unbounded transaction.
constexpr std::size_t kMaxMailsPerClaim = 500;

}  // namespace

std::string MailCommands::FormatSendTime(long long seconds) {
    // Players read Korean time; the client shows this text in its own clock style.
    constexpr long long kKoreaOffsetSeconds = 9 * 3600;
    if (seconds > std::numeric_limits<long long>::max() - kKoreaOffsetSeconds) return "";
    const std::time_t time = static_cast<std::time_t>(seconds + kKoreaOffsetSeconds);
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

std::vector<long long> MailCommands::ParseMailIds(const std::string& text) {
    // Pieces that are not mail ids are skipped, as the client skips them.
    std::vector<long long> ids;
    std::size_t start = 0;
    while (start <= text.size() && ids.size() < kMaxMailsPerClaim) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::optional<long long> id = ParseInt64(std::string_view(text).substr(start, comma - start));
        if (id && *id > 0) ids.push_back(*id);
        start = comma + 1;
    }
    return ids;
}

namespace {

template <class Number>
std::string JoinedList(const std::vector<Number>& values) {
    std::string list;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) list += ',';
        list += std::to_string(values[i]);
    }
    return list;
}

}  // namespace

Answer MailCommands::GetMailBoxReward(const CommandContext& context, const AccountRecord& user,
                                      const Request& request) {
    const std::string* text = request.Get("MailUniqueIndexArray");
    if (text == nullptr) return Reply(request, "0", "", user.id);
    std::vector<long long> ids = ParseMailIds(*text);
    // An item mail whose item these tables do not know (the tables changed since it was
    // sent, or it was written behind the server's back) stays in the mailbox: granting it
    // would write an item nothing can show or sell into the owned list, and marking it
    // collected would lose a gift that tables knowing the item again can still grant.
    std::vector<MailRecord> mails;
    if (!ids.empty() && context.store.ListMails(user.id, &mails) != StoreStatus::Ok)
        return StoreFailure(user.id);
    for (const MailRecord& mail : mails) {
        if (mail.kind != kItemMailKind || context.rules.FindItem(mail.value) != nullptr) continue;
        const auto asked = std::remove(ids.begin(), ids.end(), mail.id);
        if (asked == ids.end()) continue;
        ids.erase(asked, ids.end());
        base::LogWarning("mail: user ", user.id, " claimed mail #", mail.id, " of item ", mail.value,
                         ", which the game tables do not have; left uncollected");
    }
    std::vector<long long> collected;
    long long jewels = 0;
    MailClaimExtras extras;
    switch (context.store.CollectMails(user.id, ids, context.economy.maxJewels, context.Seconds(), &collected,
                                       &jewels, &extras)) {
        case StoreStatus::Ok:
            break;
        case StoreStatus::JewelLimit:
            return JewelLimitAnswer(context, user.id);
        default:
            return StoreFailure(user.id);
    }
    // Mails claimed before are named as well, with the total as it stands and their
    // items: a claim whose answer was lost and that is sent again ends as one would.
    const std::size_t paidNow = collected.size();
    collected.insert(collected.end(), extras.alreadyCollected.begin(), extras.alreadyCollected.end());
    std::vector<int> items;
    for (int item : extras.items) {
        if (context.rules.FindItem(item) != nullptr) items.push_back(item);
    }
    protocol::PayloadBuilder payload;
    payload.Record(
        {std::to_string(paidNow), std::to_string(jewels), JoinedList(collected), JoinedList(items)});
    return Reply(request, "1", payload.Text(), user.id);
}

Answer MailCommands::ReadMail(const CommandContext& context, const AccountRecord& user,
                              const Request& request) {
    const std::string* text = request.Get("MailUniqueIndexArray");
    if (text == nullptr) return Reply(request, "0", "", user.id);
    std::vector<long long> read;
    if (context.store.ReadMails(user.id, ParseMailIds(*text), context.Seconds(), &read) != StoreStatus::Ok)
        return StoreFailure(user.id);
    protocol::PayloadBuilder payload;
    payload.Record({std::to_string(read.size()), JoinedList(read)});
    return Reply(request, "1", payload.Text(), user.id);
}

}  // namespace server
