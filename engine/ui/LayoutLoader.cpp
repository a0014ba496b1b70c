/*
 * Turns JSON layout text into nodes under a parent in the scene. LoadDirectory runs LoadFile on
 * each file, LoadFile passes the bytes to LoadText, and LoadText parses them, finds the parent,
 * has a LayoutBuilder build the nodes and then moves them into the tree. Errors come back as
 * strings, which LoadDirectory also reads to decide whether a file gets another try.
 */
#include "engine/ui/LayoutLoader.h"

#include <simdjson.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Node.h"
#include "engine/ui/LayoutBuilder.h"

namespace engine {
namespace {

// LoadDirectory searches error texts for this phrase, so the message in LoadText must be built
// from the same constant.
constexpr std::string_view kParentMissing = "parent not found: ";

Node* FindParent(Node& sceneRoot, std::string_view path) {
    return path.empty() ? &sceneRoot : sceneRoot.Find(path);
}

}  // namespace

std::vector<std::string> LayoutLoader::LoadFile(const std::string& path, Node& sceneRoot) const {
    simdjson::padded_string json;
    if (simdjson::padded_string::load(path).get(json)) return {path + ": cannot read the file"};
    return LoadText(std::string_view(json.data(), json.size()), path, sceneRoot);
}

std::vector<std::string> LayoutLoader::LoadText(std::string_view json, std::string_view fileLabel,
                                                Node& sceneRoot) const {
    std::string file(fileLabel);
    // Elements and strings of the document point into the parser's buffers, so it must outlive
    // them.
    simdjson::dom::parser parser;
    simdjson::dom::element document;
    if (auto error = parser.parse(json.data(), json.size()).get(document)) {
        return {file + ": not valid JSON (" + simdjson::error_message(error) + ")"};
    }
    simdjson::dom::object top;
    if (document.get_object().get(top)) return {file + ": the file must hold an object"};

    std::vector<std::string> errors;
    std::string parentPath(kUiRootName);
    for (auto field : top) {
        if (field.key != "parent" && field.key != "nodes") {
            errors.push_back(file + ": unknown key '" + std::string(field.key) + "'");
        }
    }
    simdjson::dom::element value;
    // get returns an error code, so the negation means the key is present. A wrong type is
    // recorded and the default path kept, so later checks can still add their errors.
    if (!top.at_key("parent").get(value)) {
        std::string_view text;
        if (value.get_string().get(text)) {
            errors.push_back(file + ": key 'parent' wants a node path");
        } else {
            parentPath = text;
        }
    }
    Node* parent = FindParent(sceneRoot, parentPath);
    // The interface root is made by its first file; any other parent must exist.
    if (parent == nullptr && parentPath != kUiRootName) {
        errors.push_back(file + ": " + std::string(kParentMissing) + "'" + parentPath + "'");
        // Leaving before 'nodes' is checked keeps the missing parent as the only error when no
        // earlier one was found, which is the case LoadDirectory retries.
        return errors;
    }
    simdjson::dom::array nodes;
    if (top.at_key("nodes").get(value) || value.get_array().get(nodes)) {
        errors.push_back(file + ": key 'nodes' wants a list of nodes");
        return errors;
    }

    LayoutBuilder builder(file, m_Registry, parent, parentPath, errors);
    for (simdjson::dom::element node : nodes) builder.BuildNode(node, builder.Holder(), parentPath);
    builder.Resolve();
    if (!errors.empty()) return errors;  // nothing of a broken file reaches the tree
    // The parent can be null here only when parentPath is kUiRootName. Making the root after the
    // error check keeps a broken file from leaving an empty one behind.
    if (parent == nullptr) parent = &sceneRoot.AddChild(std::string(kUiRootName));
    builder.MoveInto(*parent);
    return errors;
}

std::vector<std::string> LayoutLoader::LoadDirectory(const std::string& directory, Node& sceneRoot) const {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (entry.is_regular_file(error) && entry.path().extension() == ".json")
            files.push_back(entry.path().string());
    }
    if (error) return {directory + ": cannot list the folder (" + error.message() + ")"};
    // Directory iteration has no specified order; sorting makes the load order repeatable.
    std::sort(files.begin(), files.end());

    // Files whose parent comes from another file wait until that file is in.
    std::vector<std::string> errors;
    std::vector<std::string> waiting = files;
    // Each pass shrinks the list or ends the loop. If a.json needs a node from b.json, the first
    // pass loads b and keeps a, and the second loads a.
    while (!waiting.empty()) {
        std::vector<std::string> next;
        std::vector<std::string> missingParent;
        for (const std::string& file : waiting) {
            std::vector<std::string> fileErrors = LoadFile(file, sceneRoot);
            bool parentOnly =
                fileErrors.size() == 1 && fileErrors[0].find(kParentMissing) != std::string::npos;
            if (parentOnly) {
                next.push_back(file);
                missingParent.push_back(fileErrors[0]);
            } else {
                errors.insert(errors.end(), fileErrors.begin(), fileErrors.end());
            }
        }
        // No file left the list, so another pass would find the same parents missing.
        if (next.size() == waiting.size()) {
            errors.insert(errors.end(), missingParent.begin(), missingParent.end());
            break;
        }
        waiting = std::move(next);
    }
    return errors;
}

}  // namespace engine
