#pragma once
// PNG bytes to and from engine images, through SDL2_image.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/render/Image.h"

struct SDL_Surface;

namespace engine {

// PNG bytes of an RGBA image; empty when the image is empty or encoding fails.
std::vector<std::uint8_t> EncodePngBytes(const Image& image);
// Any picture SDL2_image reads (PNG, SVG ...) as RGBA; nothing when unreadable.
std::optional<Image> DecodeImageBytes(const std::vector<std::uint8_t>& bytes);
std::optional<Image> LoadImageFile(const std::filesystem::path& path);

// An RGBA surface over a copy of the image's pixels (caller frees), or null.
SDL_Surface* SurfaceFromImage(const Image& image);
// The surface's pixels converted to RGBA.
std::optional<Image> ImageFromSurface(SDL_Surface* surface);

}  // namespace engine
