/*
 * Handles a player's own profile requests: each checks the request's fields, makes its change
 * through the store and echoes the accepted values or a result code. Bad input is turned away
 * before anything is written. Entering a friend code is the one command with a second step around
 * the store call, a shared allowance that has to be taken before it and returned after it if no
 * reward was paid.
 */
#include "server/commands/ProfileCommands.h"

#include "base/Strings.h"
#include "base/Utf8.h"
#include "protocol/Answer.h"
#include "server/core/UtcCalendar.h"
#include "server/limits/SharedRate.h"
#include "server/rules/TextRules.h"

namespace server {
namespace {

// Counted in bytes, not characters, and applied before the text is made printable.
constexpr std::size_t kMaxReportBytes = 512;
// The code stays unentered, so it can be entered again once its owner's day has room.
constexpr const char* kFriendCodeBusyText =
    "이 친구 코드는 오늘 더 사용할 수 없습니다. This friend code cannot be used again today.";

}  // namespace

// The name is stored and echoed exactly as sent, without trimming, so IsAcceptableNickName has to
// judge the very text that is kept.
Answer ProfileCommands::ChangeNickName(const CommandContext& context, const AccountRecord& user,
                                       const Request& request) {
    const std::string* name = request.Get("NickName");
    if (name == nullptr || !IsAcceptableNickName(*name, context.rules))
        return Reply(request, "0", "", user.id);
    if (context.store.SetNickName(user.id, *name) != StoreStatus::Ok) return StoreFailure(user.id);
    protocol::PayloadBuilder payload;
    payload.Record({std::to_string(user.id), *name});
    return Reply(request, "1", payload.Text(), user.id);
}

// Result "6" stands for text that is no positive number as well as for a code nobody has, "3" for
// the player's own code and "5" for a player who has already entered one. The order matters:
// parse, take the allowance, enter the code, then return the allowance if needed.
Answer ProfileCommands::RecomFriend(const CommandContext& context, const AccountRecord& user,
                                    const Request& request) {
    const std::string* text = request.Get("RecomCode");
    // Typed by hand: surrounding blanks are forgiven, anything else that is not a number is no code.
    const std::optional<int> code = text ? ParseInt32(base::Trim(*text, " \t")) : std::nullopt;
    if (!code || *code <= 0) return Reply(request, "6", "", user.id);
    FriendCodeInput input;
    input.code = *code;
    // Two mails carry the rewards: friendMail has the amount for the code's owner, userMail the
    // amount for the player who typed it.
    input.friendMail.kind = "RecomReward";
    input.friendMail.value = context.economy.friendCodeRewardJewels;
    input.friendMail.sendTime = context.Seconds();
    input.userMail.kind = "RecomFriend";
    input.userMail.value = context.economy.friendCodeEnterJewels;
    input.userMail.sendTime = context.Seconds();
    // A reward for the owner is taken from the day's allowance first and given back unless paid.
    const std::string owner = std::to_string(*code);
    // Null when no limits are configured; then nothing is taken and nothing may be given back.
    WindowCounter* rewards = context.limits != nullptr ? &context.limits->friendCodeRewards : nullptr;
    // The key is made from the parsed number, so blanks typed around a code do not open a second
    // count for the same owner.
    if (rewards != nullptr && !TakeRate(context.store, *rewards, "friend_code_rewards", owner, context.now)) {
        return Answer{"error", "0", kFriendCodeBusyText, user.id};
    }
    const FriendCodeOutcome outcome = context.store.EnterFriendCode(user.id, input);
    // Covers store failures as well as refusals. Without it, players retyping a code they may not
    // use would eat up its owner's day.
    if (rewards != nullptr && outcome != FriendCodeOutcome::Accepted)
        GiveBackRate(context.store, *rewards, "friend_code_rewards", owner);
    switch (outcome) {
        case FriendCodeOutcome::Accepted:
            break;
        case FriendCodeOutcome::OwnCode:
            return Reply(request, "3", "", user.id);
        case FriendCodeOutcome::AlreadyEntered:
            return Reply(request, "5", "", user.id);
        case FriendCodeOutcome::NoSuchCode:
            return Reply(request, "6", "", user.id);
        default:
            return StoreFailure(user.id);
    }
    protocol::PayloadBuilder payload;
    payload.Record({std::to_string(user.id), std::to_string(*code)});
    return Reply(request, "1", payload.Text(), user.id);
}

Answer ProfileCommands::InputBirth(const CommandContext& context, const AccountRecord& user,
                                   const Request& request) {
    const std::string* yearText = request.Get("BirthYear");
    const std::string* monthText = request.Get("BirthMonth");
    // Plain ints rather than optionals: GCC's optimiser warns about optional<int> here.
    const int year = yearText ? ParseInt32(*yearText).value_or(0) : 0;
    // A missing or unreadable field becomes 0, which the range check below refuses for year and
    // month alike.
    const int month = monthText ? ParseInt32(*monthText).value_or(0) : 0;
    // Both ends are inclusive: 1900 and the current UTC year pass, as do months 1 and 12.
    if (year < 1900 || year > UtcYear(context.Seconds()) || month < 1 || month > 12) {
        return Reply(request, "0", "", user.id);
    }
    if (context.store.SetBirth(user.id, year, month) != StoreStatus::Ok) return StoreFailure(user.id);
    protocol::PayloadBuilder payload;
    payload.Record({std::to_string(user.id), std::to_string(year), std::to_string(month)});
    return Reply(request, "1", payload.Text(), user.id);
}

Answer ProfileCommands::ReportHack(const CommandContext& context, const AccountRecord& user,
                                   const Request& request) {
    // Kept for the operator: the report's own fields, cut short and made printable.
    std::string detail;
    for (const auto& [key, value] : request.fields) {
        // The command name says nothing new, and the login keys must not end up in a stored
        // report.
        if (key == "select" || key == "UserIDLoginKey" || key == "LoginKey") continue;
        detail += key + "=" + value + ";";
    }
    // The cut may fall inside a character: one of three bytes starting at offset 510 loses its
    // last byte. The loop below decodes piece by piece and puts "?" for what is not valid,
    // storable text.
    if (detail.size() > kMaxReportBytes) detail.resize(kMaxReportBytes);
    std::string printable;
    for (std::size_t pos = 0; pos < detail.size();) {
        const base::Utf8Char c = base::DecodeUtf8At(detail, pos);
        const std::string_view piece(detail.data() + pos, c.length);
        printable += c.valid && IsStorableText(piece) ? std::string(piece) : std::string("?");
        pos += c.length;
    }
    bool banned = false;
    // Worked out for every report, but only a proposal: the store gets it with the number of
    // reports that leads to a ban and tells through banned whether one applies.
    const long long banUntil = context.Seconds() + context.economy.hackBanSeconds;
    if (context.store.ReportHack(user.id, printable, context.Seconds(), context.economy.hackReportsToBan,
                                 banUntil, &banned) != StoreStatus::Ok) {
        return StoreFailure(user.id);
    }
    // A ban is answered under its own command name instead of the request's.
    if (banned) return Answer{"hackbantime", "1", "", user.id};
    return Reply(request, "1", "", user.id);
}

}  // namespace server
