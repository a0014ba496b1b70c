/*
 * Gathers the strings and integers that source code passes to named calls or assigns to named
 * variables, each with its file and line. Files are added first, which stores their text and
 * records their k-named constants; the queries then scan the stored text and replace a constant by
 * its value. Add every file before the first query, because a constant can be resolved only once
 * its defining file is known. Names that can't be resolved are noted in a shared set, which even
 * the const queries extend.
 */
#include "tests/content/CodeReferences.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace stylist::content {
namespace {

// Drops folder and extension, so TownHint.h and TownHint.cpp both give "TownHint" and count as one
// class.
std::string Stem(const std::string& path) {
    return fs::path(path).stem().string();
}

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string, not
// an error.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// Gives a form such as a.cpp:12: "shop" (kName); the bracketed part is left out when the value was
// written directly.
std::string Reference::Where() const {
    std::string where = m_File + ":" + std::to_string(m_Line) + ": \"" + m_Value + "\"";
    if (!m_Via.empty()) where += " (" + m_Via + ")";
    return where;
}

void CodeReferences::AddFile(std::string path, std::string_view text) {
    // Both patterns want a k and a capital letter, then =, { or ( and the value. The integer one
    // also wants a closing ; } , or ) after the digits, so kMargin = 320.0f and kSum = 2 + 3 are
    // passed over. Being static, they are compiled once for all files.
    static const std::regex kStringConstant(
        R"re(\b(k[A-Z]\w*)\s*(?:=\s*|\{\s*|\(\s*)"((?:[^"\\\n]|\\.)*)")re");
    static const std::regex kIntConstant(R"(\b(k[A-Z]\w*)\s*(?:=\s*|\{\s*|\(\s*)(-?[0-9]+)\s*[;},)])");
    SourceText source(std::move(path), text);
    const std::string& code = source.Code();
    for (std::sregex_iterator it(code.begin(), code.end(), kStringConstant), end; it != end; ++it) {
        // The pattern captures the text without its quotes. They are put back so that the literal
        // parser can read it like any other string.
        const std::vector<std::string> literal = SourceText::StringLiterals("\"" + (*it)[2].str() + "\"");
        m_Constants.emplace((*it)[1].str(),
                            Definition{source.Path(), source.LineOf(static_cast<std::size_t>(it->position())),
                                       literal.empty() ? std::string() : literal.front(), false});
    }
    for (std::sregex_iterator it(code.begin(), code.end(), kIntConstant), end; it != end; ++it) {
        m_Constants.emplace((*it)[1].str(),
                            Definition{source.Path(), source.LineOf(static_cast<std::size_t>(it->position())),
                                       (*it)[2].str(), true});
    }
    // Moved in last, because the loops above still use the source's code, path and line numbers.
    m_Files.push_back(std::move(source));
}

// Paths are stored relative to the root with forward slashes, so they compare equally on every
// platform. A missing folder throws from the directory iterator.
void CodeReferences::AddTree(const std::string& root, const std::string& folder) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / folder)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());  // a stable order for stable messages
    for (const fs::path& path : paths) AddFile(fs::relative(path, root).generic_string(), Slurp(path));
}

// Several files may define the same constant name, so the candidates are narrowed step by step:
// the qualifier's file, the using file, a file of the same class, and finally all of them. An
// empty result means that no definition of the wanted kind exists.
std::vector<CodeReferences::Definition> CodeReferences::Resolve(const SourceText& from,
                                                                const SourceText::ConstantUse& use,
                                                                bool wantInt) const {
    std::vector<Definition> all;
    const auto [first, last] = m_Constants.equal_range(use.m_Name);
    for (auto it = first; it != last; ++it)
        if (it->second.m_isInt == wantInt) all.push_back(it->second);
    auto pick = [&all](auto&& keep) {
        std::vector<Definition> picked;
        std::copy_if(all.begin(), all.end(), std::back_inserter(picked), keep);
        return picked;
    };
    // TownHint::kTextTapShop looks in files with the stem TownHint. If none defines it, the
    // qualifier is ignored and the search goes on.
    if (!use.m_Qualifier.empty()) {
        auto byClass = pick([&](const Definition& d) { return Stem(d.m_File) == use.m_Qualifier; });
        if (!byClass.empty()) return byClass;
    }
    if (auto same = pick([&](const Definition& d) { return d.m_File == from.Path(); }); !same.empty())
        return same;
    const std::string stem = Stem(from.Path());
    // A file belongs to the same class if its stem begins the user's stem: TownStoreServerTest.cpp
    // may use constants from TownStore.h. An empty stem is excluded because it would match every
    // file.
    auto ownClass = pick([&](const Definition& d) {
        const std::string other = Stem(d.m_File);
        return !other.empty() && stem.compare(0, other.size(), other) == 0;
    });
    if (!ownClass.empty()) return ownClass;
    return all;
}

void CodeReferences::CollectArgument(const SourceText& file, std::size_t offset, std::string_view arg,
                                     bool wantInt, std::vector<Reference>& out) const {
    const int line = file.LineOf(offset);
    if (wantInt) {
        // An argument that is a plain number is complete, so no constants are searched for.
        if (const auto literal = SourceText::IntLiteral(arg)) {
            out.push_back({file.Path(), line, std::to_string(*literal), ""});
            return;
        }
    } else {
        // Strings don't return early: an argument such as open ? "a" : kB can hold both a literal
        // and a constant.
        for (const std::string& literal : SourceText::StringLiterals(arg))
            out.push_back({file.Path(), line, literal, ""});
    }
    for (const SourceText::ConstantUse& use : SourceText::Constants(arg)) {
        const std::vector<Definition> defs = Resolve(file, use, wantInt);
        if (defs.empty()) {
            m_Unresolved.insert(file.Path() + ":" + std::to_string(line) + ": " + use.m_Name);
            continue;
        }
        // Definitions that agree on the value give one reference for this use; differing values
        // are each reported.
        std::set<std::string> seen;
        for (const Definition& d : defs)
            if (seen.insert(d.m_Value).second) out.push_back({file.Path(), line, d.m_Value, use.m_Name});
    }
}

// The argument index counts from zero, and calls with fewer arguments are skipped.
std::vector<Reference> CodeReferences::StringArguments(std::string_view callee, std::size_t argIndex,
                                                       bool memberCalls) const {
    std::vector<Reference> refs;
    for (const SourceText& file : m_Files)
        for (const CallSite& call : file.Calls(callee, memberCalls))
            if (argIndex < call.m_Args.size())
                CollectArgument(file, call.m_Offset, call.m_Args[argIndex], false, refs);
    return refs;
}

std::vector<Reference> CodeReferences::IntArguments(std::string_view callee, std::size_t argIndex,
                                                    bool memberCalls) const {
    std::vector<Reference> refs;
    for (const SourceText& file : m_Files)
        for (const CallSite& call : file.Calls(callee, memberCalls))
            if (argIndex < call.m_Args.size())
                CollectArgument(file, call.m_Offset, call.m_Args[argIndex], true, refs);
    return refs;
}

// The name goes into the pattern unescaped, so regex characters in it keep their special meaning.
// The value runs to the next semicolon, and its own offset, not the name's, decides the reported
// line.
std::vector<Reference> CodeReferences::StringAssignments(std::string_view name) const {
    // `name = value;` but not `name == value`, and not `other_name = value`.
    const std::regex assignment("(^|[^\\w])" + std::string(name) + R"(\s*=\s*([^=;][^;]*);)");
    std::vector<Reference> refs;
    for (const SourceText& file : m_Files) {
        const std::string& code = file.Code();
        for (std::sregex_iterator it(code.begin(), code.end(), assignment), end; it != end; ++it)
            CollectArgument(file, static_cast<std::size_t>(it->position(2)), (*it)[2].str(), false, refs);
    }
    return refs;
}

// The pattern must match the whole name: k.*Id accepts kCloseBtnId but not kCloseBtnIds. The
// references point to the definitions, not to places of use.
std::vector<Reference> CodeReferences::IntConstantsNamed(const std::string& pattern) const {
    const std::regex name(pattern);
    std::vector<Reference> refs;
    for (const auto& [constant, def] : m_Constants)
        if (def.m_isInt && std::regex_match(constant, name))
            refs.push_back({def.m_File, def.m_Line, def.m_Value, constant});
    return refs;
}

}  // namespace stylist::content
