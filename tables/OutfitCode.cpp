/*
 * Turns an outfit's slot values into a short typed code and back, and does the same for the
 * comma-separated costume text. Encode packs a mask and the items through BitWriter, puts the
 * version in front and appends CheckValue over both; Decode undoes this in reverse, testing
 * length, characters, version and check before BitReader touches the payload. Both directions
 * share the bit widths and the slot base, so changing one of these constants changes the format of
 * codes already handed out. Failures go through Fail and come back as an empty optional.
 */
#include "tables/OutfitCode.h"

#include <array>
#include <cstdint>

#include "base/Strings.h"
#include "base/Utf8.h"

namespace stylist {
namespace {

constexpr int kBitsPerChar = 5;
constexpr int kMaskBits = OutfitCode::kSlotCount;
constexpr int kOffsetBits = 6;
constexpr int kIndexBits = 16;
constexpr int kItemsPerSlot = 50;  // slot s lists items from 50 x s

// GF(32) over x^5 + x^2 + 1, whose generator x (2) has order 31.
std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    for (int bit = 0; bit < kBitsPerChar; ++bit) {
        if ((b >> bit) & 1) product ^= a;
        a = static_cast<std::uint8_t>(a << 1);
        if (a & 0x20) a ^= 0x25;
    }
    return product;
}

// The check value of the characters (as alphabet values) before the check.
std::uint8_t CheckValue(const std::vector<std::uint8_t>& values) {
    std::uint8_t sum = 0;
    std::uint8_t weight = 1;
    for (std::uint8_t value : values) {
        weight = GfMultiply(weight, 2);
        sum ^= GfMultiply(value, weight);
    }
    return sum;
}

int AlphabetValue(char32_t c) {
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    // Must come before the cast to char: U+0141 cut to one byte would be 0x41 and pass as 'A'.
    if (c > 0x7F) return -1;
    const std::size_t at = OutfitCode::kAlphabet.find(static_cast<char>(c));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Collects fields of any width as single bits, so a field may straddle two characters; grouping
// into fives happens only in Values.
class BitWriter {
  public:
    void Put(unsigned value, int bits) {
        for (int bit = bits - 1; bit >= 0; --bit) m_Bits.push_back(((value >> bit) & 1u) != 0);
    }
    // The bits in alphabet values, the last one filled with zeros.
    std::vector<std::uint8_t> Values() const {
        std::vector<std::uint8_t> values;
        for (std::size_t at = 0; at < m_Bits.size(); at += kBitsPerChar) {
            std::uint8_t value = 0;
            for (int bit = 0; bit < kBitsPerChar; ++bit) {
                const std::size_t i = at + static_cast<std::size_t>(bit);
                // Past the end a zero is shifted in. 27 bits give six characters, the last with
                // three filling bits.
                value = static_cast<std::uint8_t>((value << 1) | (i < m_Bits.size() && m_Bits[i] ? 1 : 0));
            }
            values.push_back(value);
        }
        return values;
    }

  private:
    std::vector<bool> m_Bits;
};

// The mirror of BitWriter: unpacks the characters into bits, then hands them out in order from
// m_At.
class BitReader {
  public:
    explicit BitReader(const std::vector<std::uint8_t>& values) {
        for (std::uint8_t value : values)
            for (int bit = kBitsPerChar - 1; bit >= 0; --bit) m_Bits.push_back(((value >> bit) & 1) != 0);
    }
    std::optional<unsigned> Take(int bits) {
        // A request that does not fit takes nothing and leaves m_At where it was.
        if (m_At + static_cast<std::size_t>(bits) > m_Bits.size()) return std::nullopt;
        unsigned value = 0;
        for (int i = 0; i < bits; ++i) value = (value << 1) | (m_Bits[m_At++] ? 1u : 0u);
        return value;
    }
    // True when what is left is the zero filling of the last character.
    bool OnlyFillingLeft() const {
        // Five or more bits left would be a whole extra character, which Encode never produces.
        if (m_Bits.size() - m_At >= static_cast<std::size_t>(kBitsPerChar)) return false;
        for (std::size_t i = m_At; i < m_Bits.size(); ++i)
            if (m_Bits[i]) return false;
        return true;
    }

  private:
    std::vector<bool> m_Bits;
    std::size_t m_At = 0;
};

// Records the problem if the caller asked for it. Successful calls never come here, so an Error
// passed in keeps its old content on success.
bool Fail(OutfitCode::Error* error, OutfitCode::Problem problem, std::string detail = {},
          std::size_t position = 0) {
    if (error != nullptr) *error = OutfitCode::Error{problem, std::move(detail), position};
    return false;
}

}  // namespace

// What detail holds depends on the problem: a length, a character, a version or a ready-made
// phrase. Only BadCharacter uses position.
std::string OutfitCode::Error::Describe() const {
    switch (problem) {
        case Problem::None:
            return "no problem";
        case Problem::WrongLength:
            return "the code has the wrong length (" + detail + " characters; a code has " +
                   std::to_string(kMinLength) + " to " + std::to_string(kMaxLength) +
                   ", and its content must fill it exactly)";
        case Problem::BadCharacter:
            return "the code holds the character '" + detail + "' at place " + std::to_string(position) +
                   ", which no code holds (only 0-9 and A-Z without I, L, O, U)";
        case Problem::UnknownVersion:
            return "the code is of version '" + detail + "', which this game does not know";
        case Problem::FailedCheck:
            return "the code fails its check: a character is mistyped or missing";
        case Problem::BadOutfit:
            return "not an outfit: " + detail;
        case Problem::TooLong:
            return "the outfit needs " + detail + " characters, more than a code may have";
    }
    return "unknown problem";
}

// Two passes over the slots: the first checks values and builds the mask, the second writes the
// items, because the mask has to precede them in the payload. Twenty empty slots give "100002":
// version, four mask characters, check.
std::optional<std::string> OutfitCode::Encode(std::span<const int> slots, Error* error) {
    if (slots.size() != static_cast<std::size_t>(kSlotCount)) {
        Fail(error, Problem::BadOutfit,
             std::to_string(slots.size()) + " slot values where an outfit has " + std::to_string(kSlotCount));
        return std::nullopt;
    }
    BitWriter bits;
    unsigned mask = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        const int value = slots[static_cast<std::size_t>(s)];
        if (value < -1 || value > kLargestItem) {
            Fail(error, Problem::BadOutfit,
                 "slot " + std::to_string(s) + " holds " + std::to_string(value) +
                     " (a slot holds -1 or an item index up to " + std::to_string(kLargestItem) + ")");
            return std::nullopt;
        }
        // Slot 0 takes the top mask bit (bit 19) and slot 19 takes bit 0; Decode tests the same
        // positions.
        if (value != -1) mask |= 1u << (kMaskBits - 1 - s);
    }
    bits.Put(mask, kMaskBits);
    for (int s = 0; s < kSlotCount; ++s) {
        const int value = slots[static_cast<std::size_t>(s)];
        if (value == -1) continue;
        const int offset = value - kItemsPerSlot * s;
        // Six bits reach offsets 0 to 63, so slot 2 writes items 100 to 163 in the short form: 103
        // becomes 0 and then 3. Item 40 or 170 in that slot takes the 17-bit form.
        if (offset >= 0 && offset < (1 << kOffsetBits)) {
            bits.Put(0, 1);
            bits.Put(static_cast<unsigned>(offset), kOffsetBits);
        } else {
            bits.Put(1, 1);
            bits.Put(static_cast<unsigned>(value), kIndexBits);
        }
    }
    std::vector<std::uint8_t> values = bits.Values();
    // The version goes in before the check is computed, so the check covers it as well.
    values.insert(values.begin(), static_cast<std::uint8_t>(kAlphabet.find(kVersion)));
    values.push_back(CheckValue(values));
    // Twenty short items need 160 bits, or 34 characters in all. Each long form adds 10 bits, so a
    // full outfit fits with up to three of them (190 bits, exactly 40 characters).
    if (values.size() > kMaxLength) {
        Fail(error, Problem::TooLong, std::to_string(values.size()));
        return std::nullopt;
    }
    std::string code;
    for (std::uint8_t value : values) code += kAlphabet[value];
    return code;
}

