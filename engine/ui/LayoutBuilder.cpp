/*
 * Turns one parsed layout into nodes and components under m_Holder. BuildNode recurses through the
 * JSON: a node first gets the widgets of its kind, then its GUI_ID, then the listed components,
 * then its children. Component values and node paths are not applied on the way but queued in
 * m_Fields and m_Links, which Resolve works through after the last BuildNode. Problems are
 * appended to the caller's m_Errors and cost only the piece they concern, so one load can report
 * several. The typed readers return false both for an absent key and for a bad value, but add an
 * error only for the second.
 */
#include "engine/ui/LayoutBuilder.h"

#include <cmath>
#include <limits>

#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/EventBindings.h"

namespace engine {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

// Reads a value whose type was checked already.
template <class Result, class T>
void Read(Result&& result, T& out) {
    // A failed get returns a nonzero code and writes nothing, so out is reset to a defined value.
    if (std::forward<Result>(result).get(out)) out = T{};
}

// simdjson gives 5 as INT64 and 5.0 as DOUBLE; UINT64 appears only for whole numbers too large for
// int64. A key that wants a number has to accept all three.
bool IsNumber(element_type type) {
    return type == element_type::INT64 || type == element_type::UINT64 || type == element_type::DOUBLE;
}

double AsDouble(element value) {
    double out = 0.0;
    if (value.type() == element_type::INT64) {
        std::int64_t v = 0;
        Read(value.get_int64(), v);
        return static_cast<double>(v);
    }
    if (value.type() == element_type::UINT64) {
        std::uint64_t v = 0;
        Read(value.get_uint64(), v);
        return static_cast<double>(v);
    }
    Read(value.get_double(), out);
    return out;
}

}  // namespace

// Members are initialised in the order the header declares them, so m_Holder copies parentPath
// before m_ParentPath moves it away. Declaring m_ParentPath ahead of m_Holder would leave the
// holder with a moved-from name when parent is null.
LayoutBuilder::LayoutBuilder(std::string_view file, const ComponentRegistry& registry, Node* parent,
                             std::string parentPath, std::vector<std::string>& errors)
    : m_File(file),
      m_Registry(registry),
      m_Holder(parent != nullptr ? parent->Name() : std::string(parentPath)),
      m_Parent(parent),
      m_ParentPath(std::move(parentPath)),
      m_Errors(errors) {}

void LayoutBuilder::Error(const std::string& nodePath, const std::string& message) {
    m_Errors.push_back(m_File + ": " + nodePath + ": " + message);
}

// On false, out keeps what it held, so callers can preset a default or pass a component's field
// directly.
bool LayoutBuilder::Number(object object, std::string_view key, double& out, const std::string& path) {
    element value;
    if (object.at_key(key).get(value)) return false;
    if (!IsNumber(value.type()) || !std::isfinite(AsDouble(value))) {
        Error(path, "key '" + std::string(key) + "' wants a number");
        return false;
    }
    out = AsDouble(value);
    return true;
}

// Only INT64 passes, and it must fit an int: 24 is taken, while 24.0 (a DOUBLE) and 3000000000
// (above 2147483647) are reported.
bool LayoutBuilder::Integer(object object, std::string_view key, int& out, const std::string& path) {
    element value;
    if (object.at_key(key).get(value)) return false;
    std::int64_t whole = 0;
    if (value.type() != element_type::INT64 || value.get_int64().get(whole) ||
        whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) {
        Error(path, "key '" + std::string(key) + "' wants a whole number");
        return false;
    }
    out = static_cast<int>(whole);
    return true;
}

bool LayoutBuilder::Flag(object object, std::string_view key, bool& out, const std::string& path) {
    element value;
    if (object.at_key(key).get(value)) return false;
    if (value.get_bool().get(out)) {
        Error(path, "key '" + std::string(key) + "' wants true or false");
        return false;
    }
    return true;
}

bool LayoutBuilder::Text(object object, std::string_view key, std::string& out, const std::string& path) {
    element value;
    if (object.at_key(key).get(value)) return false;
    std::string_view text;
    if (value.get_string().get(text)) {
        Error(path, "key '" + std::string(key) + "' wants a text");
        return false;
    }
    out = text;
    return true;
}

