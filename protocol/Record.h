#pragma once
// A request record: text keys to text values, kept in insertion order
// because the order is part of the wire form.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace protocol {

class Record {
  public:
    using Entry = std::pair<std::string, std::string>;

    Record() = default;
    Record(std::initializer_list<Entry> entries);

    // Replaces the value in place when the key exists, else appends.
    void Set(std::string key, std::string value);
    // nullptr when the key is absent.
    const std::string* Get(std::string_view key) const;
    const std::vector<Entry>& Entries() const { return m_Entries; }

  private:
    std::vector<Entry> m_Entries;
};

}  // namespace protocol
