/*
 * Parses a layout with simdjson and walks its node tree depth first, adding the pictures, label
 * codes and sound clips it meets to the three public lists. Both error checks come before the
 * walk, so a refused file leaves the lists as they were, and accepted files accumulate in them.
 * Absent or wrongly typed fields inside a node are skipped without an error.
 */
#include "tests/content/LayoutReferences.h"

#include <simdjson.h>

#include <functional>

namespace stylist::content {

bool LayoutReferences::AddFile(const std::string& name, std::string_view json, std::string& error) {
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(json);
    simdjson::dom::element document;
    // A simdjson error code converts to true on failure, so here and below a true result means the
    // value could not be read.
    if (auto e = parser.parse(padded).get(document)) {
        error = name + ": " + simdjson::error_message(e);
        return false;
    }
    simdjson::dom::array nodes;
    if (document["nodes"].get(nodes)) {
        error = name + ": no \"nodes\" array";
        return false;
    }
    std::function<void(simdjson::dom::element, const std::string&)> walk = [&](simdjson::dom::element node,
                                                                               const std::string& parent) {
        std::string_view nodeName;
        if (node["name"].get(nodeName)) nodeName = "?";
        const std::string path =
            parent.empty() ? std::string(nodeName) : parent + "/" + std::string(nodeName);
        const std::string where = name + ": " + path;
        for (const char* key : {"sprite", "pressedSprite", "disabledSprite"}) {
            std::string_view sprite;
            // The view points into the parser's memory, which ends with this call, so the text is
            // copied into a std::string.
            if (!node[key].get(sprite) && !sprite.empty()) m_Sprites.push_back({where, std::string(sprite)});
        }
        std::string_view kind;
        int64_t id = 0;
        // Both ends of the range count: a label with id 20700 is kept, one with 20701 is not.
        if (!node["kind"].get(kind) && kind == "label" && !node["id"].get(id) && id >= kFirstLabelCode &&
            id <= kLastLabelCode)
            m_LabelCodes.push_back({where, std::to_string(id)});
        simdjson::dom::array components;
        if (!node["components"].get(components)) {
            for (simdjson::dom::element component : components) {
                std::string_view clip;
                if (!component["fields"]["m_Clip"].get(clip) && !clip.empty())
                    m_SoundClips.push_back({where, std::string(clip)});
            }
        }
        simdjson::dom::array children;
        if (!node["children"].get(children))
            for (simdjson::dom::element child : children) walk(child, path);
    };
    for (simdjson::dom::element node : nodes) walk(node, "");
    return true;
}

}  // namespace stylist::content
