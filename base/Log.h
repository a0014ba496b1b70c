#pragma once
// The developer log. Lines go to a sink (standard error by default) and are
// never shown to the player. Has no dependencies so that the table loader,
// the wire protocol and the server can use it too.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace base {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Replaces the sink; an empty sink restores the default. Returns the old one.
LogSink SetLogSink(LogSink sink);
// Lines below this level are dropped (default Debug, or STYLIST_LOG_LEVEL=info|warning|error).
void SetLogLevel(LogLevel level);
void LogLine(LogLevel level, std::string_view text);

namespace detail {
template <typename... Parts>
std::string Concat(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}
}  // namespace detail

template <typename... Parts>
void LogDebug(const Parts&... parts) {
    LogLine(LogLevel::Debug, detail::Concat(parts...));
}
template <typename... Parts>
void LogInfo(const Parts&... parts) {
    LogLine(LogLevel::Info, detail::Concat(parts...));
}
template <typename... Parts>
void LogWarning(const Parts&... parts) {
    LogLine(LogLevel::Warning, detail::Concat(parts...));
}
template <typename... Parts>
void LogError(const Parts&... parts) {
    LogLine(LogLevel::Error, detail::Concat(parts...));
}

// Captures log lines for the lifetime of the object (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::string& Text() const { return m_Text; }
    bool Contains(std::string_view piece) const { return m_Text.find(piece) != std::string::npos; }

private:
    std::string m_Text;
    LogSink m_Previous;
};

}  // namespace base
