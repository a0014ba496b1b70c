/*
 * Loads the server's settings from a JSON file and refuses the file at the first problem, with a
 * message that names the key. LoadServerSettings builds tables that tie each key to a field and
 * its allowed range, and Reader walks the JSON object against them, going one level down for
 * "economy". Checks that concern a value's form, such as the listen address or key length, run
 * after the tables are filled. A key left out keeps the default of its field, apart from
 * "cipher_key", which is required.
 */
#include "server/core/ServerSettings.h"

#include <simdjson.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>
#include <variant>
#include <vector>

#include "server/core/ClientAddress.h"

namespace server {
namespace {

// A settings member the file may set, with the range its value must lie in.
struct IntKey {
    const char* name;
    // Points straight at the settings field, so the table must not outlive the settings object.
    // The variant lets one table serve three integer types.
    std::variant<int*, long long*, std::size_t*> target;
    // Both bounds are inclusive and must fit the target's type, because the value is cast to it
    // after the range check with no further test.
    long long min;
    long long max;
};
struct TextKey {
    const char* name;
    std::string* target;
};
struct BoolKey {
    const char* name;
    bool* target;
};
// A list of IP addresses, kept in their normal form.
struct AddressListKey {
    const char* name;
    std::vector<std::string>* target;
};

constexpr long long kMaxInt = std::numeric_limits<int>::max();
// Counts 366 days, so a lock of a full leap year is still within range: 31,622,400 seconds.
constexpr long long kYear = 366LL * 24 * 3600;

std::string DefaultDatabase() {
    // The user's data folder, as the XDG convention has it.
    std::filesystem::path base(".");
    // Only an absolute path counts; a relative or empty value falls through to HOME. With
    // "/srv/data" the result is "sqlite:/srv/data/stylist/server.sqlite".
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    }
    // With neither variable usable, base is still ".", so the file lies below the working
    // directory.
    return "sqlite:" + (base / "stylist" / "server.sqlite").string();
}

// The client reads the version as a number and drops the whole sign-in answer
// when it is not one, so a typo here would keep every player at the title. It
// reads it in single precision and asks to update above 8.1, so "8.1" itself
// already counts as newer than the current client.
bool IsDecimalVersion(std::string_view text) {
    // Splits at the first dot. "1.2.3" leaves "2.3" as the fraction, where the second dot is not a
    // digit, so it is refused.
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? "" : text.substr(dot + 1);
    // At least one and at most nine digits per part, with no sign, blank or exponent.
    auto digits = [](std::string_view part) {
        return !part.empty() && part.size() <= 9 &&
               part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // A number without a dot passes, but "1." and ".5" do not, since a part next to a dot may not
    // be empty.
    return digits(whole) && (dot == std::string_view::npos || digits(fraction));
}

// Carries the file name and the error target through the nested reads, so each message starts with
// the file it concerns.
class Reader {
  public:
    Reader(std::string file, std::string* error) : m_File(std::move(file)), m_Error(error) {}

    // Returns false so that a check can report and leave in one statement. A null error target
    // drops the text but not the failure.
    bool Fail(const std::string& text) {
        if (m_Error != nullptr) *m_Error = m_File + ": " + text;
        return false;
    }

    // Reads every member of `object` into the keys given; any other member is an error.
    bool ReadObject(simdjson::dom::object object, const std::string& where, const std::vector<IntKey>& ints,
                    const std::vector<TextKey>& texts, EconomySettings* economy,
                    const std::vector<AddressListKey>& lists = {}, const std::vector<BoolKey>& bools = {}) {
        // The JSON parser hands over repeated members as they stand, so they are tracked here;
        // otherwise the later value would silently win.
        std::vector<std::string_view> seen;
        for (auto field : object) {
            const std::string_view key = field.key;
            // The prefix makes nested keys readable in messages, as in "economy.max_jewels"; the
            // lookup itself uses the bare key.
            const std::string name = where + std::string(key);
            for (std::string_view other : seen) {
                if (other == key) return Fail("key \"" + name + "\" appears twice");
            }
            seen.push_back(key);
            // The nested call passes a null economy, so an "economy" member inside "economy" is an
            // unknown key and the recursion stops at one level.
            if (economy != nullptr && key == "economy") {
                simdjson::dom::object inner;
                if (field.value.get_object().get(inner) != simdjson::SUCCESS) {
                    return Fail("key \"economy\" must be an object");
                }
                if (!ReadEconomy(inner, economy)) return false;
                continue;
            }
            bool known = false;
            for (const IntKey& entry : ints) {
                if (key != entry.name) continue;
                known = true;
                int64_t value = 0;
                // A fraction, a number in quotes or a value beyond 64 bits fails here, before the
                // range is looked at.
                if (field.value.get_int64().get(value) != simdjson::SUCCESS) {
                    return Fail("key \"" + name + "\" must be a whole number");
                }
                // "io_threads" set to 300 is refused with "must lie between 0 and 256"; the value
                // is not clamped.
                if (value < entry.min || value > entry.max) {
                    return Fail("key \"" + name + "\" must lie between " + std::to_string(entry.min) +
                                " and " + std::to_string(entry.max));
                }
                // The visitor is compiled once for each pointer type and casts to whatever that
                // pointer refers to. The range check above is what keeps the cast from losing
                // digits.
                std::visit(
                    [value](auto* target) {
                        *target = static_cast<std::remove_reference_t<decltype(*target)>>(value);
                    },
                    entry.target);
            }
            for (const TextKey& entry : texts) {
                if (key != entry.name) continue;
                known = true;
                std::string_view value;
                if (field.value.get_string().get(value) != simdjson::SUCCESS) {
                    return Fail("key \"" + name + "\" must be a text");
                }
                // The view points into the parser's memory, so the text is copied into the
                // settings.
                entry.target->assign(value);
            }
            for (const AddressListKey& entry : lists) {
                if (key != entry.name) continue;
                known = true;
                if (!ReadAddressList(field.value, name, entry.target)) return false;
            }
            for (const BoolKey& entry : bools) {
                if (key != entry.name) continue;
                known = true;
                if (field.value.get_bool().get(*entry.target) != simdjson::SUCCESS)
                    return Fail("key \"" + name + "\" must be true or false");
            }
            // No table claimed the key, so a misspelt setting stops the load instead of being
            // ignored.
            if (!known) return Fail("unknown key \"" + name + "\"");
        }
        return true;
    }

    // Uses the same walk as the top level, so duplicates, unknown keys and ranges are handled
    // alike in both places.
    bool ReadEconomy(simdjson::dom::object object, EconomySettings* e) {
        // One line per economy value; a new value needs a line here.
        const std::vector<IntKey> ints = {
            {"starting_jewels", &e->startingJewels, 0, kMaxInt},
            {"video_reward_jewels", &e->videoRewardJewels, 0, kMaxInt},
            {"video_rewards_per_day", &e->videoRewardsPerDay, 0, 10000},
            {"contest_entry_lock_seconds", &e->contestEntryLockSeconds, 0, kYear},
            {"vote_lock_seconds", &e->voteLockSeconds, 0, kYear},
            {"friend_code_reward_jewels", &e->friendCodeRewardJewels, 0, kMaxInt},
            {"friend_code_enter_jewels", &e->friendCodeEnterJewels, 0, kMaxInt},
            {"welcome_mail_jewels", &e->welcomeMailJewels, 0, kMaxInt},
            {"hack_reports_to_ban", &e->hackReportsToBan, 1, 1000000},
            {"hack_ban_seconds", &e->hackBanSeconds, 0, 100 * kYear},
            {"video_reward_interval_seconds", &e->videoRewardIntervalSeconds, 0, 24 * 3600},
            {"contest_prize_item", &e->contestPrizeItem, -1, kMaxInt},
            {"contest_season_days", &e->contestSeasonDays, 1, 366},
            {"contest_second_prize_jewels", &e->contestSecondPrizeJewels, 0, kMaxInt},
            {"contest_third_prize_jewels", &e->contestThirdPrizeJewels, 0, kMaxInt},
            {"vote_video_rounds_per_day", &e->voteVideoRoundsPerDay, 0, 10000},
            {"vote_video_round_interval_seconds", &e->voteVideoRoundIntervalSeconds, 0, 24 * 3600},
            {"max_jewels", &e->maxJewels, 0, std::numeric_limits<long long>::max()},
            {"town_max_players", &e->townMaxPlayers, 0, 1000},
        };
        const std::vector<TextKey> texts = {{"client_version", &e->clientVersion}};
        return ReadObject(object, "economy.", ints, texts, nullptr);
    }

    bool ReadAddressList(simdjson::dom::element value, const std::string& name,
                         std::vector<std::string>* out) {
        simdjson::dom::array array;
        if (value.get_array().get(array) != simdjson::SUCCESS)
            return Fail("key \"" + name + "\" must be a list of IP addresses");
        // The file's list replaces what the target held. An empty list is accepted and leaves no
        // entries.
        out->clear();
        for (simdjson::dom::element item : array) {
            std::string_view text;
            std::optional<std::string> address;
            // ClientAddressResolver compares trusted addresses as exact text, so each entry is
            // stored normalized. A member that is not a text leaves the address empty and fails
            // like a malformed one.
            if (item.get_string().get(text) == simdjson::SUCCESS) address = NormalizeAddress(text);
            if (!address) return Fail("key \"" + name + "\" must be a list of IP addresses");
            out->push_back(*address);
        }
        return true;
    }

  private:
    std::string m_File;
    std::string* m_Error;
};

bool ValidListen(const std::string& listen) {
    // The last colon separates the port, so a host may itself contain colons, as IPv6 text does.
    // An empty host or an empty port is refused; the host's text is not examined further.
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == listen.size()) return false;
    const std::string port = listen.substr(colon + 1);
    // Five digits at most keeps the number small enough for stol, which would throw on overflow.
    if (port.size() > 5) return false;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
    }
    // The length test alone would let 65536 to 99999 through.
    return std::stol(port) <= 65535;
}

}  // namespace

