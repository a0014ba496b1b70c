/*
 * Runs a private PostgreSQL server for a test by calling its command line tools and waiting for
 * them. Start makes the folder, runs initdb and pg_ctl through Run, forks the watchdog and pings
 * until a client gets through; Stop ends the watchdog first, then the server, then the folder.
 * m_Folder ties the parts together: data, socket, logs and tool output live under it, and
 * connection strings are built from it. Pause and Resume stop and start the server but keep the
 * folder.
 */
#include "tests/server/support/PgCluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace servertest {
namespace {

namespace fs = std::filesystem;

bool HasServerBinaries(const fs::path& dir) {
    return !dir.empty() && access((dir / "initdb").c_str(), X_OK) == 0 &&
           access((dir / "pg_ctl").c_str(), X_OK) == 0;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The major version of a folder /usr/lib/postgresql/<v> (9.6 sorts below 15).
double VersionOf(const fs::path& dir) {
    char* end = nullptr;
    const double version = std::strtod(dir.filename().c_str(), &end);
    return end != nullptr && *end == '\0' ? version : -1;
}

// Keeps letters, digits and - _ . ~ and writes each other byte as % and two hex digits. For '/',
// 0x2F, c >> 4 is 2 and c & 15 is 15, which gives %2F. The unsigned char keeps both indexes within
// 0 to 15.
std::string PercentEncode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Gone, or a zombie its new parent has yet to reap (a container's first
// process may never do so).
bool ProcessEnded(long pid) {
    if (kill(static_cast<pid_t>(pid), 0) != 0) return errno == ESRCH;
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // The state letter follows the program name, which stands in parentheses and may hold a ')'
    // itself, so the search runs from the end: in "12 (a) b) Z 1" it finds the Z. No text at all
    // means the process went after the probe.
    const auto close = stat.rfind(')');
    return close == std::string::npos || (close + 2 < stat.size() && stat[close + 2] == 'Z');
}

// The first line of postmaster.pid is the postmaster's process id. A missing file, or one without
// a positive number, gives 0, which Stop takes as nothing to wait for.
long PostmasterPid(const std::string& dataDir) {
    std::istringstream pidFile(ReadFile(dataDir + "/postmaster.pid"));
    long pid = 0;
    return pidFile >> pid && pid > 0 ? pid : 0;
}

}  // namespace

std::string PgCluster::ServerBinDir() {
    static const std::string found = [] {
        // pg_config may be libpq-dev's and name the client's folder, which has
        // no initdb: check, then look at every installed server version.
        if (FILE* pipe = popen("pg_config --bindir 2>/dev/null", "r")) {
            char line[4096] = {};
            const bool read = fgets(line, sizeof line, pipe) != nullptr;
            pclose(pipe);
            std::string dir = read ? line : "";
            while (!dir.empty() && (dir.back() == '\n' || dir.back() == '\r')) dir.pop_back();
            if (HasServerBinaries(dir)) return dir;
        }
        fs::path best;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
            if (HasServerBinaries(entry.path() / "bin") &&
                (best.empty() || VersionOf(entry.path()) > VersionOf(best)))
                best = entry.path();
        }
        return best.empty() ? std::string() : (best / "bin").string();
    }();
    return found;
}

PgCluster::~PgCluster() {
    Stop();
}

// Blocks until the tool ends. m_Folder must be set, as the output file and the child's working
// folder depend on it. On failure m_Error gets the exit status and what the tool printed.
bool PgCluster::Run(const std::string& name, const std::vector<std::string>& argv) {
    std::vector<std::string> full;
    if (geteuid() == 0) full = {"runuser", "-u", "postgres", "--"};
    full.insert(full.end(), argv.begin(), argv.end());
    std::vector<char*> raw;
    // raw points into the strings of full, so full must not change from here to execvp.
    for (auto& arg : full) raw.push_back(arg.data());
    raw.push_back(nullptr);
    const std::string out = m_Folder + "/" + name + ".out";
    const pid_t pid = fork();
    if (pid < 0) {
        m_Error = name + ": fork failed";
        return false;
    }
    if (pid == 0) {
        // The child starts in the cluster's folder: root's working folder may
        // be closed to the postgres user.
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDONLY);
        // The child leaves through _exit, so the test program's exit handlers do not run twice.
        // 126 stands for a failed set-up, 127 for a program that could not be run.
        if (fd < 0 || null < 0 || chdir(m_Folder.c_str()) != 0) _exit(126);
        dup2(null, 0);
        dup2(fd, 1);
        dup2(fd, 2);
        execvp(raw[0], raw.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    m_Error = name + " failed (status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
              "): " + ReadFile(out);
    return false;
}

bool PgCluster::Start() {
    if (m_Running) return true;
    m_Error.clear();
    m_BinDir = ServerBinDir();
    if (m_BinDir.empty()) {
        m_Error =
            "no initdb and pg_ctl (pg_config --bindir, /usr/lib/postgresql/*/bin): run scripts/install-deps";
        return false;
    }
    // The socket lives in the folder, and a socket path must stay under ~107
    // bytes: a long TMPDIR falls back to /tmp.
    std::string parent = fs::temp_directory_path().string();
    // 60 leaves room: a parent of 60 bytes, 18 for the slash and folder name and 14 for
    // /.s.PGSQL.5432 make 92.
    if (parent.size() > 60) parent = "/tmp";
    std::string pattern = parent + "/stylist-pg-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        m_Error = "cannot make a folder under " + parent;
        return false;
    }
    m_Folder = pattern;
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (user == nullptr || chown(m_Folder.c_str(), user->pw_uid, user->pw_gid) != 0) {
            m_Error = "running as root, and the folder cannot be given to a postgres user";
            return false;
        }
    }
    chmod(m_Folder.c_str(), 0700);

