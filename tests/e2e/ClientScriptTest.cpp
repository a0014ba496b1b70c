// The client program driven by automation scripts, as QA runs it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Runs the built program through the shell, with a fresh temporary folder per test for its
// settings, data and output, so that tests leave nothing for one another.
class ClientScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("STYLIST_BIN_DIR");
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on
        // m_Program and the folder.
        ASSERT_NE(bin, nullptr) << "STYLIST_BIN_DIR names the built programs";
        m_Program = fs::path(bin) / "stylist";
        ASSERT_TRUE(fs::exists(m_Program)) << m_Program;
        std::random_device random;
        // The random suffix keeps runs that happen at the same time apart.
        m_Folder = fs::temp_directory_path() / ("stylist-e2e-" + std::to_string(random()));
        fs::create_directories(m_Folder / "data");
        Write("client.json", "{}");
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped early. The error_code overload reports a failed
        // removal there instead of throwing.
        std::error_code ignored;
        fs::remove_all(m_Folder, ignored);
    }

    void Write(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a program is started on it. Existing content is replaced.
        std::ofstream(m_Folder / name, std::ios::binary) << text;
    }
    std::string Read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as "", so a missing file shows up as a failed
        // comparison.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Single quotes keep the shell from splitting a path at spaces. The path itself must not
    // contain a single quote.
    static std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

    // Runs the client with `args`; its exit code, and its output in m_Output.
    int Client(const std::string& args) {
        const fs::path output = m_Folder / "output.txt";
        // `args` goes to the shell unquoted so that it can hold several options, which means
        // callers quote the paths in it. It comes after the fixed options, and the missing.json
        // case below relies on a second --settings being the one that counts.
        const std::string command = Quote(m_Program) + " --settings " + Quote(m_Folder / "client.json") +
                                    " --data-dir " + Quote(m_Folder / "data") + " --device-id e2e-device " +
                                    " --language en --resources " + Quote(STYLIST_SOURCE_ROOT) + " " + args +
                                    " > " + Quote(output) + " 2>&1";
        const int status = std::system(command.c_str());
        m_Output = Read(output);
        // std::system returns a wait status, not the exit code, so it has to be unpacked. The -1
        // for anything but a normal exit equals none of the codes the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path m_Program;
    fs::path m_Folder;
    std::string m_Output;
};

TEST_F(ClientScriptTest, TheOptionSwitchesPressedInTheGameReachTheFile) {
    Write("options.script",
          "# both switches off\n"
          "frames 2\n"
          "call PauseWindow OpenWindow\n"
          "expect-visible 2200\n"
          "press 2202\n"
          "press 2203\n"
          "quit\n");
    EXPECT_EQ(Client("--headless --script " + Quote(m_Folder / "options.script")), 0) << m_Output;
    // The data folder started empty, so this file can only come from the run above.
    EXPECT_EQ(Read(m_Folder / "data" / "OptionState"), "0,0\n");
}

TEST_F(ClientScriptTest, AFailedExpectationExitsNonZeroNamingTheLine) {
    Write("fails.script", "frames 2\ncall PauseWindow OpenWindow\nexpect-hidden 2200\nquit\n");
    EXPECT_NE(Client("--headless --script " + Quote(m_Folder / "fails.script")), 0);
    // The failing command is the third line of the script, and the message must give that number
    // along with the command as written.
    EXPECT_THAT(m_Output, HasSubstr("fails.script:3: 'expect-hidden 2200' failed"));
    EXPECT_FALSE(fs::exists(m_Folder / "data" / "OptionState"));
}