// Unlike the single-value readers, this clears and fills out before the count is checked, so a
// false return for a bad list can leave items in it. An absent key leaves out untouched.
bool LayoutBuilder::Numbers(object object, std::string_view key, std::vector<double>& out,
                            std::size_t minCount, std::size_t maxCount, const std::string& path) {
    element value;
    if (object.at_key(key).get(value)) return false;
    simdjson::dom::array list;
    bool ok = !value.get_array().get(list);
    out.clear();
    if (ok) {
        for (element item : list) {
            if (!IsNumber(item.type()) || !std::isfinite(AsDouble(item))) {
                ok = false;
                break;
            }
            out.push_back(AsDouble(item));
        }
    }
    if (!ok || out.size() < minCount || out.size() > maxCount) {
        std::string count = minCount == maxCount
                                ? std::to_string(minCount)
                                : std::to_string(minCount) + " or " + std::to_string(maxCount);
        Error(path, "key '" + std::string(key) + "' wants a list of " + count + " numbers");
        return false;
    }
    return true;
}

// The node takes ownership; the returned pointer is borrowed, and callers queue it in m_Fields for
// Resolve. Null means the type is unknown and already reported.
Component* LayoutBuilder::AddComponent(Node& node, const std::string& nodePath, std::string_view type) {
    std::unique_ptr<Component> component = m_Registry.Create(type);
    if (!component) {
        Error(nodePath, "unknown component type '" + std::string(type) + "'");
        return nullptr;
    }
    return &node.AttachComponent(std::move(component));
}

// A missing name or an unknown kind drops the node with its whole subtree, since neither its path
// nor its builder is known. Later errors, such as an unknown key, are reported and building goes
// on.
void LayoutBuilder::BuildNode(element element, Node& parent, const std::string& parentPath) {
    object object;
    if (element.get_object().get(object)) {
        Error(parentPath, "a node must be an object");
        return;
    }
    std::string name;
    if (!Text(object, "name", name, parentPath + "/?")) {
        // Text already reported a name of the wrong type; only an absent one still needs a
        // message. The "/?" stands for the name that could not be read.
        if (object.at_key("name").error()) Error(parentPath + "/?", "a node needs a 'name'");
        return;
    }
    const std::string path = parentPath + "/" + name;
    std::string kindName = "node";
    Text(object, "kind", kindName, path);
    const Kind* kind = FindKind(kindName);
    if (kind == nullptr) {
        Error(path, "unknown kind '" + kindName + "'");
        return;
    }
    for (auto field : object) {
        if (!kind->Allows(field.key)) Error(path, "unknown key '" + std::string(field.key) + "'");
    }

    Node& node = parent.AddChild(name);
    bool active = true;
    if (Flag(object, "active", active, path)) node.SetActive(active);
    // Runs before 'id' and 'components' are handled, so the widgets of the kind precede those
    // components on the node.
    BuildKind(object, *kind, node, path);

    int id = 0;
    if (Integer(object, "id", id, path)) {
        if (!m_Registry.Has("GUI_ID")) {
            Error(path, "'id' needs the component type 'GUI_ID', which is not registered");
        } else if (Component* component = AddComponent(node, path, "GUI_ID")) {
            // The id takes the same route as a listed component's values: "id": 7 becomes the
            // value m_ID = 7, set in Resolve. It is widened to int64 because the binder's int
            // overload accepts only that alternative.
            m_Fields.push_back({&node, path, component, {FieldValue{"m_ID", std::int64_t{id}}}});
        }
    }
    simdjson::dom::element list;
    if (!object.at_key("components").get(list)) BuildComponents(list, node, path);
    if (!object.at_key("children").get(list)) {
        simdjson::dom::array children;
        if (list.get_array().get(children)) {
            Error(path, "key 'children' wants a list of nodes");
        } else {
            for (simdjson::dom::element child : children) BuildNode(child, node, path);
        }
    }
}