    // The superuser name must match the one in ConnectionString and Uri; trust means no password
    // is asked. A fixed encoding and locale keep sorting independent of the machine's settings.
    if (!Run("initdb", {m_BinDir + "/initdb", "-D", DataDir(), "-U", "postgres", "-A", "trust", "-E", "UTF8",
                        "--locale=C", "--no-sync"}))
        return false;
    {
        // No TCP at all: only the socket in our folder, so two clusters (or a
        // system one) never meet. Durability is the test's to lose.
        std::ofstream conf(DataDir() + "/postgresql.conf", std::ios::app);
        // Appended after initdb's own entries, since the last entry for a name wins. The enclosing
        // block closes, and so flushes, the file before pg_ctl starts a server that reads it.
        conf << "\nlisten_addresses = ''\n"
             << "unix_socket_directories = '" << m_Folder << "'\n"
             << "fsync = off\nfull_page_writes = off\nsynchronous_commit = off\n"
             << "max_connections = 100\n";
        if (!conf) {
            m_Error = "cannot write " + DataDir() + "/postgresql.conf";
            return false;
        }
    }
    if (!Run("pg_ctl-start", {m_BinDir + "/pg_ctl", "-D", DataDir(), "-l", m_Folder + "/server.log", "-w",
                              "-t", "30", "start"})) {
        m_Error += "\n" + Log();
        return false;
    }
    // Set before the ping loop, so that Stop also shuts down a server that started but never let a
    // client in.
    m_Running = true;
    StartWatchdog();
    // pg_ctl -w waited for the postmaster; make sure a client gets through too.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (PQping(ConnectionString().c_str()) != PQPING_OK) {
        if (std::chrono::steady_clock::now() > deadline) {
            m_Error = "the server started but accepts no connections:\n" + Log();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The folder and the watchdog stay, so Resume finds the same data and a crash while paused still
// gets the folder removed. Pausing a stopped server counts as success.
bool PgCluster::Pause() {
    if (!m_Running) return true;
    m_Running = false;
    return Run("pg_ctl-stop",
               {m_BinDir + "/pg_ctl", "-D", DataDir(), "-m", "fast", "-w", "-t", "30", "stop"});
}

bool PgCluster::Resume() {
    if (m_Running || m_Folder.empty()) return m_Running;
    if (!Run("pg_ctl-start", {m_BinDir + "/pg_ctl", "-D", DataDir(), "-l", m_Folder + "/server.log", "-w",
                              "-t", "30", "start"}))
        return false;
    m_Running = true;
    return true;
}

void PgCluster::StartWatchdog() {
    // The paths go into a shell line between single quotes; mkdtemp's and
    // pg_config's never hold one, and a path that did would only lose the watchdog.
    if (m_BinDir.find('\'') != std::string::npos || m_Folder.find('\'') != std::string::npos) return;
    // Built before the fork, since the child may not allocate. The ';' lets rm run even when
    // pg_ctl fails, as it does when the server is paused.
    const std::string script = std::string(geteuid() == 0 ? "runuser -u postgres -- " : "") + "'" + m_BinDir +
                               "/pg_ctl' -D '" + DataDir() + "' -m immediate -w -t 30 stop; rm -rf '" + m_Folder +
                               "'";
    int ends[2];
    // O_CLOEXEC keeps the write end out of programs started later: a server holding it after
    // Resume would keep the pipe open, and the watchdog waiting, after the test died.
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    const pid_t pid = fork();
    if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        return;
    }
    if (pid == 0) {
        // Only async-signal-safe calls until exec: the test may have threads.
        close(ends[1]);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        char byte;
        // Nothing is ever written, so read returns 0 once the last write end closes, which is why
        // the child closed its own copy above.
        while (read(ends[0], &byte, 1) < 0 && errno == EINTR) {
        }
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[0]);
    m_WatchdogPipe = ends[1];
    m_WatchdogPid = pid;
}

void PgCluster::EndWatchdog() {
    if (m_WatchdogPid > 0) {
        // Killed before the pipe is closed: the other way round the watchdog would see the pipe
        // end and run its script alongside Stop. The waitpid leaves no zombie.
        kill(m_WatchdogPid, SIGKILL);
        while (waitpid(m_WatchdogPid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (m_WatchdogPipe >= 0) close(m_WatchdogPipe);
    m_WatchdogPid = -1;
    m_WatchdogPipe = -1;
}

void PgCluster::Stop() {
    EndWatchdog();
    if (m_Running) {
        m_Running = false;
        // Read before pg_ctl runs, because a completed stop removes the pid file.
        const long pid = PostmasterPid(DataDir());
        Run("pg_ctl-stop", {m_BinDir + "/pg_ctl", "-D", DataDir(), "-m", "fast", "-w", "-t", "30", "stop"});
        // pg_ctl returns once the pid file is gone, a moment before the
        // postmaster ends; wait for that, and end it ourselves if pg_ctl gave
        // up, so no server outlives the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool killed = false;
        while (pid > 0 && !ProcessEnded(pid)) {
            if (!killed && std::chrono::steady_clock::now() > deadline) {
                kill(static_cast<pid_t>(pid), SIGKILL);
                killed = true;
            } else if (killed && std::chrono::steady_clock::now() > deadline + std::chrono::seconds(5)) {
                break;  // nothing more can be done from here
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (!m_Folder.empty() && std::getenv("STYLIST_KEEP_TEST_FILES") == nullptr) {
        std::error_code ignored;
        fs::remove_all(m_Folder, ignored);
    }
    m_Folder.clear();
}

// libpq takes a host that begins with a slash as a socket folder, and the port then only selects
// the socket file, .s.PGSQL.5432.
std::string PgCluster::ConnectionString(const std::string& database) const {
    return "host=" + m_Folder + " port=5432 user=postgres dbname=" + database + " connect_timeout=10";
}

std::string PgCluster::Uri(const std::string& database) const {
    // The folder's slashes cannot stand in the URI's host place, so it goes percent-encoded into
    // the query: /tmp/x becomes %2Ftmp%2Fx.
    return "postgresql://postgres@/" + database + "?host=" + PercentEncode(m_Folder) + "&port=5432";
}

bool PgCluster::CreateDatabase(const std::string& name) {
    PGconn* connection = PQconnectdb(ConnectionString().c_str());
    bool ok = PQstatus(connection) == CONNECTION_OK;
    if (ok) {
        const std::string sql = "CREATE DATABASE \"" + name + "\"";
        PGresult* result = PQexec(connection, sql.c_str());
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    if (!ok) m_Error = "CREATE DATABASE " + name + ": " + PQerrorMessage(connection);
    PQfinish(connection);
    return ok;
}

std::string PgCluster::Log() const {
    return ReadFile(m_Folder + "/server.log");
}

}  // namespace servertest
