/*
 * Turns command-line words into values stored through pointers the caller registered beforehand.
 * The declaring methods append to m_Options and m_Words and return the parser, so calls chain; the
 * typed Option overloads wrap their target in a Reader and meet in the general one. Parse walks
 * the words once, hands options to ReadOption, which finds the declaration and runs its Reader,
 * and fills positional words in declaration order. Only after the walk does it check what is
 * required. The usage text comes from the same two lists. The targets are raw pointers, so they
 * must still be alive when Parse runs.
 */
#include "base/ArgParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/Strings.h"

namespace base {
namespace {

// "-5" and "-" are words, not options: a value may be negative.
bool LooksLikeOption(const std::string& word) {
    // The '.' test makes "-.5" a word as well. The cast is needed because isdigit is undefined for
    // negative char values, which bytes above 0x7F can be.
    return word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1])) &&
           word[1] != '.';
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// "a", "a or b", "a, b or c".
std::string Alternatives(const std::vector<std::string>& choices) {
    std::string text;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) text += i + 1 == choices.size() ? " or " : ", ";
        text += choices[i];
    }
    return text;
}

}  // namespace

ArgParser::ArgParser(std::string program) : m_Program(std::move(program)) {}

ArgParser& ArgParser::Flag(std::string name, bool* target) {
    // The empty value name is what marks a flag: ReadOption then refuses a value and calls the
    // reader with an empty text.
    m_Options.push_back({{std::move(name)}, "", "", [target](const std::string&) {
                             *target = true;
                             return true;
                         }});
    return *this;
}

ArgParser& ArgParser::Option(std::string name, std::string valueName, std::string* target) {
    return Option(std::move(name), std::move(valueName), "a value", [target](const std::string& text) {
        *target = text;
        return true;
    });
}

ArgParser& ArgParser::Option(std::string name, std::string valueName, std::filesystem::path* target) {
    return Option(std::move(name), std::move(valueName), "a path", [target](const std::string& text) {
        *target = text;
        return true;
    });
}

ArgParser& ArgParser::Option(std::string name, std::string valueName, int* target) {
    return Option(std::move(name), std::move(valueName), "a whole number", [target](const std::string& text) {
        // Text such as "12x", "+3" or a number too large for int gives nothing, and the target
        // keeps what it held.
        const std::optional<int> value = ParseNumber<int>(text);
        if (value) *target = *value;
        return value.has_value();
    });
}

ArgParser& ArgParser::Option(std::string name, std::string valueName, double* target) {
    return Option(std::move(name), std::move(valueName), "a number", [target](const std::string& text) {
        const std::optional<double> value = ParseNumber<double>(text);
        // from_chars also reads "inf" and "nan", so these have to be turned away separately.
        if (!value || !std::isfinite(*value)) return false;
        *target = *value;
        return true;
    });
}

ArgParser& ArgParser::Option(std::string name, std::string valueName, std::string wants, Reader read) {
    // Without a value name ReadOption would take the option for a flag and never read its value.
    // The check comes before the moves below because the message still needs the name.
    if (valueName.empty()) throw std::logic_error("ArgParser: option " + name + " needs a value name");
    m_Options.push_back({{std::move(name)}, std::move(valueName), std::move(wants), std::move(read)});
    return *this;
}

ArgParser& ArgParser::Positional(std::string name, std::string* target) {
    AfterTheRest(name);
    // Exactly one of the two pointers is given here and in Rest; a null `rest` tells Parse to
    // store one word and move on.
    m_Words.push_back({std::move(name), target, nullptr, 0});
    return *this;
}

ArgParser& ArgParser::Rest(std::string name, std::vector<std::string>* target, std::size_t atLeast) {
    AfterTheRest(name);
    m_Words.push_back({std::move(name), nullptr, target, atLeast});
    return *this;
}

void ArgParser::AfterTheRest(const std::string& name) const {
    // The rest takes every word left, so nothing after it would ever be filled.
    if (!m_Words.empty() && m_Words.back().rest != nullptr)
        throw std::logic_error("ArgParser: " + name + " after the rest");
}

ArgParser::OptionSpec& ArgParser::Last() {
    // A declaration mistake, found the first time the program runs.
    if (m_Options.empty()) throw std::logic_error("ArgParser: a modifier before any option");
    // The reference is good only until the next option is declared, since push_back may move the
    // elements; the modifiers use it at once.
    return m_Options.back();
}

ArgParser& ArgParser::Alias(std::string name) {
    // Find matches any of the names, while messages about required options and the usage show
    // names[0], so an alias goes at the end.
    Last().names.push_back(std::move(name));
    return *this;
}

ArgParser& ArgParser::Required() {
    Last().required = true;
    return *this;
}

ArgParser& ArgParser::Hidden() {
    Last().hidden = true;
    return *this;
}

ArgParser& ArgParser::OneOf(std::vector<std::string> choices) {
    OptionSpec& option = Last();
    if (option.valueName.empty()) throw std::logic_error("ArgParser: " + option.names[0] + " is a flag");
    // The message text must be built before the choices are moved into the reader below.
    option.wants = Alternatives(choices);
    // Wraps the reader already there instead of replacing it: a listed word must still pass the
    // old reader, which does the storing. An unlisted word never reaches it, so the target is
    // untouched.
    option.read = [choices = std::move(choices), read = std::move(option.read)](const std::string& text) {
        return std::find(choices.begin(), choices.end(), text) != choices.end() && read(text);
    };
    return *this;
}

