/*
 * Fills a table of sprite borders from JSON and answers lookups by sprite name. Load reads the
 * whole file and passes it to LoadText, which checks each entry by itself, so one bad entry leaves
 * the others usable. Entries are added without clearing the table first.
 */
#include "engine/backends/sdl/SpriteSlices.h"

#include <simdjson.h>

#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/Log.h"

namespace engine {

void SpriteSlices::Load(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload reports a failed check as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) return;
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    LoadText(text, path.string());
}

bool SpriteSlices::LoadText(std::string_view json, std::string_view source) {
    simdjson::dom::parser parser;
    simdjson::padded_string padded(json);
    simdjson::dom::object object;
    if (parser.parse(padded).get_object().get(object)) {
        base::LogWarning("sprite slices: ", source, " is not one JSON object; sprites stretch whole");
        return false;
    }
    for (auto field : object) {
        const std::string name(field.key);
        simdjson::dom::array values;
        std::array<double, 4> border{};
        // simdjson's get() returns an error code, so zero means success; size() is read only after
        // that.
        bool ok = !field.value.get_array().get(values) && values.size() == 4;
        if (ok) {
            std::size_t i = 0;
            for (auto value : values) {
                double number = 0;
                if (value.get_double().get(number) || number < 0 || number > 4096) {
                    ok = false;
                    break;
                }
                border[i++] = number;
            }
        }
        if (!ok) {
            base::LogWarning("sprite slices: ", source, ": '", name,
                             "' needs four borders from 0 to 4096 (left, top, right, bottom); skipped");
            continue;
        }
        // A name seen again replaces its earlier borders.
        m_Borders[name] = {static_cast<float>(border[0]), static_cast<float>(border[1]),
                           static_cast<float>(border[2]), static_cast<float>(border[3])};
    }
    return true;
}

// The pointer leads into m_Borders and survives later insertions, since unordered_map does not
// move its elements.
const SliceBorder* SpriteSlices::Find(const std::string& sprite) const {
    auto found = m_Borders.find(sprite);
    return found == m_Borders.end() ? nullptr : &found->second;
}

}  // namespace engine
