/*
 * Turns resource names into file paths or text below one root folder that is fixed at
 * construction. Each lookup first passes the name through IsSafeName, then joins it to a set
 * subfolder and checks that a regular file is there. Refused names and absent files give the
 * caller the same empty result, so only the log level tells them apart.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/Log.h"

#ifndef STYLIST_DEFAULT_RESOURCE_ROOT
#define STYLIST_DEFAULT_RESOURCE_ROOT ""
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

// The error_code overload turns a failed status query into false instead of an exception.
bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// For a program at /opt/app/bin/tool this tries /opt/app/share/stylist. Where /proc/self/exe
// cannot be read the result is empty and FindRoot goes on to its next choice.
fs::path InstalledRoot() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    fs::path share = exe.parent_path().parent_path() / "share" / "stylist";
    return fs::is_directory(share, error) ? share : fs::path{};
}

}  // namespace

Resources::Resources(fs::path root) : m_Root(root.empty() ? FindRoot() : std::move(root)) {}

fs::path Resources::FindRoot(const fs::path& configured) {
    if (!configured.empty()) return configured;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("STYLIST_RESOURCE_ROOT"); env != nullptr && *env != '\0') return env;
    if (fs::path installed = InstalledRoot(); !installed.empty()) return installed;
    return STYLIST_DEFAULT_RESOURCE_ROOT;
}

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The bound is <= so that the empty part after a trailing slash is still examined: for "a/"
    // start becomes 2, equal to the size, and the name is refused.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string Resources::ReadText(std::string_view name) const {
    if (!IsSafeName(name)) {
        base::LogWarning("resource name refused: \"", name, "\"");
        return {};
    }
    constexpr std::string_view kTables = "GameTable/";
    // Joining an absolute path would discard m_Root, which is why the name check has to come
    // first.
    fs::path path = name.starts_with(kTables) ? m_Root / "client" / fs::path(std::string(name))
                                              : m_Root / "assets" / "text" / fs::path(std::string(name));
    std::ifstream in(path, std::ios::binary);
    // On some platforms a directory opens as a stream without error, hence the second test.
    if (!in || !IsFile(path)) {
        base::LogDebug("text resource missing: ", name, " (", path.string(), ")");
        return {};
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

fs::path Resources::Existing(std::string_view kind, std::string_view folder, std::string_view name,
                             std::initializer_list<std::string_view> extensions) const {
    if (!IsSafeName(name)) {
        base::LogWarning(kind, " name refused: \"", name, "\"");
        return {};
    }
    for (std::string_view extension : extensions) {
        // The extension is appended, not replaced, so "hat.v2" becomes "hat.v2.svg". The first
        // extension in the list that exists wins.
        fs::path path = m_Root / "assets" / folder / (std::string(name) + std::string(extension));
        if (IsFile(path)) return path;
    }
    base::LogDebug(kind, " missing: ", name);
    return {};
}

fs::path Resources::SpritePath(std::string_view name) const {
    return Existing("sprite", "sprites", name, {".svg", ".png"});
}

fs::path Resources::PartPath(std::string_view name) const {
    return Existing("item part", "parts", name, {".json"});
}

fs::path Resources::SoundPath(std::string_view name) const {
    return Existing("sound", "sounds", name, {".wav", ".ogg"});
}

fs::path Resources::LayoutPath(std::string_view name) const {
    return Existing("layout", "layout", name, {".json"});
}

}  // namespace engine
