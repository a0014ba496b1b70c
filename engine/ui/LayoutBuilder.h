#pragma once
// One layout file's tree, built aside from the scene: nodes and components
// first, then fields and links (which may name nodes built later), then, if
// nothing went wrong, the whole tree moves under its parent.

#include <simdjson.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/LayoutFields.h"

namespace engine {

class ComponentRegistry;
class EventBindings;

class LayoutBuilder {
  public:
    LayoutBuilder(std::string_view file, const ComponentRegistry& registry, Node* parent,
                  std::string parentPath, std::vector<std::string>& errors);

    void BuildNode(simdjson::dom::element element, Node& parent, const std::string& parentPath);
    // Sets fields and links; call once every node is built.
    void Resolve();
    // Moves the built nodes under `parent` (only when there were no errors).
    void MoveInto(Node& parent);

  private:
    struct PendingFields {
        Node* node;
        std::string nodePath;
        Component* component;
        std::vector<FieldValue> values;
    };
    struct PendingLink {
        Node* node;
        std::string nodePath;
        std::string key;
        std::string path;
        // Returns false when the target lacks what the key needs.
        std::function<bool(Node&)> apply;
    };

    void Error(const std::string& nodePath, const std::string& message);
    Node* ResolvePath(Node& from, std::string_view path);
    Component* AddComponent(Node& node, const std::string& nodePath, std::string_view type);
    void BuildKind(simdjson::dom::object object, std::string_view kind, Node& node, const std::string& path);
    void BuildComponents(simdjson::dom::element list, Node& node, const std::string& path);
    void BuildBindings(simdjson::dom::element list, EventBindings& bindings, const std::string& path,
                       std::string_view key);
    bool ReadFields(simdjson::dom::element fields, std::vector<FieldValue>& out, const std::string& path);
    void Link(Node& node, const std::string& nodePath, simdjson::dom::object object, std::string_view key,
              std::function<bool(Node&)> apply);

    // Typed reads of optional keys: false when absent; a wrong type is reported.
    bool Number(simdjson::dom::object object, std::string_view key, double& out, const std::string& path);
    bool Integer(simdjson::dom::object object, std::string_view key, int& out, const std::string& path);
    bool Flag(simdjson::dom::object object, std::string_view key, bool& out, const std::string& path);
    bool Text(simdjson::dom::object object, std::string_view key, std::string& out, const std::string& path);
    bool Numbers(simdjson::dom::object object, std::string_view key, std::vector<double>& out,
                 std::size_t minCount, std::size_t maxCount, const std::string& path);

    std::string m_File;
    const ComponentRegistry& m_Registry;
    Node m_Holder;
    Node* m_Parent;
    std::string m_ParentPath;
    std::vector<std::string>& m_Errors;
    std::vector<PendingFields> m_Fields;
    std::vector<PendingLink> m_Links;

  public:
    Node& Holder() { return m_Holder; }
};

}  // namespace engine
