#pragma once
// Setting a component's fields from the layout: values from literals,
// pointer fields from node paths. Used by the layout loader after the whole
// file's tree is built, so a path may name a node that comes later.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Node;

struct FieldValue {
    std::string name;
    // Whole numbers stay integers so an int field can refuse 2.5.
    std::variant<std::int64_t, double, bool, std::string, std::nullptr_t> value;
};

// Resolves a path in the layout's sense: "A/B" below `from`, "." for `from`
// itself, ".." for its parent, and a leading "/" from the layout's root.
using PathResolver = std::function<Node*(Node& from, std::string_view path)>;

class LayoutFieldBinder final : public FieldBinder {
  public:
    // `error` receives one message per problem (without file and node path).
    LayoutFieldBinder(Node& node, const std::vector<FieldValue>& values, const PathResolver& resolve,
                      std::function<void(std::string)> error)
        : m_Node(node), m_Values(values), m_Resolve(resolve), m_Error(std::move(error)) {}

    // Sets the fields of `component` and reports values it has no field for.
    void Bind(Component& component);

    void Value(std::string_view name, int& value) override;
    void Value(std::string_view name, float& value) override;
    void Value(std::string_view name, bool& value) override;
    void Value(std::string_view name, std::string& value) override;

  protected:
    void BindNode(std::string_view name, Node*& ref) override;
    void BindComponent(std::string_view name, Component*& ref,
                       const std::function<Component*(Node&)>& pick) override;

  private:
    const FieldValue* Take(std::string_view name);
    // The node a pointer field names; false (and an error) when it does not resolve.
    bool PathTarget(const FieldValue& field, Node*& out);
    void WrongType(const FieldValue& field, std::string_view wanted);

    Node& m_Node;
    const std::vector<FieldValue>& m_Values;
    const PathResolver& m_Resolve;
    std::function<void(std::string)> m_Error;
    std::string_view m_TypeName;
    std::set<std::string, std::less<>> m_Seen;
};

}  // namespace engine