void LayoutBuilder::BuildComponents(element list, Node& node, const std::string& path) {
    simdjson::dom::array items;
    if (list.get_array().get(items)) {
        Error(path, "key 'components' wants a list");
        return;
    }
    for (element item : items) {
        object entry;
        if (item.get_object().get(entry)) {
            Error(path, "a component must be an object");
            continue;
        }
        for (auto field : entry) {
            if (field.key != "type" && field.key != "fields") {
                Error(path, "unknown key '" + std::string(field.key) + "' in a component");
            }
        }
        std::string type;
        if (!Text(entry, "type", type, path)) {
            if (entry.at_key("type").error()) Error(path, "a component needs a 'type'");
            continue;
        }
        std::vector<FieldValue> values;
        element fields;
        // 'fields' is optional: without it the component is added with no values. If it is
        // malformed, the component is skipped, so none is left half described.
        if (!entry.at_key("fields").get(fields) && !ReadFields(fields, values, path)) continue;
        if (Component* component = AddComponent(node, path, type)) {
            m_Fields.push_back({&node, path, component, std::move(values)});
        }
    }
}

bool LayoutBuilder::ReadFields(element fields, std::vector<FieldValue>& out, const std::string& path) {
    object object;
    if (fields.get_object().get(object)) {
        Error(path, "'fields' wants an object");
        return false;
    }
    bool ok = true;
    for (auto field : object) {
        // The value starts as null, which is why the NULL_VALUE case below has nothing to store.
        FieldValue value{std::string(field.key), nullptr};
        switch (field.value.type()) {
            case element_type::INT64: {
                std::int64_t v = 0;
                Read(field.value.get_int64(), v);
                value.value = v;
                break;
            }
            // A whole number beyond int64, such as 9223372036854775808, is kept as a double. A
            // float field still takes it, while an int field refuses it.
            case element_type::UINT64:
            case element_type::DOUBLE:
                value.value = AsDouble(field.value);
                break;
            case element_type::BOOL: {
                bool v = false;
                Read(field.value.get_bool(), v);
                value.value = v;
                break;
            }
            case element_type::STRING: {
                std::string_view v;
                Read(field.value.get_string(), v);
                value.value = std::string(v);
                break;
            }
            case element_type::NULL_VALUE:
                break;
            default:
                Error(path, "field '" + value.name + "' wants a number, true/false, a text or null");
                ok = false;
                // This continues the for loop, not the switch, so the bad field is not pushed
                // while the remaining ones are still checked.
                continue;
        }
        out.push_back(std::move(value));
    }
    return ok;
}

void LayoutBuilder::BuildBindings(element list, EventBindings& bindings, const std::string& path,
                                  std::string_view key) {
    simdjson::dom::array items;
    if (list.get_array().get(items)) {
        Error(path, "key '" + std::string(key) + "' wants a list of {\"target\", \"op\"}");
        return;
    }
    for (element item : items) {
        object entry;
        std::string target;
        std::string op;
        if (item.get_object().get(entry)) {
            Error(path, "a binding in '" + std::string(key) + "' must be an object");
            continue;
        }
        for (auto field : entry) {
            if (field.key != "target" && field.key != "op") {
                Error(path, "unknown key '" + std::string(field.key) + "' in '" + std::string(key) + "'");
            }
        }
        // Both keys are read before the test, so a wrong type in each is reported; joining the
        // calls with && would stop at the first.
        bool hasTarget = Text(entry, "target", target, path);
        bool hasOp = Text(entry, "op", op, path);
        if (!hasTarget || !hasOp || target.empty() || op.empty()) {
            Error(path, "a binding in '" + std::string(key) + "' needs a 'target' and an 'op'");
            continue;
        }
        // The target is looked up when the event fires: windows may be made by code.
        bindings.AddByName(std::move(target), std::move(op));
    }
}

// An absent key queues nothing. Otherwise only the path is kept, because the target may not be
// built yet; apply runs in Resolve and must capture only what lives until then.
void LayoutBuilder::Link(Node& node, const std::string& nodePath, object object, std::string_view key,
                         std::function<bool(Node&)> apply) {
    std::string target;
    if (!Text(object, key, target, nodePath)) return;
    m_Links.push_back({&node, nodePath, std::string(key), std::move(target), std::move(apply)});
}

}  // namespace engine