// Returns complete settings or nothing: the first failed check ends the load, and its message goes
// to *error if that is given.
std::optional<ServerSettings> LoadServerSettings(const std::string& path, std::string* error) {
    Reader reader(path, error);
    simdjson::padded_string text;
    if (simdjson::padded_string::load(path).get(text) != simdjson::SUCCESS) {
        reader.Fail("cannot be read");
        return std::nullopt;
    }
    // root and object refer to memory owned by this parser, so it has to live until the last loop
    // over the members is done.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (auto code = parser.parse(text).get(root); code != simdjson::SUCCESS) {
        reader.Fail(std::string("is not valid JSON (") + simdjson::error_message(code) + ")");
        return std::nullopt;
    }
    simdjson::dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS) {
        reader.Fail("must hold one JSON object");
        return std::nullopt;
    }

    // Fields are written as the keys are read, so a failed load can leave this object half filled.
    // It is local and dropped in that case.
    ServerSettings s;
    bool hasKey = false;
    // Held apart from the settings until its length has been checked.
    std::string key;
    const std::vector<IntKey> ints = {
        {"max_body_bytes", &s.maxBodyBytes, 256, 16 * 1024 * 1024},
        {"io_threads", &s.ioThreads, 0, 256},
        {"max_connections", &s.maxConnections, 0, 10000000},
        {"max_connections_per_address", &s.maxConnectionsPerAddress, 0, 10000000},
        {"header_timeout_seconds", &s.headerTimeoutSeconds, 1, 3600},
        {"new_accounts_per_address_per_hour", &s.rates.newAccountsPerAddressPerHour, 1, 10000000},
        {"friend_code_rewards_per_day", &s.rates.friendCodeRewardsPerDay, 1, 10000000},
        {"key_failures_before_delay", &s.rates.keyFailuresBeforeDelay, 1, 1000},
        {"key_failure_delay_seconds", &s.rates.keyFailureDelaySeconds, 1, 60},
    };
    const std::vector<TextKey> texts = {
        {"listen", &s.listen},
        {"path", &s.path},
        {"cipher_key", &key},
        {"database", &s.database},
        {"game_tables", &s.gameTables},
        {"bad_words", &s.badWords},
        {"metrics_listen", &s.metricsListen},
    };
    const std::vector<BoolKey> bools = {{"reuse_port", &s.reusePort}};
    const std::vector<AddressListKey> lists = {{"trusted_proxies", &s.trustedProxies}};
    // This must come before the checks below, which test the resulting values whether they came
    // from the file or from the defaults.
    if (!reader.ReadObject(object, "", ints, texts, &s.economy, lists, bools)) return std::nullopt;
    // Looks for the member itself, so a missing key and an empty one get different messages: "is
    // required" for the first, a length of 0 for the second.
    for (auto field : object) {
        if (field.key == "cipher_key") hasKey = true;
    }

    // The key's value never goes into a message, only its length.
    if (!hasKey) {
        reader.Fail("key \"cipher_key\" is required");
        return std::nullopt;
    }
    // The length counts bytes of UTF-8, not characters, so an accented letter takes two or more.
    if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
        reader.Fail("key \"cipher_key\" must be 16, 24 or 32 bytes long (it is " +
                    std::to_string(key.size()) + ")");
        return std::nullopt;
    }
    s.cipherKey = std::move(key);
    if (!ValidListen(s.listen)) {
        reader.Fail("key \"listen\" must be HOST:PORT with a port from 0 to 65535");
        return std::nullopt;
    }
    // Unlike "listen", this one may be empty; any other value has to pass the same form check.
    if (!s.metricsListen.empty() && !ValidListen(s.metricsListen)) {
        reader.Fail("key \"metrics_listen\" must be HOST:PORT with a port from 0 to 65535, or empty");
        return std::nullopt;
    }
    // A query mark, fragment mark or blank anywhere in the path is refused too, though the message
    // speaks only of the leading slash. A lone "/" passes.
    if (s.path.empty() || s.path[0] != '/' || s.path.find_first_of("?# ") != std::string::npos) {
        reader.Fail("key \"path\" must be a path starting with '/'");
        return std::nullopt;
    }
    if (!IsDecimalVersion(s.economy.clientVersion)) {
        reader.Fail("key \"economy.client_version\" must be a decimal number such as \"1.0\"");
        return std::nullopt;
    }
    // The default is filled in before the next check and always names a file, so only a configured
    // value can fail there.
    if (s.database.empty()) s.database = DefaultDatabase();
    // rfind with position 0 tests for the prefix, and 7 is the length of "sqlite:", so this
    // catches the bare prefix. Text with another beginning is passed on unexamined.
    if (s.database.rfind("sqlite:", 0) == 0 && s.database.size() == 7) {
        reader.Fail("key \"database\" names no file after \"sqlite:\"");
        return std::nullopt;
    }
    return s;
}

}  // namespace server
