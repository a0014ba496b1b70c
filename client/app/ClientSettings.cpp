/*
 * Declares which keys the client's settings may hold, with their types and defaults, and passes
 * loading on to the engine's reader.
 */
#include "client/app/ClientSettings.h"

namespace stylist {

// Key names must match those in the getters. The ones chained after Object sit inside ads, so they
// are read as "ads.app_id" and so on.
engine::SettingsSchema ClientSettings::Schema() {
    engine::SettingsSchema schema;
    schema.Text("server_url")
        .Text("cipher_key")
        .Text("store_page_url")
        .Number("request_timeout_seconds", kDefaultRequestTimeoutSeconds);
    schema.Object("ads")
        .Text("app_id")
        .Text("sample_unit_id")
        .Text("live_unit_id")
        .Bool("test_mode", false)
        .Text("test_device_id");
    return schema;
}

ClientSettings::ClientSettings() : m_Settings(Schema()) {}

bool ClientSettings::LoadFile(const std::filesystem::path& path, std::string* error) {
    return m_Settings.LoadFile(path, error);
}

bool ClientSettings::LoadText(std::string_view json, std::string_view source, std::string* error) {
    return m_Settings.LoadText(json, source, error);
}

}  // namespace stylist
