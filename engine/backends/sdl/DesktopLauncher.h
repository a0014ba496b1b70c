#pragma once
// Hands a file or a web address to the desktop's opener (xdg-open). The
// program is started with an argument vector, never through a shell, so
// nothing in the argument is interpreted; finished children are reaped.

#include <sys/types.h>

#include <string>
#include <vector>

namespace engine {

class DesktopLauncher {
  public:
    explicit DesktopLauncher(std::string program = "xdg-open") : m_Program(std::move(program)) {}
    ~DesktopLauncher();
    DesktopLauncher(const DesktopLauncher&) = delete;
    DesktopLauncher& operator=(const DesktopLauncher&) = delete;

    // Starts `program argument`; false (and a log line) when it cannot start.
    bool Open(const std::string& argument);
    // Reaps children that have ended; returns how many are still running.
    std::size_t Reap();

    const std::string& Program() const { return m_Program; }

  private:
    std::string m_Program;
    std::vector<pid_t> m_Children;
};

// An absolute http:// or https:// address without control characters or spaces.
bool IsWebAddress(const std::string& url);

}  // namespace engine
