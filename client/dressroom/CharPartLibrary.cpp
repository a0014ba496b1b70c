/*
 * Reads an item part's JSON file into picture layers and an optional effect, and remembers the
 * result for each resource root and name. Find is the way in: it looks in the cache, reads the
 * file and hands the text to Parse, which uses ParseLayer for the layers and ParseEffect for the
 * effect. The parsing functions report a problem by returning false with a text in error, and Find
 * logs it.
 */
#include "client/dressroom/CharPartLibrary.h"

#include <simdjson.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "base/Log.h"
#include "engine/core/Resources.h"

namespace stylist {
namespace {

// Keyed by resource root and part name; nullopt remembers a part that is not there.
std::map<std::string, std::optional<CharPartLibrary::Part>, std::less<>>& Cache() {
    static std::map<std::string, std::optional<CharPartLibrary::Part>, std::less<>> cache;
    return cache;
}

// simdjson's get returns an error code, so a true condition means failure. A missing key, a value
// that is not an integer and one out of range all give false; both bounds are allowed values.
// After false, out must not be used.
bool ReadInt(simdjson::dom::object& layer, const char* key, std::int64_t low, std::int64_t high,
             std::int64_t& out) {
    simdjson::dom::element value;
    if (layer.at_key(key).get(value)) return false;
    if (value.get_int64().get(out)) return false;
    return out >= low && out <= high;
}

// Unlike ReadInt, a missing key counts as success and leaves out untouched, so the caller's
// default has to be in place beforehand. A value that is present but wrong still fails.
bool ReadNumber(simdjson::dom::object& object, const char* key, double low, double high, float& out) {
    simdjson::dom::element value;
    if (object.at_key(key).get(value)) return true;  // optional: the default stands
    double number = 0.0;
    if (value.get_double().get(number) || !(number >= low && number <= high)) return false;
    out = static_cast<float>(number);
    return true;
}

// One picture on the canvas: its file beside the part, place, size and order.
bool ParseLayer(simdjson::dom::element entry, std::string_view folder, CharPartLibrary::Layer& made,
                std::string& error) {
    simdjson::dom::object layer;
    std::string_view image;
    std::int64_t x = 0, y = 0, width = 0, height = 0, order = 0;
    if (entry.get_object().get(layer) || layer.at_key("image").get_string().get(image)) {
        error = "a layer without an \"image\"";
        return false;
    }
    // Values up to this limit fit an int and are exact in a float, so the casts below lose
    // nothing.
    constexpr std::int64_t kLimit = 100000;
    if (!ReadInt(layer, "x", -kLimit, kLimit, x) || !ReadInt(layer, "y", -kLimit, kLimit, y) ||
        !ReadInt(layer, "width", 0, kLimit, width) || !ReadInt(layer, "height", 0, kLimit, height) ||
        !ReadInt(layer, "order", -kLimit, kLimit, order)) {
        error =
            "layer \"" + std::string(image) + "\": x, y, width, height and order must be integers in range";
        return false;
    }
    // Pictures sit beside the part file; a name that could leave the folder is refused.
    if (image.empty() || image.find('/') != std::string_view::npos || !engine::Resources::IsSafeName(image)) {
        error = "layer picture name refused: \"" + std::string(image) + "\"";
        return false;
    }
    made.imagePath = std::string(folder) + "/" + std::string(image);
    // The size is set first because the centre is worked out from it. A picture at 0, 0 that is as
    // large as the canvas gets the centre 0, 0.
    made.size = {static_cast<float>(width), static_cast<float>(height)};
    // Canvas pixels (top-left origin, y down) to the display's centre-origin, y-up space.
    made.center = {static_cast<float>(x) + made.size.x * 0.5f - CharPartLibrary::kCanvasWidth * 0.5f,
                   CharPartLibrary::kCanvasHeight * 0.5f - (static_cast<float>(y) + made.size.y * 0.5f)};
    made.order = static_cast<int>(order);
    return true;
}

// On failure out may be partly filled, so Parse hands in a local and keeps it only on success. The
// name is read first because the later messages quote it.
bool ParseEffect(simdjson::dom::element element, std::string_view folder, CharPartLibrary::Effect& out,
                 std::string& error) {
    simdjson::dom::object effect;
    std::string_view name;
    std::string_view motion;
    simdjson::dom::array particles;
    if (element.get_object().get(effect) || effect.at_key("name").get_string().get(name) || name.empty()) {
        error = "an \"effect\" without a \"name\"";
        return false;
    }
    out.name = std::string(name);
    if (effect.at_key("motion").get_string().get(motion) ||
        !EffectParticle::ParseMotion(motion, out.motion)) {
        error = "effect \"" + out.name + "\": \"motion\" must be twinkle, rise, fall or glow";
        return false;
    }
    if (!ReadNumber(effect, "period", 0.1, 60.0, out.period) ||
        !ReadNumber(effect, "travel", 0.0, 2000.0, out.travel)) {
        error =
            "effect \"" + out.name + "\": \"period\" (0.1 to 60 s) or \"travel\" (0 to 2000) out of range";
        return false;
    }
    if (effect.at_key("particles").get(particles)) {
        error = "effect \"" + out.name + "\": no \"particles\" array";
        return false;
    }
    // An empty array passes and gives an effect without particles; one bad particle fails the
    // whole effect.
    for (simdjson::dom::element entry : particles) {
        CharPartLibrary::Particle particle;
        // A particle is written like a layer, so the same function fills its picture, place and
        // order; only the phase is read separately below.
        if (!ParseLayer(entry, folder, particle, error)) return false;
        simdjson::dom::object object;
        if (entry.get_object().get(object) || !ReadNumber(object, "phase", 0.0, 1.0, particle.phase)) {
            error = "effect \"" + out.name + "\": a particle's \"phase\" must lie from 0 to 1";
            return false;
        }
        out.particles.push_back(std::move(particle));
    }
    return true;
}

}  // namespace

// Clears out before reading. After false, out may still hold the layers that came before the bad
// one, so the caller has to drop it, as Find does. The simdjson values point into the local
// parser, which is why the names are copied into strings.
bool CharPartLibrary::Parse(std::string_view json, std::string_view folder, Part& out, std::string& error) {
    out.layers.clear();
    out.effect.reset();
    simdjson::dom::parser parser;
    simdjson::dom::element document;
    if (auto code = parser.parse(json.data(), json.size()).get(document)) {
        error = std::string("not valid JSON (") + simdjson::error_message(code) + ")";
        return false;
    }
    simdjson::dom::array layers;
    if (document.at_key("layers").get(layers)) {
        error = "no \"layers\" array";
        return false;
    }
    for (simdjson::dom::element entry : layers) {
        Layer made;
        if (!ParseLayer(entry, folder, made, error)) return false;
        out.layers.push_back(std::move(made));
    }
    simdjson::dom::element effect;
    // Only a missing effect is let through. One that is present but wrong fails the whole part,
    // even when its layers were good.
    if (!document.at_key("effect").get(effect)) {
        Effect parsed;
        if (!ParseEffect(effect, folder, parsed, error)) return false;
        out.effect = std::move(parsed);
    }
    return true;
}

// Returns null for a part that is missing or cannot be parsed. The pointer leads into the cache,
// where map entries stay in place as others are added, so it holds until Clear.
const CharPartLibrary::Part* CharPartLibrary::Find(const engine::Resources& resources,
                                                   std::string_view name) {
    std::string key = resources.Root().string();
    // The line break keeps root and name apart: without it, root "a" with name "bc" and root "ab"
    // with name "c" would share a key.
    key += '\n';
    key += name;
    auto& cache = Cache();
    // A remembered failure returns null here, without reading the file or logging the warning
    // again. A file added or corrected later is therefore seen only after Clear.
    if (auto found = cache.find(key); found != cache.end()) return found->second ? &*found->second : nullptr;

    std::optional<Part> part;
    const std::filesystem::path path = resources.PartPath(name);
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        Part parsed;
        std::string error;
        // A file that did not open leaves the stream failed and error empty, which selects the
        // "cannot read" message. An empty file does reach Parse and is reported as invalid JSON.
        if (in && Parse(text.str(), "assets/parts", parsed, error)) {
            part = std::move(parsed);
        } else {
            base::LogWarning("item part ", name, ": ", error.empty() ? "cannot read the file" : error);
        }
    }
    // Stored even when part is empty, so the failure is remembered as well.
    auto [entry, added] = cache.emplace(std::move(key), std::move(part));
    return entry->second ? &*entry->second : nullptr;
}

// Ends the life of every pointer Find has returned; callers have to look their parts up again,
// which reads the files anew.
void CharPartLibrary::Clear() {
    Cache().clear();
}

}  // namespace stylist
