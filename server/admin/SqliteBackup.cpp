#include "server/admin/SqliteBackup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace server {
namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

Database Open(const std::string& path, int flags, std::string* error) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(raw);
    if (code != SQLITE_OK) {
        *error = path + ": " + (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code));
        return nullptr;
    }
    // Writers hold their lock for one short transaction at a time.
    sqlite3_busy_timeout(raw, 10000);
    return db;
}

bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

bool BackUpSqlite(const std::string& source, const std::string& target, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code code;
    if (fs::exists(target, code)) {
        *error = target + " exists already; name a new file";
        return false;
    }
    if (!fs::exists(source, code)) {
        *error = source + ": no such database file";
        return false;
    }
    // Opened for writing only because a WAL database's readers take part in its
    // shared index; the backup never writes to it. No file is created here.
    Database from = Open(source, SQLITE_OPEN_READWRITE, error);
    if (!from) return false;
    const fs::path targetPath(target);
    const std::string partial =
        (targetPath.parent_path() / ("." + targetPath.filename().string() + ".partial")).string();
    fs::remove(partial, code);
    bool ok = false;
    {
        Database to = Open(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
        if (!to) return false;
        // One step copies every page under a single read transaction: one
        // snapshot, however much the servers write meanwhile (in WAL mode they
        // are not held up by it).
        sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
        if (backup == nullptr) {
            *error = partial + ": " + sqlite3_errmsg(to.get());
        } else {
            int step = SQLITE_OK;
            do {
                step = sqlite3_backup_step(backup, -1);
                if (step == SQLITE_BUSY || step == SQLITE_LOCKED) sqlite3_sleep(50);
            } while (step == SQLITE_OK || step == SQLITE_BUSY || step == SQLITE_LOCKED);
            sqlite3_backup_finish(backup);
            if (step != SQLITE_DONE) {
                *error = source + ": the copy failed: " + sqlite3_errstr(step);
            } else {
                // The copy stands on its own: one file, no write-ahead log beside it.
                char* message = nullptr;
                if (sqlite3_exec(to.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, &message) !=
                    SQLITE_OK) {
                    *error = partial + ": " + (message != nullptr ? message : "cannot finish the copy");
                } else {
                    ok = true;
                }
                sqlite3_free(message);
            }
        }
    }
    if (ok && !SyncFile(partial)) {
        *error = partial + ": cannot write it to disk";
        ok = false;
    }
    if (ok) {
        // link() and not rename(): it fails rather than replace a file made meanwhile.
        if (::link(partial.c_str(), target.c_str()) != 0) {
            *error = target + ": " + std::generic_category().message(errno);
            ok = false;
        }
    }
    fs::remove(partial, code);
    fs::remove(partial + "-journal", code);
    fs::remove(partial + "-wal", code);
    fs::remove(partial + "-shm", code);
    return ok;
}

}  // namespace server
