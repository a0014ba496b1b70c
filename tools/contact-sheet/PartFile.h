#pragma once
// An item part: the layer images that draw one worn item on the shared 640 x 960 canvas.

#include <optional>
#include <string>
#include <vector>

namespace stylist::tools {

struct PartLayer {
    std::string image;  // relative to assets/parts/
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int order = 0;
};

struct PartFile {
    std::vector<PartLayer> layers;

    // Parses the part's JSON text; nothing (and a reason in `error`) when it is malformed.
    static std::optional<PartFile> Parse(const std::string& text, std::string& error);
};

}  // namespace stylist::tools
