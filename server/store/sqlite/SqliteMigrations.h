#pragma once
// The schema as an ordered list of migrations; schema_version holds how many
// have run. A migration is never edited once shipped: changes are new entries.

#include <string>

namespace server {

class SqliteDatabase;

// Brings the schema up to date in one transaction; false (with *error) on failure
// or when the file comes from a newer server. A smaller targetVersion stops early
// (a test builds the file an older server left).
bool MigrateSqlite(SqliteDatabase& database, std::string* error, int targetVersion = -1);

int SqliteSchemaVersion();

}  // namespace server
