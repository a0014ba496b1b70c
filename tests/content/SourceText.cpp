/*
 * Prepares source text once, then answers pattern queries on it without parsing C++. The
 * constructor overwrites comments with spaces in place, so the length and line breaks stay the
 * same and an offset in m_Code still leads to the right line through LineOf. It also marks the
 * offsets that lie inside literals, which Calls uses to pass over names in strings. The argument
 * texts that Calls returns can be handed to the static helpers, which pick out literals, constants
 * and integers and use no object state.
 */
#include "tests/content/SourceText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <regex>

namespace stylist::content {
namespace {

// The cast matters because std::isalnum is undefined for negative values, which a plain char can
// hold for bytes above 127.
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Skips a "..." or '...' literal starting at `i`; returns the offset just past it.
std::size_t SkipQuoted(std::string_view text, std::size_t i) {
    const char quote = text[i++];
    // A line break also ends the literal, so a stray quote cannot swallow the rest of the file. An
    // escaped character is stepped over together with its backslash, so `\"` does not close the
    // string.
    while (i < text.size() && text[i] != quote && text[i] != '\n') {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        ++i;
    }
    // The limit applies when the text ends before a closing quote: `i` is then already at the end,
    // and one more would be out of range.
    return std::min(i + 1, text.size());
}

std::string TrimmedCopy(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])) != 0) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])) != 0) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

SourceText::SourceText(std::string path, std::string_view text) : m_Path(std::move(path)), m_Code(text) {
    // Blank comments, leaving literals alone so that "http://" inside a string survives.
    for (std::size_t i = 0; i < m_Code.size();) {
        const char c = m_Code[i];
        if (c == '"' || c == '\'') {
            // A digit separator (1'000) is not a character literal.
            if (c == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(m_Code[i - 1])) != 0) {
                ++i;
                continue;
            }
            const std::size_t end = SkipQuoted(m_Code, i);
            // The marks are sized at the first literal, so they stay empty for a text without any.
            // Readers must check the size before indexing.
            if (m_InLiteral.size() < m_Code.size()) m_InLiteral.resize(m_Code.size(), false);
            std::fill(m_InLiteral.begin() + static_cast<std::ptrdiff_t>(i),
                      m_InLiteral.begin() + static_cast<std::ptrdiff_t>(end), true);
            i = end;
        } else if (c == '/' && i + 1 < m_Code.size() && m_Code[i + 1] == '/') {
            while (i < m_Code.size() && m_Code[i] != '\n') m_Code[i++] = ' ';
        } else if (c == '/' && i + 1 < m_Code.size() && m_Code[i + 1] == '*') {
            const std::size_t end = m_Code.find("*/", i + 2);
            // A block comment that is never closed is blanked to the end of the text.
            const std::size_t stop = end == std::string::npos ? m_Code.size() : end + 2;
            for (; i < stop; ++i)
                if (m_Code[i] != '\n') m_Code[i] = ' ';
        } else {
            ++i;
        }
    }
    m_LineStarts.push_back(0);
    for (std::size_t i = 0; i < m_Code.size(); ++i)
        if (m_Code[i] == '\n') m_LineStarts.push_back(i + 1);
}

int SourceText::LineOf(std::size_t offset) const {
    const auto it = std::upper_bound(m_LineStarts.begin(), m_LineStarts.end(), offset);
    return static_cast<int>(it - m_LineStarts.begin());
}

