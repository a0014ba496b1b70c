#include "server/store/OpenStore.h"

#include <filesystem>
#include <system_error>

#include "server/store/sqlite/SqliteStore.h"

namespace server {

std::unique_ptr<Store> OpenStore(const std::string& database, std::string* error) {
    constexpr std::string_view kSqlite = "sqlite:";
    if (database.rfind(kSqlite, 0) != 0 || database.size() == kSqlite.size()) {
        if (error != nullptr) *error = "database \"" + database + "\" is not of the form sqlite:PATH";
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
    return SqliteStore::Open(path.string(), error);
}

}  // namespace server
