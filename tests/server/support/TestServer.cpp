/*
 * Runs the stylist-server program as a child process for a test. The constructor picks the cipher
 * key and makes the folder; Start writes the settings there, spawns the program and polls its
 * stdout until the first line gives the port. Stop, Kill and a failed Start reap the child and set
 * m_Pid to -1. The folder lasts until the destructor, so a later Start works on the same settings
 * and files. RunProgram uses the same spawn and wait helpers for commands that run to their end.
 */
#include "tests/server/support/TestServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

extern char** environ;

namespace servertest {
namespace {

using namespace std::chrono_literals;

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string FreshKey() {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string key;
    // sizeof counts the closing NUL, so 63 - 1 = 62 gives indexes 0 to 61. Letters and digits
    // alone also let the key go into the JSON without escapes.
    for (int i = 0; i < 32; ++i) key += kAlphabet[device() % (sizeof(kAlphabet) - 1)];
    return key;
}

std::string MakeFolder() {
    std::string base = std::filesystem::temp_directory_path().string() + "/stylist-server-XXXXXX";
    if (mkdtemp(base.data()) == nullptr) return {};
    return base;
}

// fork and exec with the limits set in between (posix_spawn cannot set them):
// only calls that are safe in the child of a threaded process.
pid_t SpawnLimited(std::vector<char*>& raw, const std::string& out, const std::string& err, bool append,
                   long openFiles, long long fileSize) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int in = open("/dev/null", O_RDONLY);
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // With one file for both streams the descriptor is shared, and with it the write position; two
    // separate opens would overwrite each other's text.
    const int errFd =
        err == out ? outFd : open(err.c_str(), O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0600);
    if (in < 0 || outFd < 0 || errFd < 0) _exit(127);
    dup2(in, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    if (openFiles > 0) {
        // Soft and hard limit are set alike, so an unprivileged server cannot raise its own. This
        // comes after the opens above, so a very low limit does not stop the redirection.
        const rlimit files{static_cast<rlim_t>(openFiles), static_cast<rlim_t>(openFiles)};
        if (setrlimit(RLIMIT_NOFILE, &files) != 0) _exit(126);
    }
    if (fileSize > 0) {
        const rlimit size{static_cast<rlim_t>(fileSize), static_cast<rlim_t>(fileSize)};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(126);
    }
    execve(raw[0], raw.data(), environ);
    _exit(127);
}

// Starts the program with stdout and stderr going to the files given.
pid_t Spawn(const std::vector<std::string>& args, const std::string& out, const std::string& err, bool append,
            long openFiles = 0, long long fileSize = 0) {
    std::vector<std::string> argv = {TestServer::ProgramPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (auto& arg : argv) raw.push_back(arg.data());
    raw.push_back(nullptr);
    // On this path a program that cannot be run shows up as a child ending with 127; posix_spawn
    // below can report it directly, as a pid of -1.
    if (openFiles > 0 || fileSize > 0) return SpawnLimited(raw, out, err, append, openFiles, fileSize);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err == out) {
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(),
                                         O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0600);
    }
    pid_t pid = -1;
    // posix_spawn returns an error number and does not promise to set errno.
    const int failed = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// Waits for the process for at most `limit`; its exit status, or -1 if it is still running.
int WaitFor(pid_t pid, std::chrono::milliseconds limit, bool* ended) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            *ended = true;
            // The child is reaped now and its pid may be given to another process, so callers must
            // not signal it again. A death by signal gives -1 with ended true, so -1 alone does
            // not mean that it still runs.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (done < 0 || std::chrono::steady_clock::now() > deadline) {
            *ended = done < 0;
            return -1;
        }
        std::this_thread::sleep_for(10ms);
    }
}

}  // namespace

std::string TestServer::ProgramPath() {
    const char* bin = std::getenv("STYLIST_BIN_DIR");
    return std::string(bin != nullptr ? bin : ".") + "/stylist-server";
}

TestServer::TestServer(TestServerOptions options) : m_Options(std::move(options)) {
    // Reads m_Options, as options has been moved from. The key is chosen once per object, so it
    // stays the same over restarts.
    m_Key = m_Options.cipherKey.empty() ? FreshKey() : m_Options.cipherKey;
    m_Folder = MakeFolder();
}

TestServer::~TestServer() {
    Stop();
    if (!m_Folder.empty() && std::getenv("STYLIST_KEEP_TEST_FILES") == nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
}

std::string TestServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(m_Port) + "/api";
}

std::string TestServer::Log() const {
    return ReadWhole(m_Folder + "/stderr.log");
}

