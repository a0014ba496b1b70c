// The stylist-server program as operators and scripts start it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/server/support/TestServer.h"

namespace {

using servertest::TestServer;
using testing::HasSubstr;
using testing::Not;

// The process id keeps runs of this test in other build folders off each other's file.
std::string WriteFile(const std::string& name, const std::string& text) {
    // Returns the full path; removing the file is left to the caller.
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)).string();
    // The stream is a temporary, closed and flushed at the end of this statement, so the program
    // started next reads the whole text.
    std::ofstream(path) << text;
    return path;
}

// Each bad settings file must end the program with a message that names the fault, before it ever
// reports listening.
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
        EXPECT_THAT(output, HasSubstr(c.expected)) << c.name;
        // The keys in the table all contain the word "secret", so this one search finds a leak of
        // any of them, in whole or in large part.
        EXPECT_THAT(output, Not(HasSubstr("secret"))) << c.name;
        EXPECT_THAT(output, Not(HasSubstr("listening"))) << c.name;
        std::filesystem::remove(path);
    }
    std::string output;
    EXPECT_NE(TestServer::RunProgram({}, &output), 0);
    EXPECT_THAT(output, HasSubstr("usage"));
}

// A bad command line gives status 2 and a message that quotes the offending word; most cases also
// expect the usage text after it.
TEST(Program, RefusesABadCommandLineNamingTheWordAtFault) {
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{},
         "usage: stylist-server --settings FILE [--listen HOST:PORT] [--metrics-listen HOST:PORT]\n"
         "       stylist-server admin --settings FILE COMMAND [ARGUMENTS...]\n"},
        {{"--settings"}, "stylist-server: option --settings needs a value\nusage: stylist-server"},
        {{"--settings", "x.json", "extra"}, "stylist-server: unexpected argument 'extra'\nusage:"},
        {{"--sttings", "x.json"}, "stylist-server: unknown option '--sttings'\nusage:"},
        {{"x.json"}, "stylist-server: unexpected argument 'x.json'"},
        // The operator's tool lists its commands.
        {{"admin", "--settings", "x.json"}, "stylist-server: missing COMMAND\nusage: stylist-server admin"},
        {{"admin", "show", "7"}, "stylist-server: option --settings is required\n"},
    };
    for (const auto& c : cases) {
        std::string output;
        // The arguments are printed on failure because the cases have no names of their own.
        EXPECT_EQ(TestServer::RunProgram(c.args, &output), 2) << testing::PrintToString(c.args);
        EXPECT_THAT(output, HasSubstr(c.expected)) << testing::PrintToString(c.args);
    }
    std::string output;
    TestServer::RunProgram({"admin", "--settings", "x.json"}, &output);
    EXPECT_THAT(output, HasSubstr("  ban USER REASON..."));

    // "--settings=FILE" is the same option: it reaches the settings file.
    const std::string path = WriteFile("stylist-program-test.json", R"({"listen":"127.0.0.1:0"})");
    // The complaint about the missing key can only come from reading the file, which proves that
    // the path after "=" was taken. Faulty settings give status 2 as well.
    EXPECT_EQ(TestServer::RunProgram({"--settings=" + path}, &output), 2);
    EXPECT_THAT(output, HasSubstr("\"cipher_key\" is required"));
    std::filesystem::remove(path);
}

TEST(Program, ServesOnAFreePortAndStopsCleanlyOnTerm) {
    TestServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    EXPECT_GT(server.Port(), 0);

    auto client = server.Client();
    // An unknown command is enough to show that the server answers: it needs no login and comes
    // back as "error".
    const auto answer = client.Send("nosuchcommand");
    ASSERT_TRUE(answer) << client.LastError();
    EXPECT_EQ(answer->command, "error");

    // A second server gets a port of its own.
    TestServer other;
    ASSERT_TRUE(other.Start()) << other.Error();
    EXPECT_NE(other.Port(), server.Port());

    EXPECT_TRUE(server.Stop()) << "ends with status 0 on SIGTERM\n" << server.Log();
    // After the stop nothing answers on the port, so Send yields no result.
    EXPECT_FALSE(server.Client().Send("nosuchcommand"));
    // The same object can be started again. The client is made after this start, so that it goes
    // to the port of the new run.
    ASSERT_TRUE(server.Start()) << server.Error();
    EXPECT_TRUE(server.Client().Send("nosuchcommand"));
    // A request without a login is logged with user -1, and the name the client sent appears in
    // the log as it was.
    EXPECT_THAT(server.Log(), HasSubstr("command=nosuchcommand user=-1 result=error?0"));
}

}  // namespace
