/*
 * Passes log lines at or above the current level to the installed sink, or to standard error when
 * there is none. The sink, the level and the mutex guarding them live in one LogState.
 * ScopedLogCapture swaps in its own sink and puts the previous one back when destroyed, so nested
 * captures must end in reverse order.
 */
#include "base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace base {
namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

LogLevel LevelFromEnvironment() {
    const char* value = std::getenv("STYLIST_LOG_LEVEL");
    if (value == nullptr) return LogLevel::Debug;
    std::string_view name(value);
    if (name == "info") return LogLevel::Info;
    if (name == "warning") return LogLevel::Warning;
    if (name == "error") return LogLevel::Error;
    return LogLevel::Debug;
}

struct LogState {
    std::mutex mutex;  // the server logs from several I/O threads
    LogSink sink;
    LogLevel level = LevelFromEnvironment();
};

LogState& State() {
    // Built on first use, so logging from another static's constructor works; the environment is
    // read only then.
    static LogState state;
    return state;
}

}  // namespace

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(State().mutex);
    LogSink old = std::move(State().sink);
    State().sink = std::move(sink);
    return old;
}

void SetLogLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

void LogLine(LogLevel level, std::string_view text) {
    std::lock_guard lock(State().mutex);
    if (level < State().level) return;
    if (State().sink) {
        // The sink runs with the mutex held, so it must not log or change the sink or level
        // itself.
        State().sink(level, text);
        return;
    }
    // A string_view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

// m_Text is declared before m_Previous, so it exists by the time the sink that writes to it is
// installed.
ScopedLogCapture::ScopedLogCapture()
    : m_Previous(SetLogSink([this](LogLevel, std::string_view text) {
          m_Text.append(text);
          m_Text.push_back('\n');
      })) {}

ScopedLogCapture::~ScopedLogCapture() { SetLogSink(std::move(m_Previous)); }

}  // namespace base