const ArgParser::OptionSpec* ArgParser::Find(const std::string& name) const {
    // When two options share a name, the one declared first is found.
    for (const OptionSpec& option : m_Options)
        if (std::find(option.names.begin(), option.names.end(), name) != option.names.end()) return &option;
    return nullptr;
}

// The option at args[i] (and its value, moving i past it when it is the next word).
const ArgParser::OptionSpec* ArgParser::ReadOption(const std::vector<std::string>& args, std::size_t& i,
                                                   std::string* error) const {
    const std::string& arg = args[i];
    std::string name = arg;
    std::optional<std::string> value;
    // Only words starting with "--" are split, and at the first '=': "--name=a=b" gives the name
    // "--name" and the value "a=b". A word like "-h=x" is looked up whole.
    if (const auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
        name.resize(equals);
        value = arg.substr(equals + 1);
    }
    const OptionSpec* option = Find(name);
    if (option == nullptr) {
        *error = "unknown option " + Quoted(arg);
        return nullptr;
    }
    if (option->valueName.empty()) {
        // "--headless=" is refused too, because the optional holds a value even when that value is
        // empty.
        if (value) {
            *error = "option " + name + " takes no value";
            return nullptr;
        }
        option->read("");
        return option;
    }
    // The next word is taken whatever it looks like, so "--offset -5" works, and "--" in this
    // place is a value. Moving the caller's i keeps Parse from reading the word a second time.
    if (!value && i + 1 < args.size()) value = args[++i];
    if (!value || value->empty()) {
        *error = "option " + name + " needs a value";
        return nullptr;
    }
    if (!option->read(*value)) {
        *error = "option " + name + " wants " + option->wants + ", not " + Quoted(*value);
        return nullptr;
    }
    return option;
}

bool ArgParser::Parse(const std::vector<std::string>& args, std::string* error) const {
    const bool hasRest =
        std::any_of(m_Words.begin(), m_Words.end(), [](const WordSpec& w) { return w.rest; });
    // Words are appended to a rest, so it starts empty on each call; the other targets keep their
    // defaults until a value arrives.
    for (const WordSpec& word : m_Words)
        if (word.rest != nullptr) word.rest->clear();
    // Holds declarations rather than names, so an option given by its alias still counts as
    // present.
    std::vector<const OptionSpec*> seen;
    std::size_t nextWord = 0;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first "--" is dropped; a later one is an ordinary word.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && LooksLikeOption(arg)) {
            const OptionSpec* option = ReadOption(args, i, error);
            // Values stored before the failing word stay stored.
            if (option == nullptr) return false;
            seen.push_back(option);
            continue;
        }
        if (nextWord == m_Words.size()) {
            *error = "unexpected argument " + Quoted(arg);
            return false;
        }
        // Any positional word ends the options here, even one that fills a single word declared
        // ahead of the rest.
        optionsEnded = optionsEnded || hasRest;
        const WordSpec& word = m_Words[nextWord];
        if (word.rest != nullptr) {
            // nextWord stays on the rest, which is the last declaration, so the "unexpected
            // argument" case cannot occur once it is reached.
            word.rest->push_back(arg);
        } else {
            *word.one = arg;
            ++nextWord;
        }
    }

    for (const OptionSpec& option : m_Options) {
        if (option.required && std::find(seen.begin(), seen.end(), &option) == seen.end()) {
            *error = "option " + option.names[0] + " is required";
            return false;
        }
    }
    // Words before nextWord are filled. A rest with atLeast 2 and one word stored is reported as
    // missing, while one with atLeast 0 passes empty.
    for (std::size_t w = nextWord; w < m_Words.size(); ++w) {
        const WordSpec& word = m_Words[w];
        if (word.rest == nullptr || word.rest->size() < word.atLeast) {
            *error = "missing " + word.name;
            return false;
        }
    }
    return true;
}

std::vector<std::string> ArgParser::SynopsisItems() const {
    std::vector<std::string> items;
    for (const OptionSpec& option : m_Options) {
        if (option.hidden) continue;
        std::string item = option.names[0];
        if (!option.valueName.empty()) item += " " + option.valueName;
        items.push_back(option.required ? item : "[" + item + "]");
    }
    for (const WordSpec& word : m_Words) {
        if (word.rest == nullptr)
            items.push_back(word.name);
        else
            items.push_back(word.atLeast > 0 ? word.name + "..." : "[" + word.name + "...]");
    }
    return items;
}

std::string ArgParser::Synopsis() const {
    std::string text = m_Program;
    for (const std::string& item : SynopsisItems()) text += " " + item;
    return text;
}

std::string ArgParser::Usage(std::size_t width) const {
    // For a program named "prog" this is 7 + 4 = 11 spaces; the space put before each item then
    // lines it up under the first one.
    const std::string indent(std::string("usage: ").size() + m_Program.size(), ' ');
    std::string text = "usage: " + m_Program;
    std::size_t lineStart = 0;
    // With a width of 80 and 70 columns used, an item of 9 characters still fits (70 + 1 + 9 = 80)
    // and one of 10 starts a new line. A line holding nothing but its indent is never broken, so
    // an overlong item leaves no blank line.
    for (const std::string& item : SynopsisItems()) {
        // The first item stays on the program's line however long it is.
        if (text.size() - lineStart + 1 + item.size() > width && text.size() - lineStart > indent.size()) {
            text += "\n" + indent;
            lineStart = text.size() - indent.size();
        }
        text += " " + item;
    }
    return text + "\n";
}

}  // namespace base
