#include "server/store/OpenStore.h"

#include <filesystem>
#include <system_error>

#include "server/store/postgres/PgConnection.h"
#include "server/store/sql/SqlStore.h"
#include "server/store/sqlite/SqliteConnection.h"

namespace server {

namespace {

bool IsPostgres(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Store> OpenPostgres(const std::string& database, std::string* error) {
    std::string why;
    auto connection = PgConnection::Open(database, &why);
    std::unique_ptr<Store> store =
        connection != nullptr ? SqlStore::Open(std::move(connection), &why) : nullptr;
    if (store == nullptr && error != nullptr) *error = RedactedDatabase(database) + ": " + why;
    return store;
}

}  // namespace

std::string RedactedDatabase(const std::string& database) {
    std::string shown = database;
    // postgresql://user:secret@host/...
    const std::size_t scheme = shown.find("://");
    if (scheme != std::string::npos) {
        const std::size_t start = scheme + 3;
        const std::size_t end = shown.find_first_of("/?", start);
        const std::size_t at = shown.rfind('@', end == std::string::npos ? std::string::npos : end);
        if (at != std::string::npos && at >= start) {
            const std::size_t colon = shown.find(':', start);
            if (colon != std::string::npos && colon < at) shown.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // ...?password=secret&...
    for (std::size_t key = shown.find("password="); key != std::string::npos;
         key = shown.find("password=", key + 1)) {
        const std::size_t value = key + 9;
        const std::size_t end = shown.find_first_of("& ", value);
        shown.replace(value, (end == std::string::npos ? shown.size() : end) - value, "***");
    }
    return shown;
}

std::unique_ptr<Store> OpenStore(const std::string& database, std::string* error) {
    if (IsPostgres(database)) return OpenPostgres(database, error);
    constexpr std::string_view kSqlite = "sqlite:";
    if (database.rfind(kSqlite, 0) != 0 || database.size() == kSqlite.size()) {
        if (error != nullptr)
            *error = "database \"" + RedactedDatabase(database) +
                     "\" is neither sqlite:PATH nor a postgresql:// address";
        return nullptr;
    }
    const std::filesystem::path path(database.substr(kSqlite.size()));
    if (path.has_parent_path()) {
        std::error_code code;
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
    auto store = SqlStore::Open(std::move(connection), &why);
    if (store == nullptr && error != nullptr) *error = path.string() + ": " + why;
    return store;
}

}  // namespace server
