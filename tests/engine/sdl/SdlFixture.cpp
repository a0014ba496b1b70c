/*
 * Gives the SDL tests a scratch resource folder, pixel lookup in design coordinates and small
 * scene pieces. TempFolder creates its folder when built and removes it when destroyed, so what a
 * test writes lives as long as the object.
 */
#include "SdlFixture.h"

#include <fstream>
#include <random>

#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"

namespace stylist_test {

TempFolder::TempFolder() {
    std::random_device random;
    m_Path = std::filesystem::temp_directory_path() / ("stylist-sdl-" + std::to_string(random()));
    std::filesystem::create_directories(m_Path);
}

TempFolder::~TempFolder() {
    // Given an error code, remove_all reports a failed removal there instead of throwing, and an
    // exception leaving a destructor would end the program.
    std::error_code error;
    std::filesystem::remove_all(m_Path, error);
}

std::filesystem::path TempFolder::Write(const std::string& relative, const std::string& text) const {
    const auto path = m_Path / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

Rgba PixelAt(const engine::Image& image, float designX, float designY) {
    // The origin is the picture's centre and y points up: in a 640 x 960 picture (-80, 0) is pixel
    // (240, 480).
    const int x = static_cast<int>(designX + image.width * 0.5f);
    const int y = static_cast<int>(image.height * 0.5f - designY);
    // Outside the picture the result is -1, which no real pixel has, so it does not pass for a
    // transparent one.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {-1, -1, -1, -1};
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

std::string SquareSvg(const std::string& fill) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
           "<rect width=\"16\" height=\"16\" fill=\"" +
           fill + "\"/></svg>";
}

engine::Sprite& AddSprite(engine::Node& parent, const char* name, const char* sprite, engine::Vec2 at,
                          engine::Vec2 size) {
    engine::Node& node = parent.AddChild(name);
    node.localPosition = at;
    auto& widget = node.AddComponent<engine::Sprite>();
    widget.m_SpriteName = sprite;
    widget.m_Size = size;
    return widget;
}

}  // namespace stylist_test
