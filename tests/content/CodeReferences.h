#pragma once
// The resource names and text codes that the client's source names, found by
// a plain scan rather than by compiling it. What the scan recognises:
//
// - Constants: `kName = "text"` (a string constant) and `kName = 123;` (an
//   integer constant), also initialised with {...} or (...), anywhere in a
//   file. A constant is named k followed by a capital letter, as every
//   constant of the client is.
// - References: the arguments of calls to the names a caller asks for
//   (PlaySound, SetSpriteName, GetErrorText, ...). A string argument counts
//   when it holds string literals or string constants (both branches of a
//   `?:` count); an integer argument when it is a decimal literal or holds
//   integer constants. Anything else (a variable, a table field) is decided at
//   run time and is left to the table checks.
// - Assignments: `field = <literal or constant>;` for the field names asked for.
//
// A constant used as `Class::kName` resolves to the one Class.h or Class.cpp
// defines; unqualified, to the definition in the same file, else in the
// header of the file's class (SelectCharWindowRequests.cpp reads
// SelectCharWindow.h), else every definition of that name.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/content/SourceText.h"

namespace stylist::content {

// One name or code the source asks for, with where it asks.
struct Reference {
    std::string m_File;  // path relative to the scanned root
    int m_Line = 0;
    std::string m_Value;  // the name, or the code in decimal
    std::string m_Via;    // the constant it came through, "" for a literal

    std::string Where() const;
};

class CodeReferences {
  public:
    void AddFile(std::string path, std::string_view text);
    // Adds every *.cpp and *.h below `root/folder`, named relative to `root`.
    void AddTree(const std::string& root, const std::string& folder);

    std::size_t FileCount() const { return m_Files.size(); }

    // String names given as argument `argIndex` of calls to `callee`.
    std::vector<Reference> StringArguments(std::string_view callee, std::size_t argIndex,
                                           bool memberCalls = true) const;
    // Integer codes given as argument `argIndex` of calls to `callee`.
    std::vector<Reference> IntArguments(std::string_view callee, std::size_t argIndex,
                                        bool memberCalls = true) const;
    // String names assigned to a field or variable called `name`.
    std::vector<Reference> StringAssignments(std::string_view name) const;
    // Every integer constant whose name matches `pattern` (std::regex, whole name).
    std::vector<Reference> IntConstantsNamed(const std::string& pattern) const;

    // Constants used in an argument that the scan could not resolve, as "file:line: kName".
    const std::set<std::string>& Unresolved() const { return m_Unresolved; }

  private:
    struct Definition {
        std::string m_File;
        int m_Line = 0;
        std::string m_Value;
        bool m_isInt = false;
    };

    std::vector<Definition> Resolve(const SourceText& from, const SourceText::ConstantUse& use,
                                    bool wantInt) const;
    void CollectArgument(const SourceText& file, std::size_t offset, std::string_view arg, bool wantInt,
                         std::vector<Reference>& out) const;

    std::vector<SourceText> m_Files;
    std::multimap<std::string, Definition> m_Constants;
    mutable std::set<std::string> m_Unresolved;
};

}  // namespace stylist::content