std::optional<std::vector<int>> OutfitCode::Decode(std::string_view code, Error* error) {
    code = base::Trim(code);
    // Counted in characters, not bytes, so the reported length matches what a player sees.
    const std::size_t length = base::Utf8Length(code);
    if (length < kMinLength || length > kMaxLength) {
        Fail(error, Problem::WrongLength, std::to_string(length));
        return std::nullopt;
    }
    std::vector<std::uint8_t> values;
    for (std::size_t at = 0; at < code.size();) {
        const base::Utf8Char c = base::DecodeUtf8At(code, at);
        const int value = c.valid ? AlphabetValue(c.codePoint) : -1;
        if (value < 0) {
            std::string shown;
            // Bytes that are not valid UTF-8 are shown as the replacement character, which keeps
            // the message itself readable. The reported place counts from the first character
            // after trimming.
            base::AppendUtf8(shown, c.valid ? c.codePoint : U'\uFFFD');
            Fail(error, Problem::BadCharacter, shown, values.size() + 1);
            return std::nullopt;
        }
        values.push_back(static_cast<std::uint8_t>(value));
        at += c.length;
    }
    // Tested before the check character, so a code of another version is reported as such even if
    // its check is worked out differently.
    if (kAlphabet[values.front()] != kVersion) {
        Fail(error, Problem::UnknownVersion, std::string(1, kAlphabet[values.front()]));
        return std::nullopt;
    }
    const std::uint8_t check = values.back();
    values.pop_back();
    if (CheckValue(values) != check) {
        Fail(error, Problem::FailedCheck);
        return std::nullopt;
    }
    // The version counts towards the check but is not payload, so it leaves only now.
    values.erase(values.begin());

    // A code that passes its check can still be made by hand: its content must
    // fill it exactly.
    BitReader bits(values);
    std::vector<int> slots(kSlotCount, -1);
    const unsigned mask = bits.Take(kMaskBits).value_or(0);
    for (int s = 0; s < kSlotCount; ++s) {
        // A clear mask bit has no payload bits of its own; the slot keeps the -1 it started with.
        if ((mask & (1u << (kMaskBits - 1 - s))) == 0) continue;
        const std::optional<unsigned> wide = bits.Take(1);
        const std::optional<unsigned> value =
            wide ? bits.Take(*wide ? kIndexBits : kOffsetBits) : std::nullopt;
        // The mask promised more items than the payload holds.
        if (!value) {
            Fail(error, Problem::WrongLength, std::to_string(length));
            return std::nullopt;
        }
        // The long form is the index itself; the short form adds the slot's base, so offset 3 in
        // slot 2 gives 103.
        slots[static_cast<std::size_t>(s)] =
            *wide ? static_cast<int>(*value) : kItemsPerSlot * s + static_cast<int>(*value);
    }
    if (!bits.OnlyFillingLeft()) {
        Fail(error, Problem::WrongLength, std::to_string(length));
        return std::nullopt;
    }
    return slots;
}

