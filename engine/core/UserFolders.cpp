/*
 * Resolves the per-user folders and reads and writes whole files in them. A command-line flag wins
 * over the environment variable, which wins over a folder under the home directory. Resolving a
 * folder only builds a path; directories are created when WriteFileAtomic calls EnsureFolder on
 * the target's parent. Failures come back as false or an empty optional.
 */
#include "engine/core/UserFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "base/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

fs::path Home() {
    const char* home = std::getenv("HOME");
    // A relative or unset HOME is passed over, so the result doesn't depend on the working
    // directory.
    if (home != nullptr && *home == '/') return home;
    return fs::temp_directory_path();
}

fs::path XdgBase(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value == '/') return value;
    return Home() / fallback;
}

std::string RandomSuffix() {
    // Seeded once per process; later calls draw the next number from the same generator.
    static std::mt19937_64 generator{std::random_device{}()};
    std::ostringstream out;
    out << std::hex << generator();
    return out.str();
}

}  // namespace

// Scans to the end so that a later flag replaces an earlier one: "--data-dir /a --data-dir=/b"
// gives "/b". A bare flag in last place has no value and is skipped.
std::optional<std::string> FlagValue(const std::vector<std::string>& args, std::string_view flag) {
    std::optional<std::string> found;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == flag && i + 1 < args.size()) {
            // The increment consumes the value, so it isn't examined as a flag itself.
            found = args[++i];
        } else if (arg.size() > flag.size() && arg.starts_with(flag) && arg[flag.size()] == '=') {
            found = std::string(arg.substr(flag.size() + 1));
        }
    }
    return found;
}

// Matches whole arguments only; "--flag=1" does not count as "--flag".
bool HasFlag(const std::vector<std::string>& args, std::string_view flag) {
    for (const std::string& arg : args) {
        if (arg == flag) return true;
    }
    return false;
}

fs::path DataFolder(const std::vector<std::string>& args) {
    if (auto dir = FlagValue(args, "--data-dir")) return *dir;
    return XdgBase("XDG_DATA_HOME", ".local/share") / "stylist";
}

fs::path CacheFolder(const std::vector<std::string>& args) {
    if (auto dir = FlagValue(args, "--cache-dir")) return *dir;
    return XdgBase("XDG_CACHE_HOME", ".cache") / "stylist";
}

fs::path ConfigFolder() {
    return XdgBase("XDG_CONFIG_HOME", ".config") / "stylist";
}

bool EnsureFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) return true;
    // On success this resets the error left by the directory test, so the check below sees only
    // the creation's outcome.
    fs::create_directories(folder, error);
    if (error) {
        base::LogError("cannot create folder ", folder.string(), ": ", error.message());
        return false;
    }
    return true;
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    if (!path.has_parent_path() || !EnsureFolder(path.parent_path())) {
        if (!path.has_parent_path()) base::LogError("cannot write ", path.string(), ": no folder");
        return false;
    }
    // The temporary file shares the target's folder because rename cannot cross file systems.
    const fs::path temp =
        path.parent_path() / ("." + path.filename().string() + "." + RandomSuffix() + ".tmp");
    // O_EXCL refuses a name that already exists, and mode 0600 keeps the file to its owner.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        base::LogError("cannot write ", path.string(), ": ", std::strerror(errno));
        return false;
    }
    bool ok = true;
    std::size_t written = 0;
    // A write may take only part of the bytes, so the loop continues from the count already
    // written; an interrupted call is retried.
    while (ok && written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
        } else {
            written += static_cast<std::size_t>(n);
        }
    }
    // The data must be on disk before the rename makes it the file.
    if (ok && ::fsync(fd) != 0) ok = false;
    const int savedErrno = errno;
    // Closed even after a failed write, so the descriptor is released; a close error also prevents
    // the rename.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        base::LogError("cannot write ", path.string(), ": ", std::strerror(errno != 0 ? errno : savedErrno));
        ::unlink(temp.c_str());
    }
    return ok;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file passes this test and yields an empty string, not an empty optional.
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

}  // namespace engine
