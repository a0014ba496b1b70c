#pragma once
// Outfit codes: a short text for the 20 slot values of an outfit, made to be
// copied, pasted and typed between players. A code is input from outside, so
// reading one either gives all 20 values or says exactly what is wrong; it is
// never half-read.
//
// Layout of version 1 (at most 40 characters):
//   '1'  the version
//   ...  the payload: 5 bits a character, most significant bit first, in the
//        base-32 alphabet 0-9 A-Z without I, L, O and U (no look-alikes)
//   C    the check character
// The payload is a 20-bit mask of the slots that hold an item (slot 0 first),
// then for each such slot either '0' and 6 bits, the item's offset from
// 50 x slot (the tables number each category's items from there), or '1' and
// 16 bits, the item index itself; zero bits fill the last character. The
// check character is the sum over GF(32) of every character before it,
// weighted by a power of the field's generator that differs per place, so any
// one changed character and any two swapped neighbours are caught.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stylist {

class OutfitCode {
  public:
    static constexpr int kSlotCount = 20;
    static constexpr std::size_t kMaxLength = 40;
    static constexpr std::size_t kMinLength = 6;  // version, an empty mask, check
    static constexpr int kLargestItem = 65535;
    static constexpr char kVersion = '1';
    static constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

    enum class Problem {
        None,
        WrongLength,   // the length (or a payload that does not fill it exactly)
        BadCharacter,  // a character outside the alphabet
        UnknownVersion,
        FailedCheck,
        BadOutfit,  // encoding: not 20 slots of -1 or 0..65535
        TooLong,    // encoding: the outfit needs more than 40 characters
    };

    struct Error {
        Problem problem = Problem::None;
        std::string detail;        // the character, the version or the length, as found
        std::size_t position = 0;  // 1-based place of a bad character
        // A sentence for a developer or a tool (English).
        std::string Describe() const;
    };

    // The code of an outfit of 20 slots, each -1 (empty) or an item index 0..65535.
    static std::optional<std::string> Encode(std::span<const int> slots, Error* error = nullptr);
    // The 20 slot values of a code. Surrounding blanks are ignored and lower
    // case reads as upper case.
    static std::optional<std::vector<int>> Decode(std::string_view code, Error* error = nullptr);

    // A costume string of exactly 20 values, each -1 or 0..65535.
    static std::optional<std::vector<int>> ParseCostume(std::string_view costume, Error* error = nullptr);
    static std::string CostumeText(std::span<const int> slots);
};

}  // namespace stylist
