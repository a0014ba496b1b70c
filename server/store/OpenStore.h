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

// A PostgreSQL address whose connections give up any statement after
// `milliseconds` (kept across reconnections), for readers that must not wait
// on a lock for long; as it is when it sets options of its own or is not
// PostgreSQL's.
std::string WithStatementTimeout(const std::string& database, int milliseconds);

// The setting as it may be shown: a password in it is replaced by "***".
std::string RedactedDatabase(const std::string& database);
// A message about the database with every password of the setting in it replaced by "***".
std::string RedactedText(std::string text, const std::string& database);

}  // namespace server
