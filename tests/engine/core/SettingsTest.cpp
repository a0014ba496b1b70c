// The settings file: declared keys with defaults, nested objects, and errors
// that name the key and the file without showing values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "engine/core/Settings.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Declares the keys a client settings file may hold, and the tests load JSON against that schema.
// Values start at their defaults, a load that succeeds replaces the keys it names, and a load that
// fails changes nothing. Nested keys are declared on the object that Object returns and are read
// with a dotted name such as ads.is_test.
SettingsSchema ClientSchema() {
    SettingsSchema schema;
    schema.Text("server_url", "http://127.0.0.1:8080/api")
        .Text("cipher_key")
        .Number("timeout", 10)
        .Bool("test", false);
    schema.Object("ads").Text("app_id", "default-app").Bool("is_test", true);
    return schema;
}

// Nested objects merge key by key: the file gives ads.is_test alone, and ads.app_id keeps its
// default. IsSet tells a value taken from the file from a default, so it is false for server_url
// although Text returns one.
TEST(SettingsTest, DefaultsThenFileValuesIncludingNested) {
    Settings settings(ClientSchema());
    EXPECT_EQ(settings.Text("server_url"), "http://127.0.0.1:8080/api");
    EXPECT_TRUE(settings.Bool("ads.is_test"));
    std::string error;
    ASSERT_TRUE(settings.LoadText(R"({"cipher_key":"k","timeout":2.5,"ads":{"is_test":false}})",
                                  "client.json", &error))
        << error;
    EXPECT_EQ(settings.Text("cipher_key"), "k");
    EXPECT_DOUBLE_EQ(settings.Number("timeout"), 2.5);
    EXPECT_FALSE(settings.Bool("ads.is_test"));
    EXPECT_EQ(settings.Text("ads.app_id"), "default-app");
    EXPECT_TRUE(settings.IsSet("cipher_key"));
    EXPECT_FALSE(settings.IsSet("server_url"));
}

TEST(SettingsTest, ErrorsNameTheKeyAndFileAndKeepEarlierValues) {
    struct Case {
        const char* json;
        const char* mustName;
    };
    // The first row puts a valid cipher_key before the unknown key, so it shows that values read
    // ahead of an error are dropped too.
    const Case cases[] = {
        {R"({"cipher_key":"k","servr_url":"x"})", "unknown key \"servr_url\""},
        {R"({"ads":{"app_id":"a","unit":"u"}})", "unknown key \"ads.unit\""},
        {R"({"timeout":"10"})", "key \"timeout\" must be a number"},
        {R"({"test":1})", "key \"test\" must be true or false"},
        {R"({"ads":"x"})", "key \"ads\" must be an object"},
        {R"({"cipher_key":null})", "key \"cipher_key\" must be text"},
        {R"([1,2])", "one JSON object"},
        {R"({"cipher_key":)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // Fresh settings per case, so an empty cipher_key below cannot be left over from another
        // row.
        Settings settings(ClientSchema());
        std::string error;
        base::ScopedLogCapture log;
        // The path is a label for the message; the text itself comes from c.json.
        EXPECT_FALSE(settings.LoadText(c.json, "/etc/client.json", &error)) << c.json;
        EXPECT_THAT(error, HasSubstr(c.mustName));
        EXPECT_THAT(error, HasSubstr("/etc/client.json"));
        EXPECT_EQ(settings.Text("cipher_key"), "");  // nothing of the bad file taken
        // Searched with its quotes, because a bare k also occurs in the word key.
        EXPECT_THAT(log.Text(), Not(HasSubstr("\"k\"")));
    }
}

// A missing file counts as success and leaves the defaults, but is logged by name. A loaded value
// must stay out of the log.
TEST(SettingsTest, FilesAndPaths) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / ("settings-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    Settings settings(ClientSchema());
    std::string error;
    {
        // The inner scope ends this capture before the second one starts.
        base::ScopedLogCapture log;
        EXPECT_TRUE(settings.LoadFile(folder / "missing.json", &error));  // defaults
        EXPECT_THAT(log.Text(), HasSubstr("missing.json"));
    }
    std::ofstream(folder / "client.json") << R"({"cipher_key":"top-secret-key"})";
    base::ScopedLogCapture log;
    ASSERT_TRUE(settings.LoadFile(folder / "client.json", &error)) << error;
    EXPECT_EQ(settings.Text("cipher_key"), "top-secret-key");
    EXPECT_THAT(log.Text(), Not(HasSubstr("top-secret-key")));
    fs::remove_all(folder);

    // Both spellings of the option are accepted, with the value as the next argument or after an
    // equals sign.
    EXPECT_EQ(Settings::PathFromArgs({"stylist", "--settings", "/x/s.json"}), fs::path("/x/s.json"));
    EXPECT_EQ(Settings::PathFromArgs({"stylist", "--settings=/y.json"}), fs::path("/y.json"));
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    // Without the option, the path is built from XDG_CONFIG_HOME plus stylist/client.json.
    EXPECT_EQ(Settings::PathFromArgs({"stylist"}), fs::path("/cfg/stylist/client.json"));
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace engine