bool TestServer::WriteSettings() {
    std::string tables = m_Options.gameTables;
    if (tables.empty()) {
        const char* root = std::getenv("STYLIST_SOURCE_ROOT");
        tables = std::string(root != nullptr ? root : ".") + "/client/GameTable";
    }
    std::ofstream out(SettingsPath(), std::ios::binary | std::ios::trunc);
    // The folder names are made by this harness and hold no character JSON escapes.
    out << "{\"listen\":\"127.0.0.1:0\",\"path\":\"/api\",\"cipher_key\":\"" << m_Key << "\",\"database\":\""
        << (m_Options.database.empty() ? "sqlite:" + DatabasePath() : m_Options.database)
        << "\",\"game_tables\":\"" << tables << "\",\"io_threads\":" << m_Options.ioThreads;
    // extraJson and economyJson go in as they are: members without outer braces or a leading
    // comma. An extraJson of "x":1 and an empty economyJson end the file with
    // ,"x":1,"economy":{}}.
    if (!m_Options.extraJson.empty()) out << "," << m_Options.extraJson;
    out << ",\"economy\":{" << m_Options.economyJson << "}}\n";
    return static_cast<bool>(out);
}

bool TestServer::Start() {
    m_Error.clear();
    if (Running()) return true;
    if (m_Folder.empty()) {
        m_Error = "no temporary folder";
        return false;
    }
    // Written only when absent, so a restart keeps the file, along with changes a test made to it.
    if (!std::filesystem::exists(SettingsPath()) && !WriteSettings()) {
        m_Error = "cannot write " + SettingsPath();
        return false;
    }
    const std::string out = m_Folder + "/stdout.log";
    std::vector<std::string> args = {"--settings", SettingsPath()};
    args.insert(args.end(), m_Options.extraArgs.begin(), m_Options.extraArgs.end());
    m_Pid =
        Spawn(args, out, m_Folder + "/stderr.log", true, m_Options.openFileLimit, m_Options.fileSizeLimit);
    if (m_Pid < 0) {
        m_Error = "cannot start " + ProgramPath();
        return false;
    }
    const std::string prefix = "listening on 127.0.0.1:";
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string text = ReadWhole(out);
        const auto end = text.find('\n');
        if (end != std::string::npos) {
            if (text.rfind(prefix, 0) == 0) {
                m_Port = std::atoi(text.substr(prefix.size(), end - prefix.size()).c_str());
                if (m_Port > 0) return true;
            }
            m_Error = "unexpected first line: " + text.substr(0, end);
            Stop();
            return false;
        }
        bool ended = false;
        const int status = WaitFor(m_Pid, 0ms, &ended);
        if (ended) {
            // WaitFor has reaped the child, so the pid must be forgotten before a later Stop could
            // signal it.
            m_Pid = -1;
            m_Error = "the server ended (status " + std::to_string(status) + "): " + Log();
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    m_Error = "the server printed no address in time";
    Stop();
    return false;
}

// True only when the server ended with status 0 within 15 seconds of SIGTERM. A server that was
// not running, crashed earlier, or needed SIGKILL gives false, so tests can check for an orderly
// shutdown.
bool TestServer::Stop() {
    if (!Running()) return false;
    kill(m_Pid, SIGTERM);
    bool ended = false;
    int status = WaitFor(m_Pid, 15s, &ended);
    if (!ended) {
        kill(m_Pid, SIGKILL);
        WaitFor(m_Pid, 15s, &ended);
        status = -1;
    }
    m_Pid = -1;
    return status == 0;
}

// SIGKILL cannot be caught, so the server gets no chance to finish its work, and the next Start
// meets the files as a crash leaves them.
void TestServer::Kill() {
    if (!Running()) return;
    kill(m_Pid, SIGKILL);
    bool ended = false;
    WaitFor(m_Pid, 15s, &ended);
    m_Pid = -1;
}

// The settings ask for port 0, so the system picks a port anew at each start: take Url() again
// afterwards. Whether the stop was orderly is not reported.
bool TestServer::Restart() {
    Stop();
    return Start();
}

// Uses this server's settings file, and so its database; Start is what writes that file.
int TestServer::Admin(const std::vector<std::string>& args, std::string* output) const {
    std::vector<std::string> all = {"admin", "--settings", SettingsPath()};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(all, output);
}

// Returns the exit status, or -1 when the program could not start, died by a signal or ran out of
// time. Output holds stdout and stderr together, and is filled after a timeout too, with what was
// printed until then.
int TestServer::RunProgram(const std::vector<std::string>& args, std::string* output, int timeoutSeconds) {
    char folder[] = "/tmp/stylist-run-XXXXXX";
    if (mkdtemp(folder) == nullptr) return -1;
    const std::string out = std::string(folder) + "/out.log";
    const pid_t pid = Spawn(args, out, out, false);
    int status = -1;
    if (pid > 0) {
        bool ended = false;
        status = WaitFor(pid, std::chrono::seconds(timeoutSeconds), &ended);
        if (!ended) {
            kill(pid, SIGKILL);
            WaitFor(pid, 15s, &ended);
            status = -1;
        }
    }
    if (output != nullptr) *output = ReadWhole(out);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}

}  // namespace servertest
