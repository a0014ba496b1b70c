/*
 * Answers questions about the device from values settled in the constructor: the options, a
 * language and an id that is kept in the data folder between runs. The time is not read from the
 * system on each call. It is the start moment plus whatever the app's clock has advanced since
 * construction, turned into local calendar fields.
 */
#include "engine/backends/headless/HeadlessDevice.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <random>

#include "base/Log.h"
#include "engine/backends/headless/FolderFiles.h"
#include "engine/core/UserFolders.h"

namespace engine {
namespace {

// Draws 32 hexadecimal digits, which gives 128 random bits. 16 divides the generator's range
// evenly, so the modulo favours no digit.
std::string NewId() {
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id.push_back(kHex[random() % 16]);
    return id;
}

// Decides whether text found in the id file can be used: 1 to 128 ASCII letters, digits or dashes.
// The ids from NewId pass, so a stored one is accepted on the next run.
bool IsIdText(std::string_view id) {
    if (id.empty() || id.size() > 128) return false;
    for (char c : id) {
        const bool ok =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

HeadlessDevice::HeadlessDevice(Options options, const Clock* clock)
    : m_Options(std::move(options)), m_Clock(clock), m_ClockStart(clock != nullptr ? clock->Now() : 0.0) {
    EnsureFolder(m_Options.dataFolder);
    EnsureFolder(m_Options.cacheFolder);
    // A negative start is replaced once, here, so later calls to Now add elapsed time to a fixed
    // moment.
    if (m_Options.startEpochSeconds < 0.0) {
        using namespace std::chrono;
        m_Options.startEpochSeconds = duration<double>(system_clock::now().time_since_epoch()).count();
    }
    m_Language = m_Options.languageCode.empty() ? LanguageFromEnvironment() : m_Options.languageCode;
    m_UniqueId = m_Options.uniqueId;
    if (m_UniqueId.empty()) {
        FolderFiles files(m_Options.dataFolder);
        std::optional<std::string> kept = files.Read("device_id");
        // Only the first line counts, because the id is written with a newline after it. With no
        // line end, find_first_of gives npos and substr keeps the whole text.
        std::string trimmed = kept ? kept->substr(0, kept->find_first_of("\r\n")) : std::string();
        if (IsIdText(trimmed)) {
            m_UniqueId = trimmed;
        } else {
            if (kept)
                base::LogWarning("device_id in ", m_Options.dataFolder.string(),
                                 " is not an id; making a new one");
            m_UniqueId = NewId();
            files.Write("device_id", m_UniqueId + "\n");
        }
    }
}

LocalDateTime HeadlessDevice::Now() const {
    const double elapsed = m_Clock != nullptr ? m_Clock->Now() - m_ClockStart : 0.0;
    return ToLocal(m_Options.startEpochSeconds + elapsed);
}

std::string HeadlessDevice::LanguageFromLocale(std::string_view locale) {
    // Cuts at the first separator: "pt-BR" gives "pt", and "C.UTF-8" gives "C", which then becomes
    // "en".
    std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    if (code.empty() || code == "C" || code == "POSIX") return "en";
    std::string lower;
    for (char c : code) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    return lower;
}

std::string HeadlessDevice::LanguageFromEnvironment() {
    // The first variable that is set and not empty wins, in the order POSIX gives them for
    // messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return LanguageFromLocale(value);
    }
    return "en";
}

LocalDateTime HeadlessDevice::ToLocal(double epochSeconds) {
    LocalDateTime out;
    out.epochSeconds = epochSeconds;
    // floor keeps moments before 1970 in the right second: -0.5 becomes -1, where a plain cast
    // would give 0.
    const std::time_t whole = static_cast<std::time_t>(std::floor(epochSeconds));
    std::tm local{};
    if (localtime_r(&whole, &local) == nullptr) return out;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    return out;
}

}  // namespace engine
