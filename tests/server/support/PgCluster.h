#pragma once
// A throwaway PostgreSQL cluster for a test: initdb into a temporary folder,
// the server started on a Unix socket in that folder (no TCP), and stopped
// (pg_ctl stop -m fast) with the folder removed when the object goes. The
// binaries are Debian's, found through pg_config; no system service is used.
// initdb and pg_ctl refuse to run as root, so as root they run as the
// postgres user over a folder that user owns. A watchdog process stops the
// server and removes the folder when the test program ends without Stop (a
// crash, a timeout's SIGKILL), so no server outlives its test.

#include <string>
#include <vector>

namespace servertest {

class PgCluster {
  public:
    PgCluster() = default;
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // The folder holding initdb and pg_ctl, or "" when the server package is
    // not installed (tests skip then).
    static std::string ServerBinDir();

    // initdb, start and wait until it accepts connections; false with Error()
    // set when it did not come up.
    bool Start();
    // Stops the server and removes the folder; safe to call twice.
    void Stop();
    // Stops the server and starts it again on the same data (a database outage
    // and its end); false with Error() set when that failed.
    bool Pause();
    bool Resume();
    bool Running() const { return m_Running; }

    // libpq's key=value form and its URI form, both for the superuser on the
    // database "postgres" (or another of this cluster's databases).
    std::string ConnectionString(const std::string& database = "postgres") const;
    std::string Uri(const std::string& database = "postgres") const;
    // CREATE DATABASE name; false with Error() set when it failed.
    bool CreateDatabase(const std::string& name);

    const std::string& Folder() const { return m_Folder; }
    std::string DataDir() const { return m_Folder + "/data"; }
    // The server's own log (what pg_ctl -l wrote).
    std::string Log() const;
    const std::string& Error() const { return m_Error; }

  private:
    // Runs argv to its end (as the postgres user when we are root), its output
    // to m_Folder/<name>.out; true when it exited with status 0.
    bool Run(const std::string& name, const std::vector<std::string>& argv);
    // Forks the watchdog: it waits for the end of a pipe only this process
    // holds, then stops the server at once and removes the folder.
    void StartWatchdog();
    void EndWatchdog();

    std::string m_BinDir;
    std::string m_Folder;
    std::string m_Error;
    bool m_Running = false;
    int m_WatchdogPipe = -1;
    int m_WatchdogPid = -1;
};

}  // namespace servertest
