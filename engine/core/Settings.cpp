/*
 * Reads a JSON settings file into a flat map from dotted key to typed value, checked against a
 * declared schema. The schema's entries are first flattened into default values; loading then lays
 * the file's values over a copy of the map, which replaces the live one only after the whole text
 * has been accepted. The getters look up the same dotted keys, and they log misuse and return an
 * empty value instead of failing.
 */
#include "engine/core/Settings.h"

#include <simdjson.h>

#include <algorithm>

#include "base/Log.h"
#include "engine/core/UserFolders.h"

namespace engine {
namespace fs = std::filesystem;

// Returns this schema so that declarations can be chained. Keys should be unique within one
// object: Find returns the first match, while Defaults keeps the last default.
SettingsSchema& SettingsSchema::Text(std::string key, std::string defaultValue) {
    m_Entries.push_back({std::move(key), Kind::Text, std::move(defaultValue), nullptr});
    return *this;
}

SettingsSchema& SettingsSchema::Number(std::string key, double defaultValue) {
    m_Entries.push_back({std::move(key), Kind::Number, defaultValue, nullptr});
    return *this;
}

SettingsSchema& SettingsSchema::Bool(std::string key, bool defaultValue) {
    m_Entries.push_back({std::move(key), Kind::Bool, defaultValue, nullptr});
    return *this;
}

// The nested schema lives on the heap, so the returned reference stays valid when m_Entries grows
// and moves its entries. Copies of the outer schema share it. Chained calls after this one declare
// keys on the nested object, not on the parent.
SettingsSchema& SettingsSchema::Object(std::string key) {
    auto nested = std::make_shared<SettingsSchema>();
    SettingsSchema& result = *nested;
    m_Entries.push_back({std::move(key), Kind::Object, std::string(), std::move(nested)});
    return result;
}

const SettingsSchema::Entry* SettingsSchema::Find(std::string_view key) const {
    for (const Entry& entry : m_Entries) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

namespace {

// The phrases complete the "must be ..." message in ReadObject.
const char* KindName(SettingsSchema::Kind kind) {
    switch (kind) {
        case SettingsSchema::Kind::Text:
            return "text";
        case SettingsSchema::Kind::Number:
            return "a number";
        case SettingsSchema::Kind::Bool:
            return "true or false";
        case SettingsSchema::Kind::Object:
            return "an object";
    }
    return "?";
}

}  // namespace

Settings::Settings(SettingsSchema schema) : m_Schema(std::move(schema)) {
    Defaults(m_Schema, "", m_Values);
}

// Recurses with a growing prefix: "size" inside "window" is stored as "window.size". The object
// itself gets no entry, so asking a getter for "window" is reported as undeclared.
void Settings::Defaults(const SettingsSchema& schema, const std::string& prefix, Values& out) {
    for (const auto& entry : schema.m_Entries) {
        if (entry.kind == SettingsSchema::Kind::Object) {
            Defaults(*entry.nested, prefix + entry.key + ".", out);
        } else {
            out[prefix + entry.key] = entry.defaultValue;
        }
    }
}

fs::path Settings::PathFromArgs(const std::vector<std::string>& args) {
    if (auto path = FlagValue(args, "--settings")) return *path;
    return ConfigFolder() / "client.json";
}

bool Settings::LoadFile(const fs::path& path, std::string* error) {
    std::error_code exists;
    if (!fs::exists(path, exists)) {
        base::LogInfo("no settings file at ", path.string(), "; using the defaults");
        return true;
    }
    std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        if (error != nullptr) *error = path.string() + ": cannot be read";
        return false;
    }
    if (!LoadText(*text, path.string(), error)) return false;
    base::LogInfo("settings read from ", path.string());
    return true;
}

bool Settings::LoadText(std::string_view json, std::string_view source, std::string* error) {
    // Gives the code below a string to write to even when the caller passed null.
    std::string ignored;
    std::string& message = error != nullptr ? *error : ignored;
    simdjson::dom::parser parser;
    // simdjson needs spare bytes after the text, which padded_string supplies by copying it. The
    // parser owns the parsed document, so it must outlive root and everything read from it.
    simdjson::padded_string padded(json);
    simdjson::dom::element root;
    if (auto failure = parser.parse(padded).get(root); failure) {
        message = std::string(source) + ": not valid JSON (" + simdjson::error_message(failure) + ")";
        return false;
    }
    simdjson::dom::object object;
    // get returns an error code, so a true condition means the top level is something else, such
    // as an array.
    if (root.get_object().get(object)) {
        message = std::string(source) + ": the settings must be one JSON object";
        return false;
    }
    // Starts from the current values, so keys this file leaves out keep what they had. A failure
    // returns before the moves below, and neither the values nor the set keys change.
    Values values = m_Values;
    std::vector<std::string> set;
    if (!ReadObject(&object, m_Schema, "", source, values, set, message)) return false;
    m_Values = std::move(values);
    m_SetKeys = std::move(set);
    m_Source = fs::path(std::string(source));
    return true;
}

// The untyped pointer keeps simdjson out of the header; callers must pass a simdjson::dom::object.
// Reading stops at the first bad key, and `out` may by then hold part of the object. If a key is
// repeated, the later value wins.
bool Settings::ReadObject(const void* objectPointer, const SettingsSchema& schema, const std::string& prefix,
                          std::string_view source, Values& out, std::vector<std::string>& set,
                          std::string& error) {
    using Kind = SettingsSchema::Kind;
    const auto& object = *static_cast<const simdjson::dom::object*>(objectPointer);
    for (auto field : object) {
        const std::string name = prefix + std::string(field.key);
        const SettingsSchema::Entry* entry = schema.Find(field.key);
        if (entry == nullptr) {
            error = std::string(source) + ": unknown key \"" + name + "\"";
            return false;
        }
        const simdjson::dom::element value = field.value;
        bool typeOk = false;
        switch (entry->kind) {
            case Kind::Text: {
                std::string_view text;
                // The error code is zero on success, hence the negation here and in the cases
                // below.
                typeOk = !value.get_string().get(text);
                // The view points into the parser's memory, which ends with LoadText, so the text
                // is copied.
                if (typeOk) out[name] = std::string(text);
                break;
            }
            case Kind::Number: {
                double number = 0.0;
                // An integer such as 3 is accepted and stored as 3.0, while the string "3" is a
                // type error.
                typeOk = value.is_number() && !value.get_double().get(number);
                if (typeOk) out[name] = number;
                break;
            }
            case Kind::Bool: {
                bool flag = false;
                typeOk = !value.get_bool().get(flag);
                if (typeOk) out[name] = flag;
                break;
            }
            case Kind::Object: {
                simdjson::dom::object nested;
                typeOk = !value.get_object().get(nested);
                // The nested call has already written an error with the full dotted name, so this
                // returns without reaching the type message below.
                if (typeOk && !ReadObject(&nested, *entry->nested, name + ".", source, out, set, error))
                    return false;
                break;
            }
        }
        if (!typeOk) {
            error = std::string(source) + ": key \"" + name + "\" must be " + KindName(entry->kind);
            return false;
        }
        // Only leaf keys are recorded; the nested call has added those of an object.
        if (entry->kind != Kind::Object) set.push_back(name);
    }
    return true;
}

// The map's transparent comparison allows a string_view lookup without building a string. The
// pointer refers into m_Values, so it must not be kept across a load.
const Settings::Value* Settings::Find(std::string_view key) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) {
        base::LogError("settings: no key \"", key, "\" is declared");
        return nullptr;
    }
    return &it->second;
}

