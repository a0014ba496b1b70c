// The layers point one way. Every source file's quoted includes and its
// includes of SDL and Boost are checked against the folder it lives in, so a
// file that reaches up a layer (the server into the engine, the engine into
// the game) fails here, naming the file, the line and the rule.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string folder;                // relative to the source root, with a trailing slash
    std::vector<std::string> may;      // folders its quoted includes may name
    std::vector<std::string> mustNot;  // folders inside `may` it still must not name
};

// The most specific folder that holds a file decides.
const std::vector<Layer>& Layers() {
    static const std::vector<Layer> layers = {
        {"base/", {"base/"}, {}},
        {"protocol/", {"protocol/", "base/"}, {}},
        {"tables/", {"tables/", "base/"}, {}},
        {"engine/", {"engine/", "base/"}, {"engine/backends/sdl/"}},
        {"engine/backends/sdl/", {"engine/", "base/"}, {}},
        {"client/",
         {"client/", "engine/", "protocol/", "tables/", "base/"},
         {"engine/backends/sdl/", "client/desktop/"}},
        // The windowed platform joins only the program.
        {"client/desktop/", {"client/", "engine/", "protocol/", "tables/", "base/"}, {}},
        {"server/", {"server/", "protocol/", "tables/", "base/"}, {}},
    };
    return layers;
}

// System headers that belong to one layer only.
struct SystemRule {
    std::string prefix;                // as written inside <...>
    std::vector<std::string> allowed;  // folders (or files) that may include it
};

const std::vector<SystemRule>& SystemRules() {
    static const std::vector<SystemRule> rules = {
        {"SDL", {"engine/backends/sdl/"}},
        // Beast and Asio stay in the HTTP front's own sources (each costs seconds to compile).
        {"boost/", {"server/http/HttpServer.cpp"}},
        {"curl/", {"engine/backends/curl/"}},
        {"sqlite3", {"server/store/sqlite/", "server/admin/SqliteBackup.cpp"}},
        {"libpq", {"server/store/postgres/"}},
    };
    return rules;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

const Layer* LayerOf(const std::string& file) {
    const Layer* best = nullptr;
    for (const Layer& layer : Layers()) {
        if (StartsWith(file, layer.folder) && (best == nullptr || layer.folder.size() > best->folder.size()))
            best = &layer;
    }
    return best;
}

bool AnyPrefix(const std::string& text, const std::vector<std::string>& prefixes) {
    for (const std::string& p : prefixes)
        if (StartsWith(text, p)) return true;
    return false;
}

// The problems of one file, one line each.
std::vector<std::string> Check(const std::string& file, std::istream& in) {
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    static const std::regex angled(R"(^\s*#\s*include\s*<([^>]+)>)");
    // A quoted include of a project folder; a bare name is a file beside it.
    static const std::vector<std::string> projectFolders = {"base/",   "engine/", "protocol/", "tables/",
                                                            "client/", "server/", "tests/",    "bench/",
                                                            "tools/",  "fuzz/"};
    std::vector<std::string> problems;
    const Layer* layer = LayerOf(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        const std::string where = file + ":" + std::to_string(number) + ": ";
        if (layer != nullptr && std::regex_search(line, m, quoted)) {
            const std::string target = m[1];
            if (!AnyPrefix(target, projectFolders)) continue;
            if (!AnyPrefix(target, layer->may))
                problems.push_back(where + "\"" + target + "\" is outside what " + layer->folder +
                                   " may include");
            else if (AnyPrefix(target, layer->mustNot))
                problems.push_back(where + "\"" + target + "\" must not be included from " + layer->folder);
        } else if (std::regex_search(line, m, angled)) {
            const std::string target = m[1];
            for (const SystemRule& rule : SystemRules()) {
                if (StartsWith(target, rule.prefix) && !AnyPrefix(file, rule.allowed))
                    problems.push_back(where + "<" + target + "> belongs to " + rule.allowed.front());
            }
        }
    }
    return problems;
}

std::vector<std::string> CheckTree(const fs::path& root) {
    std::vector<std::string> problems;
    for (const Layer& layer : Layers()) {
        if (layer.folder.find('/') != layer.folder.size() - 1) continue;  // walk each top folder once
        const fs::path top = root / layer.folder;
        if (!fs::exists(top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            for (std::string& p : Check(fs::relative(entry.path(), root).generic_string(), in))
                problems.push_back(std::move(p));
        }
    }
    return problems;
}

TEST(Dependencies, EveryIncludePointsDownTheLayers) {
    EXPECT_THAT(CheckTree(STYLIST_SOURCE_ROOT), testing::IsEmpty());
}

// The rules themselves: each wrong direction is caught, each right one passes.
TEST(Dependencies, TheCheckCatchesEachWrongDirection) {
    struct Case {
        std::string file;
        std::string text;
        bool fine;
    };
    const std::vector<Case> cases = {
        {"server/rules/A.cpp", "#include \"tables/GameTableManager.h\"", true},
        {"server/rules/A.cpp", "#include \"engine/core/Node.h\"", false},
        {"server/rules/A.cpp", "#include \"client/app/Main.h\"", false},
        {"protocol/A.cpp", "#include \"tables/ItemTable.h\"", false},
        {"tables/A.cpp", "#include \"engine/core/Format.h\"", false},
        {"base/A.cpp", "#include \"protocol/Cipher.h\"", false},
        {"engine/ui/A.cpp", "#include \"client/app/Main.h\"", false},
        {"engine/ui/A.cpp", "#include \"engine/backends/sdl/SdlText.h\"", false},
        {"engine/backends/sdl/A.cpp", "#include \"engine/ui/Label.h\"", true},
        {"client/app/A.cpp", "#include \"engine/backends/sdl/SdlSession.h\"", false},
        {"client/app/A.cpp", "#include \"client/desktop/WindowedPlatform.h\"", false},
        {"client/desktop/A.cpp", "#include \"engine/backends/sdl/SdlSession.h\"", true},
        {"client/app/A.cpp", "#include \"Local.h\"", true},
        {"client/app/A.cpp", "#include <SDL.h>", false},
        {"server/commands/A.cpp", "#include <boost/asio.hpp>", false},
        {"server/http/HttpServer.cpp", "#include <boost/beast/http.hpp>", true},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text + "\n");
        const std::vector<std::string> problems = Check(c.file, in);
        if (c.fine)
            EXPECT_THAT(problems, testing::IsEmpty()) << c.file << " " << c.text;
        else
            EXPECT_THAT(problems, testing::ElementsAre(testing::HasSubstr(c.file + ":1:"))) << c.text;
    }
}

}  // namespace
