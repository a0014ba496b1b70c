#pragma once
// Facts about the device: its id, language, local clock and folders.

#include <filesystem>
#include <string>

namespace engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    // The same moment as seconds since 1970-01-01 00:00:00 UTC, with fraction.
    double epochSeconds = 0.0;
};

class Device {
  public:
    virtual ~Device() = default;
    // Stable across runs on this device.
    virtual std::string UniqueId() const = 0;
    // Two-letter code of the system language: "ko" for Korean, else e.g. "en".
    virtual std::string LanguageCode() const = 0;
    bool IsKorean() const { return LanguageCode() == "ko"; }
    virtual LocalDateTime Now() const = 0;
    // Per-user application data (existing).
    virtual std::filesystem::path DataFolder() const = 0;
    // Temporary cache (existing); files here may be removed by the system.
    virtual std::filesystem::path CacheFolder() const = 0;
};

}  // namespace engine
