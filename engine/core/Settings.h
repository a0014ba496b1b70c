#pragma once
// The settings file supplied with the build: one JSON object whose keys the
// caller declares with their types and defaults (text, number, flag, or a
// nested object with keys of its own). An unknown key or a wrong type is an
// error naming the key and the file; a missing file leaves the defaults.
// Values are never logged: some are secrets.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class SettingsSchema {
  public:
    enum class Kind { Text, Number, Bool, Object };

    SettingsSchema& Text(std::string key, std::string defaultValue = {});
    SettingsSchema& Number(std::string key, double defaultValue = 0.0);
    SettingsSchema& Bool(std::string key, bool defaultValue = false);
    // Declares a nested object and returns its schema, to declare its keys on.
    SettingsSchema& Object(std::string key);

  private:
    friend class Settings;
    struct Entry {
        std::string key;
        Kind kind = Kind::Text;
        std::variant<std::string, double, bool> defaultValue;
        std::shared_ptr<SettingsSchema> nested;
    };
    const Entry* Find(std::string_view key) const;
    std::vector<Entry> m_Entries;
};

class Settings {
  public:
    using Value = std::variant<std::string, double, bool>;

    explicit Settings(SettingsSchema schema);

    // `--settings PATH` when given, else <config folder>/client.json.
    static std::filesystem::path PathFromArgs(const std::vector<std::string>& args);

    // All or nothing: on an error the values stay as they were and `error`
    // says what is wrong (file and key). A missing file is not an error.
    bool LoadFile(const std::filesystem::path& path, std::string* error);
    bool LoadText(std::string_view json, std::string_view source, std::string* error);

    // Keys of nested objects are joined with '.': "ads.app_id".
    // Asking for an undeclared key (a programming error) logs and returns the empty value.
    std::string Text(std::string_view key) const;
    double Number(std::string_view key) const;
    bool Bool(std::string_view key) const;
    // True when the key's value came from a file rather than its default.
    bool IsSet(std::string_view key) const;

    const std::filesystem::path& Source() const { return m_Source; }

  private:
    const Value* Find(std::string_view key) const;
    using Values = std::map<std::string, Value, std::less<>>;
    static void Defaults(const SettingsSchema& schema, const std::string& prefix, Values& out);
    // Reads one JSON object (a simdjson DOM object) against its schema.
    static bool ReadObject(const void* object, const SettingsSchema& schema, const std::string& prefix,
                           std::string_view source, Values& out, std::vector<std::string>& set,
                           std::string& error);

    SettingsSchema m_Schema;
    Values m_Values;
    std::vector<std::string> m_SetKeys;
    std::filesystem::path m_Source;
};

}  // namespace engine
