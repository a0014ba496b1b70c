/*
 * Converts between engine images and encoded bytes, with an SDL surface as the step in between.
 * Encoding copies the image into a surface and lets SDL2_image write it through VectorSink into a
 * vector. Decoding runs the other way, from memory or a file to a surface and then to RGBA rows.
 * Surfaces made along the way are freed by the function that obtained them, except the one
 * SurfaceFromImage returns.
 */
#include "engine/backends/sdl/PngCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "base/Log.h"

namespace engine {
namespace {

// An SDL_RWops that appends everything written to a byte vector.
struct VectorSink {
    static Sint64 Size(SDL_RWops* ops) { return static_cast<Sint64>(Bytes(ops).size()); }
    // Moves only the write position; the vector grows in Write. A target before the start is
    // refused and leaves the position as it was.
    static Sint64 Seek(SDL_RWops* ops, Sint64 offset, int whence) {
        auto& position = Position(ops);
        Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? position : Size(ops);
        if (base + offset < 0) return -1;
        position = base + offset;
        return position;
    }
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t Write(SDL_RWops* ops, const void* data, size_t size, size_t count) {
        auto& bytes = Bytes(ops);
        auto& position = Position(ops);
        const size_t total = size * count;
        const auto end = static_cast<size_t>(position) + total;
        // Grows but never shrinks: after a seek back, a write replaces bytes in place. With 100
        // bytes stored, 4 bytes written at 20 leave the size at 100.
        if (bytes.size() < end) bytes.resize(end);
        std::memcpy(bytes.data() + position, data, total);
        position = static_cast<Sint64>(end);
        return count;
    }
    // Frees only the SDL_RWops; the vector and the position are locals of EncodePngBytes.
    static int Close(SDL_RWops* ops) {
        SDL_FreeRW(ops);
        return 0;
    }
    static std::vector<std::uint8_t>& Bytes(SDL_RWops* ops) {
        return *static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1);
    }
    static Sint64& Position(SDL_RWops* ops) { return *static_cast<Sint64*>(ops->hidden.unknown.data2); }
};

}  // namespace

SDL_Surface* SurfaceFromImage(const Image& image) {
    // The pixel buffer must hold four bytes per pixel, so a 2 x 3 image needs 24. The cast makes
    // the product size_t instead of int.
    if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
        return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    for (int y = 0; y < image.height; ++y) {
        // Copied row by row because a surface's pitch may be larger than width * 4.
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    image.rgba.data() + static_cast<size_t>(y) * image.width * 4,
                    static_cast<size_t>(image.width) * 4);
    }
    return surface;
}

std::optional<Image> ImageFromSurface(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    // Converts into a new surface, so the caller's one is untouched and still the caller's to
    // free.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return std::nullopt;
    Image image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

std::vector<std::uint8_t> EncodePngBytes(const Image& image) {
    std::vector<std::uint8_t> bytes;
    SDL_Surface* surface = SurfaceFromImage(image);
    if (!surface) return bytes;
    // The sink keeps pointers to this and to `bytes`, so both must outlive the save call.
    Sint64 position = 0;
    SDL_RWops* sink = SDL_AllocRW();
    if (sink) {
        sink->size = &VectorSink::Size;
        sink->seek = &VectorSink::Seek;
        sink->read = &VectorSink::Read;
        sink->write = &VectorSink::Write;
        sink->close = &VectorSink::Close;
        sink->type = SDL_RWOPS_UNKNOWN;
        sink->hidden.unknown.data1 = &bytes;
        sink->hidden.unknown.data2 = &position;
        // freedst makes the call close the sink, which runs VectorSink::Close; freeing it again
        // here would be a double free.
        if (IMG_SavePNG_RW(surface, sink, /*freedst=*/1) != 0) {
            base::LogWarning("png: encoding failed: ", IMG_GetError());
            // Drops partial output, so that a failure reads as empty.
            bytes.clear();
        }
    }
    SDL_FreeSurface(surface);
    return bytes;
}

std::optional<Image> DecodeImageBytes(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return std::nullopt;
    // The stream reads straight from `bytes` without a copy; IMG_Load_RW finishes with it and
    // closes it before returning.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return std::nullopt;
    SDL_Surface* surface = IMG_Load_RW(source, /*freesrc=*/1);
    if (!surface) return std::nullopt;
    auto image = ImageFromSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

std::optional<Image> LoadImageFile(const std::filesystem::path& path) {
    SDL_Surface* surface = IMG_Load(path.string().c_str());
    if (!surface) {
        base::LogDebug("image: cannot read ", path.string(), ": ", IMG_GetError());
        return std::nullopt;
    }
    auto image = ImageFromSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

}  // namespace engine
