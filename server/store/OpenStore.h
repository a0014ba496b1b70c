#pragma once
// Opens the store the settings' "database" value names: "sqlite:PATH", or a
// PostgreSQL URI "postgresql://USER@HOST/DATABASE?..." (libpq's form; the
// password, if any, best comes from ~/.pgpass or PGPASSWORD rather than the URI).

#include <memory>
#include <string>

#include "server/store/Store.h"

namespace server {

// Creates an SQLite file's folder when missing. nullptr with *error on failure.
std::unique_ptr<Store> OpenStore(const std::string& database, std::string* error);

// The setting as it may be shown: a password in it is replaced by "***".
std::string RedactedDatabase(const std::string& database);

}  // namespace server