std::vector<CallSite> SourceText::Calls(std::string_view name, bool memberCalls) const {
    std::vector<CallSite> calls;
    const std::string_view code = m_Code;
    // The search resumes one character after the last hit, not after the closing bracket, so calls
    // nested in another call's arguments are found too. Declarations and definitions of the same
    // form are also returned.
    for (std::size_t at = code.find(name); at != std::string_view::npos; at = code.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if (at < m_InLiteral.size() && m_InLiteral[at]) continue;  // words inside a string are no call
        if ((at > 0 && IsWordChar(code[at - 1])) || (end < code.size() && IsWordChar(code[end]))) continue;
        std::size_t open = end;
        while (open < code.size() && (code[open] == ' ' || code[open] == '\t')) ++open;
        if (open >= code.size() || code[open] != '(') continue;
        if (!memberCalls) {
            std::size_t before = at;
            while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1])) != 0) --before;
            const bool dot = before >= 1 && code[before - 1] == '.';
            const bool arrow = before >= 2 && code[before - 1] == '>' && code[before - 2] == '-';
            if (dot || arrow) continue;
        }
        // Arguments up to the matching ')', split at top-level commas.
        CallSite call;
        call.m_Offset = at;
        int depth = 0;
        std::size_t argStart = open + 1;
        bool closed = false;
        for (std::size_t i = open + 1; i < code.size() && !closed;) {
            const char c = code[i];
            if (c == '"' || (c == '\'' && !std::isalnum(static_cast<unsigned char>(code[i - 1])))) {
                i = SkipQuoted(code, i);
                continue;
            }
            // Commas inside nested brackets do not split: `F(a, G(b, c))` gives "a" and "G(b, c)",
            // because the second comma is met at depth 1.
            if (c == '(' || c == '[' || c == '{') ++depth;
            if ((c == ')' || c == ']' || c == '}') && depth > 0) {
                --depth;
            } else if (c == ')' || (c == ',' && depth == 0)) {
                const std::string arg = TrimmedCopy(code.substr(argStart, i - argStart));
                // `F()` gives no arguments, but an empty piece before a comma is kept so that
                // later arguments keep their index.
                if (!arg.empty() || c == ',') call.m_Args.push_back(arg);
                argStart = i + 1;
                closed = c == ')';
            }
            ++i;
        }
        // If the text ends before the matching bracket, the candidate is dropped.
        if (closed) calls.push_back(std::move(call));
    }
    return calls;
}

std::vector<std::string> SourceText::StringLiterals(std::string_view code) {
    std::vector<std::string> literals;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '\'' && (i == 0 || std::isalnum(static_cast<unsigned char>(code[i - 1])) == 0)) {
            // SkipQuoted returns the offset past the literal and the loop adds one, hence the
            // minus one.
            i = SkipQuoted(code, i) - 1;
            continue;
        }
        if (code[i] != '"') continue;
        std::string value;
        std::size_t j = i + 1;
        for (; j < code.size() && code[j] != '"' && code[j] != '\n'; ++j) {
            if (code[j] == '\\' && j + 1 < code.size()) {
                const char e = code[++j];
                // Other escaped characters stand for themselves, which turns `\"` into a quote and
                // `\\` into one backslash.
                value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                value += code[j];
            }
        }
        literals.push_back(std::move(value));
        i = j;
    }
    return literals;
}

std::vector<SourceText::ConstantUse> SourceText::Constants(std::string_view code) {
    // Group 1 takes the whole chain of `Name::` prefixes, which may be empty, and group 2 the
    // constant itself. The pattern is compiled once, on first use.
    static const std::regex kConstant(R"(((?:\w+::)*)\b(k[A-Z]\w*)\b)");
    // Literals are blanked first, so that a "kName" inside quotes is no constant.
    std::string bare(code);
    for (std::size_t i = 0; i < bare.size(); ++i) {
        if (bare[i] != '"') continue;
        const std::size_t end = SkipQuoted(bare, i);
        std::fill(bare.begin() + static_cast<std::ptrdiff_t>(i),
                  bare.begin() + static_cast<std::ptrdiff_t>(end), ' ');
        i = end - 1;
    }
    std::vector<ConstantUse> uses;
    for (std::sregex_iterator it(bare.begin(), bare.end(), kConstant), end; it != end; ++it) {
        std::string qualifier = (*it)[1].str();
        if (qualifier.size() >= 2) qualifier.resize(qualifier.size() - 2);
        // Only the class nearest the name qualifies it: stylist::Stage::kX -> Stage.
        if (const std::size_t sep = qualifier.rfind("::"); sep != std::string::npos)
            qualifier = qualifier.substr(sep + 2);
        uses.push_back({qualifier, (*it)[2].str()});
    }
    return uses;
}

std::optional<int> SourceText::IntLiteral(std::string_view code) {
    const std::string text = TrimmedCopy(code);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole piece: "12" gives 12 and "-5" gives -5, while "12u" and
    // "0x10" stop early and give nothing, as does a value too large for int.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace stylist::content
