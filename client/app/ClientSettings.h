#pragma once
// The client's settings supplied with the build, on the engine's settings
// reader. Nothing here is compiled in: a missing file leaves every key at its
// default (empty texts). The cipher key is never logged or shown.
//
//   server_url               the game server's address
//   cipher_key               the request cipher's key text
//   store_page_url           the application's store page (UpdateApp)
//   request_timeout_seconds  one exchange's limit (default 15)
//   ads { app_id, sample_unit_id, live_unit_id, test_mode, test_device_id }

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Settings.h"

namespace stylist {

class ClientSettings {
  public:
    static constexpr double kDefaultRequestTimeoutSeconds = 15.0;

    ClientSettings();

    static engine::SettingsSchema Schema();

    // All or nothing; `error` names the file and the key. A missing file is no error.
    bool LoadFile(const std::filesystem::path& path, std::string* error);
    bool LoadText(std::string_view json, std::string_view source, std::string* error);

    std::string ServerUrl() const { return m_Settings.Text("server_url"); }
    std::string CipherKey() const { return m_Settings.Text("cipher_key"); }
    std::string StorePageUrl() const { return m_Settings.Text("store_page_url"); }
    double RequestTimeoutSeconds() const { return m_Settings.Number("request_timeout_seconds"); }
    std::string AdsAppId() const { return m_Settings.Text("ads.app_id"); }
    std::string AdsSampleUnitId() const { return m_Settings.Text("ads.sample_unit_id"); }
    std::string AdsLiveUnitId() const { return m_Settings.Text("ads.live_unit_id"); }
    bool AdsTestMode() const { return m_Settings.Bool("ads.test_mode"); }
    std::string AdsTestDeviceId() const { return m_Settings.Text("ads.test_device_id"); }

    const engine::Settings& Raw() const { return m_Settings; }

  private:
    engine::Settings m_Settings;
};

}  // namespace stylist
