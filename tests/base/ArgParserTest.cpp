/*
 * Checks the command-line parser mostly through tables that pair argument words with the text they
 * must yield. Two helpers do the work: one declares options alone, the other options followed by a
 * command and its remaining words. Each builds a new parser over local variables, parses once, and
 * turns either the stored values or the error into one string, so a row compares the whole
 * outcome. The parser writes through the addresses it was given, so those variables must live as
 * long as it does. The later tests cover reuse across parses, the usage text, and declarations
 * that throw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "base/ArgParser.h"

namespace {

using base::ArgParser;
using testing::HasSubstr;
using testing::Not;

// A program with options only: what a parse leaves, written as the fields that
// differ from the defaults, or "error: " and the message.
struct Values {
    bool headless = false;
    bool help = false;
    std::string settings;
    // The default 3 is repeated in Describe, as is 0.5 for the ratio; change both places together,
    // or an untouched field would start to show up in every expected text.
    int count = 3;
    double ratio = 0.5;
    std::string language;
};

std::string Describe(const Values& v) {
    std::ostringstream text;
    if (v.headless) text << " headless";
    if (v.help) text << " help";
    if (!v.settings.empty()) text << " settings=" << v.settings;
    if (v.count != 3) text << " count=" << v.count;
    if (v.ratio != 0.5) text << " ratio=" << v.ratio;
    if (!v.language.empty()) text << " language=" << v.language;
    // Every part begins with a space, so the first character is cut off. The empty case is handled
    // apart because substr(1) on an empty string throws std::out_of_range.
    return text.str().empty() ? "" : text.str().substr(1);
}

// The returned parser keeps pointers into v, so v must outlive it. Alias, Hidden and OneOf act on
// the declaration just before them: moving the OneOf line would restrict some other option instead
// of --language.
ArgParser Declare(Values& v) {
    ArgParser args("prog");
    args.Flag("--headless", &v.headless)
        .Flag("--help", &v.help)
        .Alias("-h")
        .Hidden()
        .Option("--settings", "PATH", &v.settings)
        .Option("--count", "N", &v.count)
        .Option("--ratio", "R", &v.ratio)
        .Option("--language", "ko|en", &v.language)
        .OneOf({"ko", "en"});
    return args;
}

// Fresh values for each call keep one row from leaking into the next. When the parse fails only
// the message is returned, so these rows say nothing about what a failed parse has already stored.
std::string RunOptions(const std::vector<std::string>& words) {
    Values values;
    std::string error;
    if (!Declare(values).Parse(words, &error)) return "error: " + error;
    return Describe(values);
}

// The rows fix several rules. An option's name ends at the first '=', so "--settings=a=b" stores
// "a=b". An empty value counts as no value in both spellings. A number must use up the whole word,
// so " 3", "3.5" and "1.5x" fail, and so does a whole number too big for int. "-5" is treated as a
// plain argument while "-x" is an unknown option, and after "--" even "--headless" is a plain
// argument.
TEST(ArgParser, OptionsAndFlags) {
    const struct {
        std::vector<std::string> words;
        std::string expected;
    } cases[] = {
        {{}, ""},
        {{"--headless"}, "headless"},
        {{"-h"}, "help"},
        {{"--settings", "a.json"}, "settings=a.json"},
        {{"--settings=a.json"}, "settings=a.json"},
        {{"--settings=a=b"}, "settings=a=b"},
        // The word after an option is its value, whatever it looks like.
        {{"--settings", "--headless"}, "settings=--headless"},
        {{"--settings", "a", "--settings", "b"}, "settings=b"},
        {{"--count", "-4", "--ratio", "2.25", "--headless"}, "headless count=-4 ratio=2.25"},
        {{"--count=12", "--ratio=-1e3"}, "count=12 ratio=-1000"},
        {{"--language", "en"}, "language=en"},

        {{"--flying"}, "error: unknown option '--flying'"},
        {{"--flying=high"}, "error: unknown option '--flying=high'"},
        {{"-x"}, "error: unknown option '-x'"},
        {{"--settings"}, "error: option --settings needs a value"},
        {{"--settings="}, "error: option --settings needs a value"},
        {{"--settings", ""}, "error: option --settings needs a value"},
        {{"--headless", "--count"}, "error: option --count needs a value"},
        {{"--headless=yes"}, "error: option --headless takes no value"},
        {{"--count", "many"}, "error: option --count wants a whole number, not 'many'"},
        {{"--count", "3.5"}, "error: option --count wants a whole number, not '3.5'"},
        {{"--count", " 3"}, "error: option --count wants a whole number, not ' 3'"},
        {{"--count", "99999999999"}, "error: option --count wants a whole number, not '99999999999'"},
        {{"--ratio", "fast"}, "error: option --ratio wants a number, not 'fast'"},
        {{"--ratio", "inf"}, "error: option --ratio wants a number, not 'inf'"},
        {{"--ratio=1.5x"}, "error: option --ratio wants a number, not '1.5x'"},
        {{"--language", "fr"}, "error: option --language wants ko or en, not 'fr'"},
        {{"stray"}, "error: unexpected argument 'stray'"},
        {{"-5"}, "error: unexpected argument '-5'"},
        {{"--", "--headless"}, "error: unexpected argument '--headless'"},
    };
    // The words are printed with a failure, since the expected text alone would not tell which row
    // broke.
    for (const auto& c : cases) EXPECT_EQ(RunOptions(c.words), c.expected) << testing::PrintToString(c.words);
}

// A program with a subcommand: the options come first, then the command's words as they are.
struct Command {
    std::string settings;
    bool verbose = false;
    std::string name;
    std::vector<std::string> words;
};

// The command's remaining words are bracketed so that their boundaries show: "ban 7 --spam" ends
// in "ban [7] [--spam]", which differs from one word holding a space. Rest is declared last
// because a positional after it throws.
std::string RunCommand(const std::vector<std::string>& words) {
    Command command;
    ArgParser args("tool");
    args.Option("--settings", "FILE", &command.settings)
        .Required()
        .Flag("--verbose", &command.verbose)
        .Positional("COMMAND", &command.name)
        .Rest("ARGS", &command.words);
    std::string error;
    if (!args.Parse(words, &error)) return "error: " + error;
    std::string text =
        "settings=" + command.settings + (command.verbose ? " verbose" : "") + " " + command.name;
    for (const std::string& word : command.words) text += " [" + word + "]";
    return text;
}

// The first plain word ends the options. In "--verbose show --settings s" the command is show, and
// "--settings" and "s" become its words, so the required option is reported as not given. "--" is
// dropped and makes the next word the command even if it starts with dashes, while a lone "-" is
// itself a plain word.
TEST(ArgParser, PositionalWordsAndTheRest) {
    const struct {
        std::vector<std::string> words;
        std::string expected;
    } cases[] = {
        {{"--settings", "s", "show"}, "settings=s show"},
        {{"--verbose", "--settings=s", "ban", "7", "abusive", "names"},
         "settings=s verbose ban [7] [abusive] [names]"},
        // After the command, option-like words and negative numbers are its own.
        {{"--settings", "s", "ban", "7", "--spam"}, "settings=s ban [7] [--spam]"},
        {{"--settings", "s", "ban", "--verbose"}, "settings=s ban [--verbose]"},
        {{"--settings", "s", "mail", "7", "Mail", "-5"}, "settings=s mail [7] [Mail] [-5]"},
        {{"--settings", "s", "--", "--odd", "x"}, "settings=s --odd [x]"},
        {{"--settings", "s", "-"}, "settings=s -"},

        {{"--settings", "s"}, "error: missing COMMAND"},
        {{"show"}, "error: option --settings is required"},
        {{"--verbose", "show", "--settings", "s"}, "error: option --settings is required"},
        {{"--settings", "s", "--quiet", "show"}, "error: unknown option '--quiet'"},
    };
    for (const auto& c : cases) EXPECT_EQ(RunCommand(c.words), c.expected) << testing::PrintToString(c.words);
}

TEST(ArgParser, ARestCanAskForWords) {
    std::string user;
    // Filled beforehand to show that a parse empties the list first, even a parse that then fails.
    std::vector<std::string> reason = {"left over from before"};
    ArgParser args("ban");
    // The 1 is the least number of words REASON takes. It also changes the synopsis: "REASON..."
    // stands without the brackets that an optional rest has.
    args.Positional("USER", &user).Rest("REASON", &reason, 1);
    std::string error;
    EXPECT_FALSE(args.Parse({"7"}, &error));
    EXPECT_EQ(error, "missing REASON");
    EXPECT_THAT(reason, testing::IsEmpty());
    // With both absent, the positional is the one reported, as it comes first.
    EXPECT_FALSE(args.Parse({}, &error));
    EXPECT_EQ(error, "missing USER");
    ASSERT_TRUE(args.Parse({"7", "spam"}, &error)) << error;
    EXPECT_EQ(user, "7");
    EXPECT_THAT(reason, testing::ElementsAre("spam"));
    EXPECT_EQ(args.Synopsis(), "ban USER REASON...");
}

TEST(ArgParser, TheUsageFollowsTheDeclarations) {
    // The client's options, wrapped under the program's name before 80 columns.
    std::string text;
    std::filesystem::path path;
    // The options below share a few variables, which does no harm because this test never parses.
    bool flag = false;
    ArgParser client("stylist");
    client.Flag("--headless", &flag)
        .Flag("--help", &flag)
        .Alias("-h")
        .Hidden()
        .Option("--script", "FILE", &path)
        .Option("--settings", "PATH", &path)
        .Option("--data-dir", "DIR", &path)
        .Option("--device-id", "ID", &text)
        .Option("--language", "ko|en", &text)
        .OneOf({"ko", "en"})
        .Option("--resources", "DIR", &path);
    // The first line is 78 characters long and " [--device-id ID]" would take it to 95, so the
    // item moves down, indented by the 15 characters of "usage: stylist ". The hidden --help
    // appears nowhere.
    EXPECT_EQ(client.Usage(),
              "usage: stylist [--headless] [--script FILE] [--settings PATH] [--data-dir DIR]\n"
              "               [--device-id ID] [--language ko|en] [--resources DIR]\n");
    EXPECT_THAT(client.Synopsis(), Not(HasSubstr("help")));
    EXPECT_THAT(client.Synopsis(), Not(HasSubstr("\n")));

    ArgParser server("stylist-server admin");
    std::vector<std::string> rest;
    server.Option("--settings", "FILE", &text)
        .Required()
        .Positional("COMMAND", &text)
        .Rest("ARGUMENTS", &rest);
    // A required option loses its brackets, as does the positional.
    EXPECT_EQ(server.Synopsis(), "stylist-server admin --settings FILE COMMAND [ARGUMENTS...]");
    // An item wider than the line still goes after the program's name, not under it.
    EXPECT_EQ(server.Usage(20),
              "usage: stylist-server admin --settings FILE\n"
              "                            COMMAND\n"
              "                            [ARGUMENTS...]\n");
}

TEST(ArgParser, DeclarationMistakesAreCaughtAtOnce) {
    bool flag = false;
    // Nothing has been declared yet for the alias to belong to. No Parse call is made in this
    // test, so the exception must come from the declaration itself.
    EXPECT_THROW(ArgParser("prog").Alias("-x"), std::logic_error);
    // A flag takes no value, so there is nothing for a list of choices to restrict.
    EXPECT_THROW(ArgParser("prog").Flag("--x", &flag).OneOf({"a"}), std::logic_error);
    std::string word;
    std::vector<std::string> rest;
    // The rest takes every word that is left, so a positional declared after it could never be
    // filled.
    EXPECT_THROW(ArgParser("prog").Rest("ARGS", &rest).Positional("LAST", &word), std::logic_error);
}

}  // namespace
