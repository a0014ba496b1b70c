/*
 * Runs one operator command against the server's database and turns the outcome into printed text
 * and an exit code. The backup and contest commands branch off early, since their second word is
 * not an account id and they open the database themselves. The others share one path: the words
 * are parsed, USER is checked, the store is opened, and the command's branch makes its store
 * calls. Usage errors found before the store is opened leave the database untouched.
 */
#include "server/admin/Admin.h"

#include <cmath>
#include <iostream>
#include <optional>
#include <ostream>

#include "base/ArgParser.h"
#include "server/admin/ContestAdmin.h"
#include "server/admin/SqliteBackup.h"
#include "server/commands/GameService.h"
#include "server/commands/MailCommands.h"
#include "server/rules/TextRules.h"
#include "server/store/OpenStore.h"

namespace server {
namespace {

constexpr const char* kUsage =
    "usage: stylist-server admin --settings FILE COMMAND\n"
    "  ban USER REASON...          ban an account, with the reason it is shown\n"
    "  unban USER                  lift a ban and a hack-ban\n"
    "  hackban USER                hack-ban for the configured time\n"
    "  mail USER KIND VALUE [TEXT] send a mail (KIND e.g. Mail, ContestReward) worth VALUE jewels;\n"
    "                              KIND Item gives the item of index VALUE (one the game tables sell)\n"
    "  show USER                   print an account\n"
    "  backup FILE                 copy the SQLite database to FILE while servers run (PostgreSQL: pg_dump)\n"
    "  contest status              the open contest season, its end, its leaders and the last winner\n"
    "  contest close               close the open season now, mail its prizes and open the next\n";

// The words after a command's name.
struct Words {
    // Kept as typed; RunAdmin converts it to a positive 64-bit id before any store call.
    std::string user;
    std::string kind;
    // Used by mail alone, where it must fit a 32-bit integer and may not be negative.
    std::string value;
    std::vector<std::string> text;  // a ban's reason, a mail's text
};

// What each command takes after its name; nothing for a command there is not.
std::optional<base::ArgParser> CommandArgs(const std::string& command, Words& words) {
    // The parser holds pointers into words and fills them when Parse runs later, so words must
    // outlive the returned parser.
    base::ArgParser args(command);
    // Declared before the branches, so USER is the first word after the name for every command
    // handled here.
    args.Positional("USER", &words.user);
    if (command == "ban") {
        args.Rest("REASON", &words.text, 1);
    } else if (command == "mail") {
        // The declaration order is the order on the command line: USER, then KIND, VALUE and the
        // free text.
        args.Positional("KIND", &words.kind).Positional("VALUE", &words.value).Rest("TEXT", &words.text);
    } else if (command != "unban" && command != "hackban" && command != "show") {
        // RunAdmin reports this empty result as an unknown command. A new command that takes just
        // USER has to be added to the condition above, or it ends here.
        return std::nullopt;
    }
    return args;
}

// Joins with single spaces: {"rude", "name"} from 0 gives "rude name". A first at or past the end
// gives an empty string.
std::string JoinFrom(const std::vector<std::string>& args, std::size_t first) {
    std::string text;
    for (std::size_t i = first; i < args.size(); ++i) {
        if (i > first) text += ' ';
        text += args[i];
    }
    return text;
}

// The caller has already read the account; the lists are queried here. Each one is printed only
// when its query returns Ok, so a missing line means the query failed, while an empty list still
// prints a count of 0.
void PrintAccount(Store& store, const AccountRecord& a, long long now, std::ostream& out) {
    // A hack-ban counts as active only while its end lies after now; an expired one prints "no"
    // although its time is still in the record.
    out << "id " << a.id << "\nnickname " << a.nickName << "\nfriend code " << a.friendCode << "\njewels "
        << a.jewels << "\nbirth " << a.birthYear << "-" << a.birthMonth << "\ncontest entry lock until "
        << a.uploadLockEnd << "\nbanned " << (a.banned ? "yes (" + a.banReason + ")" : std::string("no"))
        << "\nhack-banned "
        << (a.hackBanUntil > now ? "until " + std::to_string(a.hackBanUntil) : std::string("no"))
        << "\ntampering reports " << a.hackReports << "\nfriend code entered "
        << (a.recommendedBy ? std::to_string(*a.recommendedBy) : std::string("none")) << "\n";
    std::vector<int> owned;
    if (store.GetOwnedItems(a.id, &owned) == StoreStatus::Ok) {
        out << "items bought " << owned.size() << ":";
        for (int item : owned) out << ' ' << item;
        out << "\n";
    }
    std::vector<CostumeRecord> costumes;
    if (store.ListCostumes(a.id, &costumes) == StoreStatus::Ok)
        out << "saved costumes " << costumes.size() << "\n";
    std::vector<MailRecord> mails;
    if (store.ListMails(a.id, &mails) == StoreStatus::Ok) {
        out << "uncollected mails " << mails.size() << "\n";
        for (const MailRecord& m : mails) {
            out << "  #" << m.id << " " << m.kind << " " << m.value << " from " << m.from << " at "
                << MailCommands::FormatSendTime(m.sendTime) << "\n";
        }
    }
}

// args still starts with the command's name, so a size of 2 means exactly one FILE. A bad word
// count returns 2; a database of another kind or a failed copy returns 1.
int RunBackup(const ServerSettings& settings, const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err) {
    if (args.size() != 2 || args[1].empty()) {
        err << "backup: one FILE to write the copy to\n" << kUsage;
        return 2;
    }
    constexpr std::string_view kSqlite = "sqlite:";
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    // "sqlite:game.db" passes, and cutting off the 7 prefix characters leaves "game.db" as the
    // path.
    if (settings.database.rfind(kSqlite, 0) != 0) {
        err << "backup copies SQLite databases; back a PostgreSQL database up with pg_dump "
               "(pg_dump --format=custom --file=FILE DATABASE)\n";
        return 1;
    }
    std::string error;
    if (!BackUpSqlite(settings.database.substr(kSqlite.size()), args[1], &error)) {
        err << "backup: " << error << "\n";
        return 1;
    }
    out << "backed up " << settings.database.substr(kSqlite.size()) << " to " << args[1] << "\n";
    return 0;
}

}  // namespace

// Binds the tool to the process's own streams; the other overload lets a caller collect the
// output.
int RunAdmin(const ServerSettings& settings, const std::vector<std::string>& args) {
    return RunAdmin(settings, args, std::cout, std::cerr);
}

int RunAdmin(const ServerSettings& settings, const std::vector<std::string>& args, std::ostream& out,
             std::ostream& err) {
    // Every command takes at least one word after its name, so a lone name is already a usage
    // error. The check also makes args[0] and args[1] valid to read below.
    if (args.size() < 2) {
        err << kUsage;
        return 2;
    }
    const std::string& command = args[0];
    if (command == "backup") return RunBackup(settings, args, out, err);
    if (command == "contest") {
        if (args.size() != 2) {
            err << "contest: one action, status or close\n" << kUsage;
            return 2;
        }
        // Rounded down to whole seconds, the form in which the contest code takes its time.
        return RunContestAdmin(settings, args[1],
                               static_cast<long long>(std::floor(GameService::SystemNow())), out, err);
    }
    Words words;
    const std::optional<base::ArgParser> commandArgs = CommandArgs(command, words);
    std::string error;
    if (!commandArgs) {
        err << "unknown command '" << command << "'\n" << kUsage;
        return 2;
    }
    // The command's name is left out, since the parser declares just the words that follow it.
    // Parse fills words, so nothing may read them before this succeeds.
    if (!commandArgs->Parse({args.begin() + 1, args.end()}, &error)) {
        err << command << ": " << error << "\n" << kUsage;
        return 2;
    }
    // Ids start at 1 here: "0", negative numbers and text that does not parse are all refused as
    // usage errors.
    const std::optional<long long> userId = ParseInt64(words.user);
    if (!userId || *userId <= 0) {
        err << "USER must be an account id, not \"" << words.user << "\"\n" << kUsage;
        return 2;
    }
    std::unique_ptr<Store> store = OpenStore(settings.database, &error);
    if (store == nullptr) {
        err << error << "\n";
        return 1;
    }
    // Read once, so a ban's end, a mail's send time and the active-ban test in show all rest on
    // the same moment.
    const long long now = static_cast<long long>(std::floor(GameService::SystemNow()));
    // Maps a store status to output and exit code: Ok prints the done text and gives 0, NotFound
    // names the account, and any other status is reported as a database failure; both of these
    // give 1. The done text is built by the caller even when it ends up unused.
    auto report = [&](StoreStatus status, const std::string& done) {
        if (status == StoreStatus::Ok) {
            out << done << "\n";
            return 0;
        }
        err << (status == StoreStatus::NotFound ? "no account " + std::to_string(*userId)
                                                : "the database failed")
            << "\n";
        return 1;
    };

    if (command == "ban") {
        const std::string reason = JoinFrom(words.text, 0);
        // Checked after joining, so the text tested is exactly the text that is stored and shown.
        if (!IsStorableText(reason)) {
            err << "the reason may not hold control characters, '&' or '`'\n";
            return 2;
        }
        return report(store->SetBan(*userId, reason), "banned " + std::to_string(*userId) + ": " + reason);
    }
    if (command == "unban") {
        return report(store->ClearBans(*userId), "unbanned " + std::to_string(*userId));
    }
    if (command == "hackban") {
        // Stores an end time, not a duration: with now at 1000 and 3600 configured seconds the ban
        // runs until 4600. Repeating the command counts again from the new now and does not add to
        // the old end.
        const long long until = now + settings.economy.hackBanSeconds;
        return report(store->SetHackBan(*userId, until),
                      "hack-banned " + std::to_string(*userId) + " until " + std::to_string(until));
    }
    if (command == "mail") {
        MailInput mail;
        mail.kind = words.kind;
        const std::optional<int> value = ParseInt32(words.value);
        const std::string text = JoinFrom(words.text, 0);
        // Zero is accepted, so a mail can carry a message without jewels. The test comes before
        // the Item branch, so an item index is held to the same range.
        if (!value || *value < 0) {
            err << "VALUE must be a whole number of jewels, 0 or more\n";
            return 2;
        }
        // KIND can be empty when the shell passes a quoted empty word, so that is tested
        // separately. TEXT may be left out.
        if (mail.kind.empty() || !IsStorableText(mail.kind) || !IsStorableText(text)) {
            err << "KIND and TEXT may not hold control characters, '&' or '`'\n";
            return 2;
        }
        if (mail.kind == kItemMailKind) {
            // Claiming grants the item as it stands, so only an item the game knows may be sent.
            std::shared_ptr<const GameRules> rules = LoadAdminRules(settings, &error);
            // The game tables are loaded for Item mails alone; other kinds can be sent even when
            // the tables can't be read.
            if (rules == nullptr) {
                err << error << "\n";
                return 1;
            }
            if (rules->FindItem(*value) == nullptr) {
                err << "no item " << *value << " in the game tables (" << settings.gameTables
                    << "): an Item mail's VALUE is an item index\n";
                return 2;
            }
        }
        AccountRecord account;
        // Read before sending because the mail carries the receiver's nickname; it also reports an
        // unknown id before anything is written.
        const StoreStatus found = store->GetAccount(*userId, &account);
        // The empty text is never printed, as found is not Ok on this path.
        if (found != StoreStatus::Ok) return report(found, "");
        // The sender line is what most mail kinds show, so the text goes there too.
        mail.from = text.empty() ? "Stylist" : text;
        mail.to = account.nickName;
        mail.message = text;
        mail.value = *value;
        mail.sendTime = now;
        long long mailId = 0;
        // Sent in a statement of its own so that mailId is filled before the message below reads
        // it. Inside the report call, the order in which the arguments are evaluated would not
        // guarantee that.
        const StoreStatus sent = store->SendMail(*userId, mail, &mailId);
        return report(sent, "sent mail #" + std::to_string(mailId) + " (" + mail.kind + ", " +
                                std::to_string(*value) + ") to " + std::to_string(*userId));
    }
    // "show", the one command left.
    AccountRecord account;
    // Reached by elimination: CommandArgs lets five names through and four have returned above. A
    // new name accepted there without its own branch would end up printing the account.
    const StoreStatus found = store->GetAccount(*userId, &account);
    if (found != StoreStatus::Ok) return report(found, "");
    PrintAccount(*store, account, now, out);
    return 0;
}

std::string AdminUsage() {
    return kUsage;
}

}  // namespace server
