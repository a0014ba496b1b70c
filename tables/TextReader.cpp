/*
 * Builds a reader that loads whole files from below a folder. The returned function owns its copy
 * of the root, so it can be kept and called at any later time.
 */
#include "tables/TextReader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace stylist {

TextReader FolderTextReader(std::string root) {
    return [root = std::move(root)](const std::string& name) -> std::optional<std::string> {
        const std::filesystem::path path =
            root.empty() ? std::filesystem::path(name) : std::filesystem::path(root) / name;
        std::error_code error;
        // The error_code form reports trouble as false instead of throwing.
        if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Reaching the end is normal; only a real read error discards the text. An empty file
        // gives an empty text, not nothing.
        if (in.bad()) return std::nullopt;
        return text;
    };
}

}  // namespace stylist
