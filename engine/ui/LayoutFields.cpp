/*
 * Matches the values read from a layout against the fields a component declares. Bind hands itself
 * to DeclareFields, and the component calls back into Value, BindNode or BindComponent with each
 * field's name and a reference to it. Each callback fetches its value through Take, which also
 * marks the name as seen, so Bind can afterwards report the values no field asked for. A field
 * without a value, or with one that is refused, keeps what it had.
 */
#include "engine/ui/LayoutFields.h"

#include <cmath>
#include <limits>

#include "engine/core/Node.h"

namespace engine {

void LayoutFieldBinder::Bind(Component& component) {
    m_TypeName = component.TypeName();
    m_Seen.clear();
    component.DeclareFields(*this);
    for (const FieldValue& field : m_Values) {
        if (m_Seen.count(field.name) == 0) {
            m_Error("component " + std::string(m_TypeName) + " has no field '" + field.name + "'");
        }
    }
}

// The name is marked as seen before its type is checked, so a value of the wrong type gives one
// error and not a second one about a missing field. If a name occurs twice, the first value wins.
const FieldValue* LayoutFieldBinder::Take(std::string_view name) {
    for (const FieldValue& field : m_Values) {
        if (field.name == name) {
            m_Seen.insert(field.name);
            return &field;
        }
    }
    return nullptr;
}

void LayoutFieldBinder::WrongType(const FieldValue& field, std::string_view wanted) {
    m_Error("field '" + field.name + "' of " + std::string(m_TypeName) + " wants " + std::string(wanted));
}

// A double never converts here, not even 2.0, and an int64 outside int's range is refused rather
// than cut down.
void LayoutFieldBinder::Value(std::string_view name, int& value) {
    const FieldValue* field = Take(name);
    if (field == nullptr) return;
    const auto* number = std::get_if<std::int64_t>(&field->value);
    if (number == nullptr || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max()) {
        WrongType(*field, "a whole number");
        return;
    }
    value = static_cast<int>(*number);
}

// Whole numbers are stored as int64, so both alternatives must be tried: 24 and 24.5 are equally
// good for a float field.
void LayoutFieldBinder::Value(std::string_view name, float& value) {
    const FieldValue* field = Take(name);
    if (field == nullptr) return;
    if (const auto* whole = std::get_if<std::int64_t>(&field->value)) {
        value = static_cast<float>(*whole);
    } else if (const auto* real = std::get_if<double>(&field->value);
               real != nullptr && std::isfinite(*real)) {
        value = static_cast<float>(*real);
    } else {
        WrongType(*field, "a number");
    }
}

void LayoutFieldBinder::Value(std::string_view name, bool& value) {
    const FieldValue* field = Take(name);
    if (field == nullptr) return;
    if (const auto* flag = std::get_if<bool>(&field->value)) {
        value = *flag;
    } else {
        WrongType(*field, "true or false");
    }
}

void LayoutFieldBinder::Value(std::string_view name, std::string& value) {
    const FieldValue* field = Take(name);
    if (field == nullptr) return;
    if (const auto* text = std::get_if<std::string>(&field->value)) {
        value = *text;
    } else {
        WrongType(*field, "a text");
    }
}

// On success the field is known to hold a string, which BindComponent relies on when it builds its
// own message.
bool LayoutFieldBinder::PathTarget(const FieldValue& field, Node*& out) {
    const auto* path = std::get_if<std::string>(&field.value);
    if (path == nullptr) {
        WrongType(field, "a node path");
        return false;
    }
    out = m_Resolve(m_Node, *path);
    if (out == nullptr) {
        m_Error("field '" + field.name + "' of " + std::string(m_TypeName) + ": path '" + *path +
                "' does not resolve");
        return false;
    }
    return true;
}

// A null in the layout clears the pointer on purpose; a path that fails to resolve leaves ref as
// it was.
void LayoutFieldBinder::BindNode(std::string_view name, Node*& ref) {
    const FieldValue* field = Take(name);
    if (field == nullptr) return;
    if (std::holds_alternative<std::nullptr_t>(field->value)) {
        ref = nullptr;
        return;
    }
    Node* target = nullptr;
    if (PathTarget(*field, target)) ref = target;
}

// The path names a node, and pick chooses the component on it that suits the field's type. ref is
// written only after pick has found one.
void LayoutFieldBinder::BindComponent(std::string_view name, Component*& ref,
                                      const std::function<Component*(Node&)>& pick) {
    const FieldValue* field = Take(name);
    if (field == nullptr) return;
    if (std::holds_alternative<std::nullptr_t>(field->value)) {
        ref = nullptr;
        return;
    }
    Node* target = nullptr;
    if (!PathTarget(*field, target)) return;
    Component* component = pick(*target);
    if (component == nullptr) {
        // std::get cannot throw here, since PathTarget returned true only for a string.
        m_Error("field '" + field->name + "' of " + std::string(m_TypeName) + ": node '" +
                std::get<std::string>(field->value) + "' has no component of the field's type");
        return;
    }
    ref = component;
}

}  // namespace engine
