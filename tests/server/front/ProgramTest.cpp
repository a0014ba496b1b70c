// The stylist-server program as operators and scripts start it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/server/support/TestServer.h"

namespace {

using servertest::TestServer;

std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path) << text;
    return path;
}

TEST(Program, RefusesToStartOnBadSettingsNamingTheProblemButNeverTheKey) {
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"no key", R"({"listen":"127.0.0.1:0"})", "\"cipher_key\" is required"},
        {"key of the wrong length", R"({"listen":"127.0.0.1:0","cipher_key":"secret-of-21-letters"})",
         "16, 24 or 32 bytes"},
        {"unknown key", R"({"cipher_key":"secret-of-16-ltr","listen":"127.0.0.1:0","lsiten":"x"})",
         "unknown key \"lsiten\""},
    };
    for (const auto& c : cases) {
        const std::string path = WriteFile("stylist-program-test.json", c.text);
        std::string output;
        const int status = TestServer::RunProgram({"--settings", path}, &output);
        EXPECT_NE(status, 0) << c.name;
        EXPECT_NE(output.find(c.expected), std::string::npos) << c.name << ": " << output;
        EXPECT_EQ(output.find("secret"), std::string::npos) << c.name << ": " << output;
        EXPECT_EQ(output.find("listening"), std::string::npos) << c.name;
        std::filesystem::remove(path);
    }
    std::string output;
    EXPECT_NE(TestServer::RunProgram({}, &output), 0);
    EXPECT_NE(output.find("usage"), std::string::npos) << output;
}

TEST(Program, ServesOnAFreePortAndStopsCleanlyOnTerm) {
    TestServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    EXPECT_GT(server.Port(), 0);

    auto client = server.Client();
    const auto answer = client.Send("nosuchcommand");
    ASSERT_TRUE(answer) << client.LastError();
    EXPECT_EQ(answer->command, "error");

    // A second server gets a port of its own.
    TestServer other;
    ASSERT_TRUE(other.Start()) << other.Error();
    EXPECT_NE(other.Port(), server.Port());

    EXPECT_TRUE(server.Stop()) << "ends with status 0 on SIGTERM\n" << server.Log();
    EXPECT_FALSE(server.Client().Send("nosuchcommand"));
    ASSERT_TRUE(server.Start()) << server.Error();
    EXPECT_TRUE(server.Client().Send("nosuchcommand"));
    EXPECT_NE(server.Log().find("command=nosuchcommand user=-1 result=error?0"), std::string::npos)
        << server.Log();
}

}  // namespace