std::string Settings::Text(std::string_view key) const {
    const Value* value = Find(key);
    const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    // Find has already logged an undeclared key; testing value keeps this to keys of another kind,
    // so one mistake gives one log line.
    if (value != nullptr && text == nullptr) base::LogError("settings: key \"", key, "\" is not text");
    return text != nullptr ? *text : std::string();
}

double Settings::Number(std::string_view key) const {
    const Value* value = Find(key);
    const auto* number = value != nullptr ? std::get_if<double>(value) : nullptr;
    if (value != nullptr && number == nullptr) base::LogError("settings: key \"", key, "\" is not a number");
    // A stored 0.0 and a failed lookup look the same to the caller; only the log differs.
    return number != nullptr ? *number : 0.0;
}

bool Settings::Bool(std::string_view key) const {
    const Value* value = Find(key);
    const auto* flag = value != nullptr ? std::get_if<bool>(value) : nullptr;
    if (value != nullptr && flag == nullptr)
        base::LogError("settings: key \"", key, "\" is not true or false");
    return flag != nullptr && *flag;
}

// Compares full dotted names and logs nothing for an undeclared key. A file value equal to the
// default still counts as set.
bool Settings::IsSet(std::string_view key) const {
    return std::find(m_SetKeys.begin(), m_SetKeys.end(), key) != m_SetKeys.end();
}

}  // namespace engine
