// The client's settings keys.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "client/app/ClientSettings.h"

namespace stylist {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The first object never loads anything, so it shows the built-in defaults. The second loads text
// that sets every key read back below.
TEST(ClientSettingsTest, DefaultsAndValues) {
    ClientSettings defaults;
    EXPECT_EQ(defaults.ServerUrl(), "");
    EXPECT_DOUBLE_EQ(defaults.RequestTimeoutSeconds(), 15.0);
    EXPECT_FALSE(defaults.AdsTestMode());

    ClientSettings settings;
    std::string error;
    // The capture has to start before LoadText; otherwise anything logged while loading would
    // escape the check for the key at the end.
    base::ScopedLogCapture log;
    ASSERT_TRUE(settings.LoadText(R"({"server_url": "http://127.0.0.1:8080/api", "cipher_key": "k3y-s3cret",
        "store_page_url": "https://store.example/app", "request_timeout_seconds": 4,
        "ads": {"app_id": "app", "sample_unit_id": "sample", "live_unit_id": "live",
                "test_mode": true, "test_device_id": "dev"}})",
                                  "client.json", &error))
        << error;
    EXPECT_EQ(settings.ServerUrl(), "http://127.0.0.1:8080/api");
    EXPECT_EQ(settings.CipherKey(), "k3y-s3cret");
    EXPECT_EQ(settings.StorePageUrl(), "https://store.example/app");
    // The JSON holds the whole number 4, which must be accepted for a setting read as a double.
    EXPECT_DOUBLE_EQ(settings.RequestTimeoutSeconds(), 4.0);
    EXPECT_EQ(settings.AdsAppId(), "app");
    EXPECT_EQ(settings.AdsSampleUnitId(), "sample");
    EXPECT_EQ(settings.AdsLiveUnitId(), "live");
    EXPECT_TRUE(settings.AdsTestMode());
    EXPECT_EQ(settings.AdsTestDeviceId(), "dev");
    // The key was read back correctly above, so its absence from the log can't be explained by its
    // never having been loaded.
    EXPECT_THAT(log.Text(), Not(HasSubstr("k3y-s3cret"))) << "the key is never logged";
}

// A misspelt key makes the load fail instead of leaving a default in force unnoticed. The second
// case shows that keys inside the nested "ads" object are checked too, with the inner name in the
// error.
TEST(ClientSettingsTest, AnUnknownKeyIsAnErrorNamingIt) {
    struct Case {
        const char* json;
        const char* unknown;
    };
    for (const Case& c : {Case{R"({"server_address": "x"})", "server_address"},
                          Case{R"({"ads": {"appid": "x"}})", "appid"}}) {
        ClientSettings settings;
        std::string error;
        EXPECT_FALSE(settings.LoadText(c.json, "client.json", &error)) << c.json;
        EXPECT_THAT(error, HasSubstr(c.unknown)) << c.json;
    }
}

}  // namespace
}  // namespace stylist
