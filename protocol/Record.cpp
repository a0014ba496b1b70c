/*
 * Finds keys by a linear scan over one vector, which keeps each key unique and leaves it at the
 * position where it was first set.
 */
#include "protocol/Record.h"

namespace protocol {

// Going through Set means a key repeated in the list keeps its first position and takes its last
// value.
Record::Record(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Set(e.first, e.second);
}

void Record::Set(std::string key, std::string value) {
    for (Entry& e : m_Entries) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    m_Entries.emplace_back(std::move(key), std::move(value));
}

// The pointer leads into m_Entries, so a later Set that appends may leave it dangling.
const std::string* Record::Get(std::string_view key) const {
    for (const Entry& e : m_Entries) {
        if (e.first == key) return &e.second;
    }
    return nullptr;
}

}  // namespace protocol
