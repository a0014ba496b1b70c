/*
 * Applies the outfit rules to a vector of item indices, one per slot, and converts that vector to
 * and from text. The changing operations first pad a short vector to 20 slots, so indexing by slot
 * is valid afterwards. In SetChar and ParseStateLine an incoming -1 becomes the slot's default,
 * which keeps slots 0 and 17 filled.
 */
#include "client/dressroom/DeckInfo.h"

#include <algorithm>

#include "tables/TableText.h"

namespace stylist {

DeckInfo DeckInfo::Default() {
    DeckInfo deck;
    deck.m_CostumeIndex.assign(m_iDefaultIndex.begin(), m_iDefaultIndex.end());
    return deck;
}

int DeckInfo::DefaultFor(int slot) {
    if (slot < 0 || slot >= kSlotCount) return kEmpty;
    return m_iDefaultIndex[static_cast<std::size_t>(slot)];
}

std::string DeckInfo::GetCostumeString() const {
    std::string text;
    text.reserve(m_CostumeIndex.size() * 4);
    for (std::size_t i = 0; i < m_CostumeIndex.size(); ++i) {
        if (i != 0) text += ',';
        text += std::to_string(m_CostumeIndex[i]);
    }
    return text;
}

std::optional<std::vector<int>> DeckInfo::ReadCostumeString(std::string_view text) {
    return ParseTableIntList(text);
}

void DeckInfo::EnsureSlots() {
    for (std::size_t i = m_CostumeIndex.size(); i < static_cast<std::size_t>(kSlotCount); ++i)
        m_CostumeIndex.push_back(m_iDefaultIndex[i]);
}

// A second try-on of the same item undoes the first: 120 in slot 3 becomes -1 and the result is
// true. In slot 17, trying 853 while it holds 853 falls back to the default 853, so the result is
// false.
bool DeckInfo::TryOn(int slot, int itemIndex) {
    if (slot < 0 || slot >= kSlotCount) return false;
    EnsureSlots();
    // Taken after EnsureSlots, since its push_back may reallocate the vector and leave an earlier
    // reference dangling.
    int& value = m_CostumeIndex[static_cast<std::size_t>(slot)];
    const int before = value;
    value = value == itemIndex ? DefaultFor(slot) : itemIndex;
    return value != before;
}

bool DeckInfo::TakeOff(int slot) {
    if (slot < 0 || slot >= kSlotCount) return false;
    EnsureSlots();
    int& value = m_CostumeIndex[static_cast<std::size_t>(slot)];
    const int before = value;
    value = DefaultFor(slot);
    return value != before;
}

void DeckInfo::SetChar(const std::vector<int>& given) {
    EnsureSlots();
    const std::size_t count = std::min(given.size(), static_cast<std::size_t>(kSlotCount));
    for (std::size_t i = 0; i < count; ++i)
        m_CostumeIndex[i] = given[i] == kEmpty ? m_iDefaultIndex[i] : given[i];
}

void DeckInfo::Reset() {
    m_CostumeIndex.assign(m_iDefaultIndex.begin(), m_iDefaultIndex.end());
}

std::optional<std::vector<int>> DeckInfo::ParseStateLine(std::string_view line) {
    while (!line.empty() &&
           (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    if (line.empty()) return std::nullopt;
    std::vector<int> values;
    std::size_t start = 0;
    // Stops after 20 values, so further pieces are not even parsed and cannot make the line fail.
    // A shorter line gives a shorter result: "-1,7" yields 0 and 7.
    while (values.size() < static_cast<std::size_t>(kSlotCount)) {
        const std::size_t comma = line.find(',', start);
        const std::string_view piece =
            line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const std::optional<int> value = ParseTableInt(piece);
        if (!value) return std::nullopt;
        // The size before the push is the slot this piece belongs to, which picks the right
        // default.
        const std::size_t slot = values.size();
        values.push_back(*value == kEmpty ? m_iDefaultIndex[slot] : *value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return values;
}

}  // namespace stylist
