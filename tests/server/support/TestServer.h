#pragma once
// Runs the built stylist-server for a test: a temporary folder with a
// settings file (loopback, port 0, a fresh key) and an SQLite file, the
// program started from STYLIST_BIN_DIR, its bound port read from the first
// line it prints, and SIGTERM (then a wait) when the test is done with it.
// The folder is removed afterwards unless STYLIST_KEEP_TEST_FILES is set.

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/server/support/TestClient.h"

namespace servertest {

struct TestServerOptions {
    std::string gameTables;   // default: the shipped tables, <source>/client/GameTable
    std::string economyJson;  // members of the "economy" object, e.g. "\"starting_jewels\":10"
    std::string extraJson;    // more top-level members, e.g. "\"max_body_bytes\":4096"
    int ioThreads = 2;
    std::string database;   // the "database" setting; default: an SQLite file in the folder
    std::string cipherKey;  // default: a fresh 32-character key
    // Limits the program starts under (0: the test's own): open files (soft and
    // hard alike, so the program cannot raise it) and the largest file it may write.
    long openFileLimit = 0;
    long long fileSizeLimit = 0;
    std::vector<std::string> extraArgs;  // after "--settings FILE", e.g. {"--listen", "127.0.0.1:PORT"}
};

class TestServer {
  public:
    explicit TestServer(TestServerOptions options = {});
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Writes the settings (first time) and starts the program; false with
    // Error() set when it did not come up.
    bool Start();
    // SIGTERM and wait; true when it ended by itself with status 0.
    bool Stop();
    // SIGKILL and reap: the process dies where it stands, as in a crash.
    void Kill();
    // Stop and Start on the same settings and database.
    bool Restart();
    bool Running() const { return m_Pid > 0; }

    int Port() const { return m_Port; }
    std::string Url() const;  // http://127.0.0.1:PORT/api
    const std::string& CipherKey() const { return m_Key; }
    const std::string& Folder() const { return m_Folder; }
    std::string SettingsPath() const { return m_Folder + "/settings.json"; }
    std::string DatabasePath() const { return m_Folder + "/server.sqlite"; }
    // Everything the program wrote to standard error so far (its log).
    std::string Log() const;
    const std::string& Error() const { return m_Error; }

    TestClient Client() const { return TestClient(Url(), m_Key); }

    // Runs "stylist-server admin --settings FILE args..." to its end; the exit
    // status, with its standard output and error in *output.
    int Admin(const std::vector<std::string>& args, std::string* output = nullptr) const;

    // Runs the program with the arguments given to its end (at most
    // timeoutSeconds, then it is killed); the exit status (-1 when it did not
    // end by itself), with standard output and error in *output.
    static int RunProgram(const std::vector<std::string>& args, std::string* output, int timeoutSeconds = 30);
    // <STYLIST_BIN_DIR>/stylist-server.
    static std::string ProgramPath();

  private:
    bool WriteSettings();

    TestServerOptions m_Options;
    std::string m_Folder;
    std::string m_Key;
    std::string m_Error;
    pid_t m_Pid = -1;
    int m_Port = 0;
};

}  // namespace servertest