// Client replaces m_Output on each run, so an output check belongs directly after the run it is
// about.
TEST_F(ClientScriptTest, UsageErrorsAreClear) {
    EXPECT_EQ(Client("--headless --flying"), 2);
    EXPECT_THAT(m_Output, HasSubstr("stylist: unknown option '--flying'\nusage: stylist"));
    EXPECT_EQ(Client("--headless --language fr"), 2);
    EXPECT_THAT(m_Output, HasSubstr("ko or en"));
    EXPECT_EQ(Client("--headless --script"), 2);
    EXPECT_THAT(m_Output, HasSubstr("stylist: option --script needs a value\n"));
    EXPECT_EQ(Client("--help"), 0);
    EXPECT_THAT(m_Output, HasSubstr("usage: stylist [--headless] [--script FILE]"));
    // This replaces the valid settings for the rest of the test, so the cases that need good
    // settings come before it.
    Write("client.json", R"({"no_such_key": 1})");
    EXPECT_EQ(Client("--headless --script x"), 2);
    EXPECT_THAT(m_Output, HasSubstr("no_such_key"));
    // The "--name=VALUE" form is the same option.
    EXPECT_EQ(Client("--headless --settings=" + Quote(m_Folder / "missing.json")), 2);
    EXPECT_THAT(m_Output, HasSubstr("missing.json does not exist"));
}

// The outfit codec's command-line face: the code's round trip, and a bad
// costume or code gives 2 with the reason on standard error and nothing on
// standard output.
TEST_F(ClientScriptTest, EncodesAndDecodesOutfitCodes) {
    // Unlike Client, this keeps the two output streams in separate files, because the checks below
    // need to know which stream a message went to. It also passes none of the fixed options.
    const auto run = [this](const std::string& args, std::string* out, std::string* err) {
        const std::string command = Quote(m_Program) + " " + args + " > " + Quote(m_Folder / "out.txt") +
                                    " 2> " + Quote(m_Folder / "err.txt");
        const int status = std::system(command.c_str());
        *out = Read(m_Folder / "out.txt");
        *err = Read(m_Folder / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::string costume = "0,113,-1,250,-1,-1,-1,350,400,452,-1,-1,604,-1,-1,-1,-1,851,-1,-1";
    std::string out, err;
    ASSERT_EQ(run("--encode-outfit " + costume, &out, &err), 0) << err;
    // A code is "1" followed by 5 to 39 characters from digits and capitals without I, L, O and U.
    // The assertion is fatal because the lines below index into the code, up to place 4, and need
    // at least that length.
    ASSERT_THAT(out, testing::MatchesRegex("1[0-9A-HJKMNP-TV-Z]{5,39}\n"));
    // Drops the line break that ends the output, so the code can be put into further commands.
    const std::string code = out.substr(0, out.size() - 1);
    EXPECT_EQ(run("--decode-outfit " + code, &out, &err), 0) << err;
    EXPECT_EQ(out, costume + "\n");
    EXPECT_EQ(run("--decode-outfit=" + code, &out, &err), 0) << err;

    struct Bad {
        std::string args;
        std::string reason;
    };
    std::string misspelt = code;
    // The replacement is always a different letter that codes may contain, and the length stays
    // the same, so the code looks well formed and has to be caught by its check.
    misspelt[3] = misspelt[3] == 'A' ? 'B' : 'A';
    // Places in the messages count from 1: the "I" is put at index 2 and reported at place 3. The
    // last case gives two valid arguments that are refused for being used together.
    const std::vector<Bad> bad = {
        {"--encode-outfit 0,-1,-1", "3 values where a costume has 20"},
        {"--encode-outfit 0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,x", "value 20 ('x')"},
        {"--decode-outfit 1AB", "wrong length (3 characters"},
        {"--decode-outfit " + code.substr(0, 2) + "I" + code.substr(3), "character 'I' at place 3"},
        {"--decode-outfit 9" + code.substr(1), "version '9'"},
        {"--decode-outfit " + misspelt, "fails its check"},
        {"--decode-outfit " + code + " --encode-outfit " + costume, "do not go together"},
    };
    for (const Bad& b : bad) {
        EXPECT_EQ(run(b.args, &out, &err), 2) << b.args;
        EXPECT_THAT(err, HasSubstr(b.reason)) << b.args;
        // The shell empties out.txt at the start of each run, so output from an earlier case
        // cannot show up here.
        EXPECT_EQ(out, "") << b.args;
    }
}

}  // namespace