// Parses every piece before counting them, so a bad value is reported ahead of a wrong number of
// values. The place in the message is 1-based.
std::optional<std::vector<int>> OutfitCode::ParseCostume(std::string_view costume, Error* error) {
    costume = base::Trim(costume);
    std::vector<int> slots;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = costume.find(',', start);
        // With no comma left, npos as the count takes the rest of the text.
        const std::string_view piece =
            costume.substr(start, comma == std::string_view::npos ? comma : comma - start);
        const std::optional<int> value = base::ParseNumber<int>(piece);
        if (!value || *value < -1 || *value > kLargestItem) {
            Fail(error, Problem::BadOutfit,
                 "value " + std::to_string(slots.size() + 1) + " ('" + std::string(piece) +
                     "') is not -1 or an item index from 0 to " + std::to_string(kLargestItem));
            return std::nullopt;
        }
        slots.push_back(*value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (slots.size() != static_cast<std::size_t>(kSlotCount)) {
        Fail(error, Problem::BadOutfit,
             std::to_string(slots.size()) + " values where a costume has " + std::to_string(kSlotCount));
        return std::nullopt;
    }
    return slots;
}

// Checks neither count nor range; -1 and 50 give "-1,50", and no values give the empty text.
std::string OutfitCode::CostumeText(std::span<const int> slots) {
    std::string text;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(slots[i]);
    }
    return text;
}

}  // namespace stylist
