#pragma once
// One C++ source file prepared for a plain-text scan: comments blanked out
// (line breaks kept, so offsets still map to lines), string literals kept.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stylist::content {

// A call found in a source file: where it is and its top-level arguments as written.
struct CallSite {
    std::size_t m_Offset = 0;
    std::vector<std::string> m_Args;
};

class SourceText {
  public:
    SourceText(std::string path, std::string_view text);

    const std::string& Path() const { return m_Path; }
    // The text with every comment replaced by spaces.
    const std::string& Code() const { return m_Code; }
    // 1-based line of an offset into Code().
    int LineOf(std::size_t offset) const;

    // Every call of `name(...)`: the name as a whole word followed by '('. Calls written
    // as `x.name(` or `x->name(` count only when `memberCalls` is true.
    std::vector<CallSite> Calls(std::string_view name, bool memberCalls) const;

    // The string literals ("..." with the usual escapes) in a piece of code, unescaped.
    static std::vector<std::string> StringLiterals(std::string_view code);
    // The constant names (k followed by a capital letter, optionally qualified as
    // `Class::kName`) in a piece of code, each with its qualifier ("" when none).
    struct ConstantUse {
        std::string m_Qualifier;
        std::string m_Name;
    };
    static std::vector<ConstantUse> Constants(std::string_view code);
    // The piece as a decimal integer literal, or nothing.
    static std::optional<int> IntLiteral(std::string_view code);

  private:
    std::string m_Path;
    std::string m_Code;
    std::vector<std::size_t> m_LineStarts;
    std::vector<bool> m_InLiteral;  // per offset of m_Code
};

}  // namespace stylist::content
