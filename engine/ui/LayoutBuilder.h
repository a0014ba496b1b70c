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
#include "engine/core/Types.h"
#include "engine/ui/LayoutFields.h"

namespace engine {

class ComponentRegistry;
class EventBindings;
class Sprite;
class Widget;

class LayoutBuilder {
  public:
    // What a kind's builder sees of the node being built: typed reads of the
    // node's keys (false when absent; a wrong type is reported), the widgets
    // it adds and the paths it links, resolved once the whole file is built.
    class KindContext {
      public:
        Node& node;
        // The control's background, made before the kind's builder runs when
        // the node has a 'sprite' key.
        Sprite* sprite = nullptr;
        std::string spriteName;

        // Adds a component; a widget takes the node's size and, later, its
        // colour, alpha and depth. (Defined beside the kinds' builders.)
        template <class T>
        T& Add();
        bool Number(std::string_view key, double& out);
        bool Integer(std::string_view key, int& out);
        bool Flag(std::string_view key, bool& out);
        bool Text(std::string_view key, std::string& out);
        bool Numbers(std::string_view key, std::vector<double>& out, std::size_t minCount,
                     std::size_t maxCount);
        void Error(const std::string& message);
        // `apply` returns false when the target lacks what the key needs.
        void Link(std::string_view key, std::function<bool(Node&)> apply);
        void Bindings(std::string_view key, EventBindings& target);

      private:
        friend class LayoutBuilder;
        KindContext(LayoutBuilder& builder, simdjson::dom::object object, Node& node, const std::string& path)
            : node(node), m_Builder(builder), m_Object(object), m_Path(path) {}

        LayoutBuilder& m_Builder;
        simdjson::dom::object m_Object;
        const std::string& m_Path;
        Vec2 m_Size;
        std::vector<Widget*> m_Widgets;
    };

    LayoutBuilder(std::string_view file, const ComponentRegistry& registry, Node* parent,
                  std::string parentPath, std::vector<std::string>& errors);

    void BuildNode(simdjson::dom::element element, Node& parent, const std::string& parentPath);
    // Sets fields and links; call once every node is built.
    void Resolve();
    // Moves the built nodes under `parent` (only when there were no errors).
    void MoveInto(Node& parent);

  private:
    // One widget kind: the keys it takes besides the common ones and the
    // builder of its widgets, side by side so the two cannot drift apart.
    // The table is in LayoutKinds.cpp.
    struct Kind {
        std::string_view name;
        bool visual;  // takes color, alpha and depth for its widgets
        bool panel;   // takes alpha, depth, sortingOrder and clip for its panel
        std::vector<std::string_view> keys;
        void (*build)(KindContext& context);

        bool Allows(std::string_view key) const;
    };
    static const Kind* FindKind(std::string_view name);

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
    void BuildKind(simdjson::dom::object object, const Kind& kind, Node& node, const std::string& path);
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
