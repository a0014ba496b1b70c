/*
 * Chooses the database behind the store from the form of the setting, opens a connection and hands
 * it to SqlStore, which both kinds share. The PostgreSQL path and the refusal of an unknown form
 * pass the setting through the redaction functions before it enters an error message. Both
 * redaction functions rely on one search for password positions, so a new way of writing a
 * password has to be added there to be hidden in either.
 */
#include "server/store/OpenStore.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "server/store/postgres/PgConnection.h"
#include "server/store/sql/SqlStore.h"
#include "server/store/sqlite/SqliteConnection.h"

namespace server {

namespace {

bool IsPostgres(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

// Where the address holds a password, as (offset, length): after "user:" up to
// the last '@' (a password typed with a '/', '?' or '@' unencoded still ends
// there), and each password= value.
std::vector<std::pair<std::size_t, std::size_t>> PasswordSpans(const std::string& database) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    const std::size_t scheme = database.find("://");
    if (scheme != std::string::npos) {
        const std::size_t start = scheme + 3;
        const std::size_t at = database.rfind('@');
        const std::size_t colon = database.find(':', start);
        if (at != std::string::npos && at >= start && colon != std::string::npos && colon < at)
            spans.emplace_back(colon + 1, at - colon - 1);
    }
    for (std::size_t key = database.find("password="); key != std::string::npos;
         key = database.find("password=", key + 1)) {
        // 9 is the length of "password=". The value runs to the next '&' or space, or to the end
        // of the setting, and may be empty. A key such as "sslpassword=" contains the same text,
        // so its value is covered too.
        const std::size_t value = key + 9;
        const std::size_t end = std::min(database.find_first_of("& ", value), database.size());
        spans.emplace_back(value, end - value);
    }
    return spans;
}

std::unique_ptr<Store> OpenPostgres(const std::string& database, std::string* error) {
    std::string why;
    auto connection = PgConnection::Open(database, &why);
    // The store is opened only on a live connection, so when connecting fails, the message in why
    // is still the connection's.
    std::unique_ptr<Store> store =
        connection != nullptr ? SqlStore::Open(std::move(connection), &why) : nullptr;
    // libpq's message may quote what it could not read of the address.
    if (store == nullptr && error != nullptr)
        *error = RedactedDatabase(database) + ": " + RedactedText(why, database);
    return store;
}

}  // namespace

std::string RedactedDatabase(const std::string& database) {
    // One flag per character lets overlapping spans merge, as when a password= value lies before
    // the last '@'. Each hidden run is then shown as a single "***", which does not give away its
    // length: "ann:pw@host" in an address becomes "ann:***@host".
    std::vector<bool> secret(database.size(), false);
    for (const auto& [at, length] : PasswordSpans(database))
        std::fill_n(secret.begin() + static_cast<std::ptrdiff_t>(at), length, true);
    std::string shown;
    for (std::size_t i = 0; i < database.size(); ++i) {
        if (!secret[i]) {
            shown += database[i];
        } else if (i == 0 || !secret[i - 1]) {
            shown += "***";
        }
    }
    return shown;
}

std::string RedactedText(std::string text, const std::string& database) {
    auto replaceAll = [&text](const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text, so a replacement is not itself searched
        // again.
        for (std::size_t pos = text.find(from); pos != std::string::npos;
             pos = text.find(from, pos + to.size()))
            text.replace(pos, from.size(), to);
    };
    for (const auto& [at, length] : PasswordSpans(database)) {
        // An empty search text matches at every position, so replaceAll would keep inserting and
        // never end.
        if (length == 0) continue;
        const std::string password = database.substr(at, length);
        replaceAll(password, "***");
        // libpq quotes the token it could not read, which may be a piece of a password
        // typed with a character the address would need encoded.
        for (std::size_t first = 0; first < password.size();) {
            const std::size_t last = std::min(password.find_first_of("/?#@:", first), password.size());
            if (last > first) replaceAll('"' + password.substr(first, last - first) + '"', "\"***\"");
            first = last + 1;
        }
    }
    return text;
}

// With 5000, an address ending in "/game" gets "?options=-c%20statement_timeout%3D5000", and one
// that already has a '?' gets the same after '&'. The space and the '=' inside the value are
// percent-encoded because they stand in a URI.
std::string WithStatementTimeout(const std::string& database, int milliseconds) {
    if (!IsPostgres(database) || database.find("options=") != std::string::npos) return database;
    // libpq decodes the value: "-c statement_timeout=N", sent at every connection start.
    return database + (database.find('?') == std::string::npos ? "?" : "&") +
           "options=-c%20statement_timeout%3D" + std::to_string(milliseconds);
}

std::unique_ptr<Store> OpenStore(const std::string& database, std::string* error) {
    if (IsPostgres(database)) return OpenPostgres(database, error);
    constexpr std::string_view kSqlite = "sqlite:";
    // "sqlite:" alone is refused too, since it names no file.
    if (database.rfind(kSqlite, 0) != 0 || database.size() == kSqlite.size()) {
        if (error != nullptr)
            *error = "database \"" + RedactedDatabase(database) +
                     "\" is neither sqlite:PATH nor a postgresql:// address";
        return nullptr;
    }
    const std::filesystem::path path(database.substr(kSqlite.size()));
    // A bare file name such as "game.db" has no parent path, so there is no folder to make.
    if (path.has_parent_path()) {
        std::error_code code;
        // This overload reports through code instead of throwing, and a folder that already exists
        // is no error.
        std::filesystem::create_directories(path.parent_path(), code);
        if (code) {
            if (error != nullptr)
                *error = "cannot create folder " + path.parent_path().string() + ": " + code.message();
            return nullptr;
        }
    }
    auto connection = SqliteConnection::Open(path.string(), error);
    if (connection == nullptr) return nullptr;
    std::string why;
    // This message goes to a local string first so that the path can be put in front of it, while
    // the connection above writes straight to the caller's error.
    auto store = SqlStore::Open(std::move(connection), &why);
    if (store == nullptr && error != nullptr) *error = path.string() + ": " + why;
    return store;
}

}  // namespace server
