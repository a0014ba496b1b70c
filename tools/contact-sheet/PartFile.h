#pragma once
// An item part: the layer images that draw one worn item on the shared 640 x 960 canvas,
// and for an effect item the particles its effect moves (each a motif picture drawn at the
// particle's size).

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

struct PartEffect {
    std::string name;
    std::string motion;
    std::vector<PartLayer> particles;  // where each rests
};

struct PartFile {
    std::vector<PartLayer> layers;
    std::optional<PartEffect> effect;

    // Parses the part's JSON text; nothing (and a reason in `error`) when it is malformed.
    static std::optional<PartFile> Parse(const std::string& text, std::string& error);
};

}  // namespace stylist::tools
