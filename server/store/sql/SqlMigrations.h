#pragma once
// The schema as one ordered list of migrations for both engines;
// schema_version holds how many have run. A migration is never edited once
// shipped: changes are new entries.

#include <string>

#include "server/store/sql/SqlConnection.h"

namespace server {

// Brings the schema up to date in one transaction; false (with *error) on failure
// or when the database comes from a newer server. A smaller targetVersion stops
// early (a test builds the database an older server left).
bool MigrateSchema(SqlConnection& connection, std::string* error, int targetVersion = -1);

int SchemaVersion();

// A migration's text for one engine, its dialect tokens replaced; false (with
// *error) on a token it does not know.
bool ExpandDialect(const std::string& sql, SqlDialect dialect, std::string* out, std::string* error);

}  // namespace server
