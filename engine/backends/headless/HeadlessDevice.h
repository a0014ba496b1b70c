#pragma once
// A device described by its options: id, language, folders. The local clock
// starts at a given moment and runs with the app's clock, so that headless
// runs see time pass exactly as the frames say.

#include <filesystem>
#include <string>

#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"

namespace engine {

class HeadlessDevice final : public Device {
  public:
    struct Options {
        std::filesystem::path dataFolder;
        std::filesystem::path cacheFolder;
        // Empty: the id kept in the data folder's "device_id", made on first use.
        std::string uniqueId;
        // Empty: from LC_ALL, LC_MESSAGES or LANG.
        std::string languageCode;
        // Seconds since 1970 UTC at clock time 0; negative: the wall clock at creation.
        double startEpochSeconds = -1.0;
    };

    // `clock` (may be null: the device's clock then stands still) must outlive the device.
    HeadlessDevice(Options options, const Clock* clock);

    std::string UniqueId() const override { return m_UniqueId; }
    std::string LanguageCode() const override { return m_Language; }
    LocalDateTime Now() const override;
    std::filesystem::path DataFolder() const override { return m_Options.dataFolder; }
    std::filesystem::path CacheFolder() const override { return m_Options.cacheFolder; }

    // "ko_KR.UTF-8" -> "ko"; empty, "C" or "POSIX" -> "en".
    static std::string LanguageFromLocale(std::string_view locale);
    static std::string LanguageFromEnvironment();
    // Local calendar fields of a moment.
    static LocalDateTime ToLocal(double epochSeconds);

  private:
    Options m_Options;
    const Clock* m_Clock;
    double m_ClockStart = 0.0;
    std::string m_UniqueId;
    std::string m_Language;
};

}  // namespace engine
