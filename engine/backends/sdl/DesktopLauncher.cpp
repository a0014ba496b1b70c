/*
 * Starts the opener as a child process and keeps its pid until waitpid no longer reports it as
 * running. Open calls Reap first, so finished children are collected as new ones are started, and
 * nothing here waits for a child to end.
 */
#include "engine/backends/sdl/DesktopLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/Log.h"

extern char** environ;

namespace engine {

DesktopLauncher::~DesktopLauncher() {
    Reap();
}

bool DesktopLauncher::Open(const std::string& argument) {
    Reap();
    // A leading '-' would be read as an option of the opener.
    if (argument.empty() || argument.front() == '-') {
        base::LogWarning("launcher: refused argument");
        return false;
    }
    // The argument vector takes writable, null-terminated char pointers, hence the copies.
    std::vector<char> program(m_Program.begin(), m_Program.end());
    program.push_back('\0');
    std::vector<char> arg(argument.begin(), argument.end());
    arg.push_back('\0');
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The error number comes back as the result, not through errno.
    const int failed = posix_spawnp(&pid, program.data(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        base::LogWarning("launcher: cannot start ", m_Program, ": ", std::strerror(failed));
        return false;
    }
    m_Children.push_back(pid);
    return true;
}

std::size_t DesktopLauncher::Reap() {
    std::erase_if(m_Children, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;  // ended, or not ours any more
    });
    return m_Children.size();
}

bool IsWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8))
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    std::size_t prefix = 0;
    if (lower.rfind("http://", 0) == 0) prefix = 7;
    if (lower.rfind("https://", 0) == 0) prefix = 8;
    if (prefix == 0 || url.size() <= prefix) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace engine
