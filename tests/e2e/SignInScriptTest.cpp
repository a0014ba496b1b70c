// The client program signs in from the title screen against the real server,
// driven by an automation script.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/server/support/TestServer.h"

namespace {

namespace fs = std::filesystem;

// Starts a test server, writes client settings and an automation script into a folder under the
// server's own, then runs the client binary headless through the shell. The server goes first
// because its URL and cipher key are copied into the settings. Screen and text checks happen in
// the script, so the test judges the run by its exit status and prints the client output and
// server log when that is not 0.
TEST(SignInScript, GuestButtonSignsInAndShowsTheNickname) {
    servertest::TestServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    const fs::path folder = fs::path(server.Folder()) / "client";
    fs::create_directories(folder / "data");
    std::ofstream(folder / "client.json")
        << "{\"server_url\":\"" << server.Url() << "\",\"cipher_key\":\"" << server.CipherKey() << "\"}";
    // The expected text NoNamee2e- ends in the first four characters of the --device-id value
    // passed below.
    std::ofstream(folder / "signin.script") << "# title screen, guest sign-in, dressing room\n"
                                               "frames 2\n"
                                               "expect-visible 100\n"
                                               "press-path LoginWindow  100/GuestButton\n"
                                               "wait-link\n"
                                               "wait 1.2\n"
                                               "expect-state SELECTCHAR\n"
                                               "expect-hidden 100\n"
                                               "expect-visible 200\n"
                                               "expect-text 201 NoNamee2e-\n"
                                               "quit\n";

    const char* bin = std::getenv("STYLIST_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    // Single quotes keep a path with spaces as one shell word; the path itself must hold no single
    // quote.
    const auto quote = [](const fs::path& path) { return "'" + path.string() + "'"; };
    const fs::path outputFile = folder / "output.txt";
    // timeout ends a hanging client after 60 seconds with a non-zero status, so the test fails
    // instead of blocking.
    const std::string command = "timeout 60 " + quote(fs::path(bin) / "stylist") + " --headless --script " +
                                quote(folder / "signin.script") + " --settings " +
                                quote(folder / "client.json") + " --data-dir " + quote(folder / "data") +
                                " --device-id e2e-signin-device --language en --resources " +
                                quote(STYLIST_SOURCE_ROOT) + " > " + quote(outputFile) + " 2>&1";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code; an end by signal becomes -1, which
    // cannot pass as 0.
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(outputFile, std::ios::binary);
    const std::string output((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(status, 0) << output << "\nserver log:\n" << server.Log();
}

}  // namespace
