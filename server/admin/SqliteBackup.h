#pragma once
// A consistent copy of a live SQLite database, taken with SQLite's online
// backup while servers go on writing to it: the copy is one snapshot, written
// beside the target and renamed into place once whole.

#include <string>

namespace server {

// Copies the database file `source` to `target`, which must not exist yet.
// False with *error set on failure; nothing is left at `target` then.
bool BackUpSqlite(const std::string& source, const std::string& target, std::string* error);

}  // namespace server
