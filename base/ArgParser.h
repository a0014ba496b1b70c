#pragma once
// A small command-line parser shared by the programs.
//
//   bool headless = false;
//   int connections = 16;  // the default is what the target holds before Parse
//   base::ArgParser args("stylist-load");
//   args.Flag("--headless", &headless).Option("--connections", "N", &connections);
//   if (!args.Parse(words, &error)) std::cerr << error << "\n" << args.Usage();
//
// Options start with "--" (or are a declared alias such as "-h") and may come
// in any order among the positional words; "--name VALUE" and "--name=VALUE"
// are the same. A word such as "-5" or "-" is positional. "--" ends the
// options. When a Rest is declared, the options end at the first positional
// word too, so that the words of a subcommand ("ban 7 --spam") pass through
// as they are.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace base {

class ArgParser {
  public:
    // Stores the text of one value; false when the text is not a value of its kind.
    using Reader = std::function<bool(const std::string& text)>;

    explicit ArgParser(std::string program);

    ArgParser& Flag(std::string name, bool* target);
    ArgParser& Option(std::string name, std::string valueName, std::string* target);
    ArgParser& Option(std::string name, std::string valueName, std::filesystem::path* target);
    ArgParser& Option(std::string name, std::string valueName, int* target);
    ArgParser& Option(std::string name, std::string valueName, double* target);
    // Any other kind: `wants` completes "option --name wants ..., not 'TEXT'".
    ArgParser& Option(std::string name, std::string valueName, std::string wants, Reader read);
    ArgParser& Positional(std::string name, std::string* target);
    // Every word left, at least `atLeast` of them.
    ArgParser& Rest(std::string name, std::vector<std::string>* target, std::size_t atLeast = 0);

    // These change the option declared last.
    ArgParser& Alias(std::string name);
    ArgParser& Required();
    ArgParser& Hidden();  // accepted, but left out of the usage
    ArgParser& OneOf(std::vector<std::string> choices);

    // Stores each value as it is read; false with a message naming the
    // option or word at fault in *error.
    bool Parse(const std::vector<std::string>& args, std::string* error) const;

    // "PROGRAM [--flag] [--option VALUE] --required VALUE WORD [REST...]".
    std::string Synopsis() const;
    // "usage: " and the synopsis, wrapped under the program's name before
    // `width` columns, with a final newline.
    std::string Usage(std::size_t width = 80) const;

  private:
    struct OptionSpec {
        std::vector<std::string> names;  // the first is the one the usage shows
        std::string valueName;           // empty for a flag
        std::string wants;
        Reader read;
        bool required = false;
        bool hidden = false;
    };
    struct WordSpec {
        std::string name;
        std::string* one = nullptr;
        std::vector<std::string>* rest = nullptr;
        std::size_t atLeast = 0;
    };

    const OptionSpec* Find(const std::string& name) const;
    const OptionSpec* ReadOption(const std::vector<std::string>& args, std::size_t& i,
                                 std::string* error) const;
    void AfterTheRest(const std::string& name) const;
    OptionSpec& Last();
    std::vector<std::string> SynopsisItems() const;

    std::string m_Program;
    std::vector<OptionSpec> m_Options;
    std::vector<WordSpec> m_Words;
};

}  // namespace base
