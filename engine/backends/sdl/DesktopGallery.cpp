/*
 * Saves pictures into album folders under the user's pictures folder. The root is settled once at
 * construction: a given path, else the environment, else the user-dirs file, else "Pictures" in
 * the home folder. A save checks its input, creates the album folder, writes a hidden partial file
 * and renames it, and each failure is logged and returns false.
 */
#include "engine/backends/sdl/DesktopGallery.h"

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

#include "base/Log.h"

namespace engine {
namespace {

// One path part: no separators, not "." or "..", no control characters.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // The cast matters where char is signed: bytes of 0x80 and above would be negative there,
        // and UTF-8 names would be refused as control characters.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

std::filesystem::path Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

// XDG_PICTURES_DIR="$HOME/Pictures" in the config folder's user-dirs.dirs.
std::filesystem::path FromUserDirs() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path base = config && *config ? std::filesystem::path(config) : Home() / ".config";
    // If the file is missing, the first getline fails and the empty result tells the caller to use
    // its own default.
    std::ifstream in(base / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view key = "XDG_PICTURES_DIR=\"";
        // The key ends with the opening quote, so the size check makes sure the quote at the end
        // of the line is a second one. Without it the length below would wrap around.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        // For XDG_PICTURES_DIR="$HOME/Pictures" the key takes 18 of the 33 characters, and the 14
        // between the quotes are kept.
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // The 5 characters of "$HOME" are cut off, and relative_path drops the slash that follows.
        // Joining an absolute path would replace the home folder instead of extending it.
        if (value.rfind("$HOME", 0) == 0)
            return Home() / std::filesystem::path(value.substr(5)).relative_path();
        if (!value.empty() && value.front() == '/') return value;
    }
    return {};
}

}  // namespace

DesktopGallery::DesktopGallery(std::filesystem::path pictures)
    : m_Root(pictures.empty() ? PicturesFolder() : std::move(pictures)) {}

std::filesystem::path DesktopGallery::PicturesFolder() {
    // A value that is not an absolute path is passed over, and the next source is tried.
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/') return env;
    if (auto fromConfig = FromUserDirs(); !fromConfig.empty()) return fromConfig;
    return Home() / "Pictures";
}

bool DesktopGallery::SavePng(const std::string& album, const std::string& fileName,
                             const std::vector<std::uint8_t>& png) {
    if (!IsPlainName(album) || !IsPlainName(fileName)) {
        base::LogWarning("gallery: refused album or file name");
        return false;
    }
    if (png.empty()) {
        base::LogWarning("gallery: no picture to save");
        return false;
    }
    const std::filesystem::path folder = m_Root / album;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The error code is tested rather than the return value, which is also false when the folder
    // already exists.
    if (error) {
        base::LogWarning("gallery: cannot create ", folder.string(), ": ", error.message());
        return false;
    }
    // Written beside and renamed, so a viewer never sees half a picture.
    const std::filesystem::path target = folder / fileName;
    // The partial file lies in the target's own folder, so the rename stays within one directory.
    const std::filesystem::path partial = folder / ("." + fileName + ".part");
    {
        // The stream has a scope of its own so that it is closed before the file is renamed or, on
        // success, reported as saved.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) {
            base::LogWarning("gallery: cannot write ", partial.string());
            std::filesystem::remove(partial, error);
            return false;
        }
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        base::LogWarning("gallery: cannot save ", target.string(), ": ", error.message());
        // This call overwrites error, so the reason for the failed rename has to be logged before
        // it.
        std::filesystem::remove(partial, error);
        return false;
    }
    base::LogInfo("gallery: saved ", target.string());
    return true;
}

}  // namespace engine
