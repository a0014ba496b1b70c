/*
 * Takes a player's town report and answers with the players nearby. The whole report is parsed and
 * checked first, then turned into a TownEntry, which goes either to the in-process presence or to
 * the store, depending on whether the store shares the town. Both paths yield the same kind of
 * view, and one function turns it into the payload.
 */
#include "server/commands/TownCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "protocol/Answer.h"
#include "protocol/TownArea.h"
#include "server/presence/TownPresence.h"
#include "server/rules/TextRules.h"

namespace server {
namespace {

// The whole text must be one number: "1.5" passes, while "1.5x" and an empty text fail. from_chars
// also reads "nan" and "inf", hence the isfinite check.
std::optional<float> ParseFiniteFloat(const std::string* text) {
    if (text == nullptr || text->empty()) return std::nullopt;
    float value = 0.0f;
    const char* end = text->data() + text->size();
    const auto [stop, ec] = std::from_chars(text->data(), end, value);
    if (ec != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

template <class T>
std::string Fixed(T value) {
    // Fixed notation writes large values out in full, and the largest double has 309 digits before
    // the point, so a short buffer would not do.
    char text[400];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(text, end);
}

}  // namespace

std::string TownCommands::FixedText(double value) {
    return Fixed(value);
}
// Kept apart from the double overload because the shortest text depends on the type: 0.1f gives
// "0.1", but widened to double it would give "0.10000000149011612".
std::string TownCommands::FixedText(float value) {
    return Fixed(value);
}

Answer TownCommands::ReportMyPos(const CommandContext& context, const AccountRecord& user,
                                 const Request& request) {
    return ReportMyPos(context, user, request,
                       context.store.SharesTown() ? nullptr : &TownPresence::Shared());
}

// A null presence means the report goes through the store.
Answer TownCommands::ReportMyPos(const CommandContext& context, const AccountRecord& user,
                                 const Request& request, TownPresence* presence) {
    const std::optional<float> x = ParseFiniteFloat(request.Get("PosX"));
    const std::optional<float> y = ParseFiniteFloat(request.Get("PosY"));
    const std::string* stageText = request.Get("StageType");
    const std::optional<int> stage = stageText != nullptr ? ParseInt32(*stageText) : std::nullopt;
    const std::string* costumeText = request.Get("CostumeIndex");
    const std::optional<std::vector<int>> slots =
        costumeText != nullptr ? ParseCostume(*costumeText) : std::nullopt;
    const std::string* chatText = request.Get("LastChatMessage");
    const std::string chat = chatText != nullptr ? *chatText : std::string();
    // The chat line travels back inside every other player's answer.
    const bool chatOk = chat.size() <= kMaxChatBytes && IsStorableText(chat);
    // A missing chat line counts as empty and passes; the other fields are required, and one bad
    // field refuses the report before anything is recorded.
    if (!x || !y || !stage || !slots || !chatOk) return Reply(request, "0", "", user.id);
    for (int value : *slots) {
        // -1 is let through without a rule; any other number must be a known item.
        if (value != -1 && context.rules.FindItem(value) == nullptr) return Reply(request, "0", "", user.id);
    }

    TownEntry entry;
    entry.userId = user.id;
    // The account's own code and name: the client's "id" is not taken on trust.
    entry.code = user.friendCode;
    // A name that is not storable is sent as empty instead of failing the report.
    entry.nickName = IsStorableText(user.nickName) ? user.nickName : std::string();
    // A position outside the area is moved to its edge, not refused.
    entry.x = protocol::town::ClampX(*x);
    entry.y = protocol::town::ClampY(*y);
    entry.costume = JoinInts(*slots);
    entry.chat = chat;
    entry.stage = *stage;

    // The reporter's own record first, then the nearest others: a full town
    // answers with as many records as a quiet one.
    const std::size_t limit = static_cast<std::size_t>(std::max(0, context.economy.townMaxPlayers));
    TownView view;
    if (presence != nullptr) {
        view = presence->Report(std::move(entry), context.now, limit);
    } else if (context.store.ReportTown(entry, context.now, limit, &view) != StoreStatus::Ok) {
        return StoreFailure(user.id);
    }
    return Reply(request, "1", AnswerPayload(view, context.now), user.id);
}

std::string TownCommands::AnswerPayload(const TownView& view, double now) {
    // Formatted once, so every record of an answer carries the same time.
    const std::string clock = FixedText(now);
    protocol::PayloadBuilder payload;
    auto add = [&](const TownEntry& each) {
        payload.Record({std::to_string(each.code), each.nickName, FixedText(each.x), FixedText(each.y),
                        each.costume, each.chat, std::to_string(each.stage), clock});
    };
    add(view.self);
    for (const TownEntry& each : view.nearest) add(each);
    return payload.Text();
}

}  // namespace server
