#pragma once
// One outfit: an item index (or -1) per costume slot, with what comes with it
// from the server. The outfit rules (try-on toggle, take-off, loading over the
// current outfit, reset, the costume string and the local state line) live
// here so that the dressing room and the town store apply the same ones.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stylist {

class DeckInfo {
  public:
    static constexpr int kSlotCount = 20;
    static constexpr int kEmpty = -1;
    static constexpr int kBodySlot = 0;         // always worn
    static constexpr int kBackgroundSlot = 17;  // the picture behind the heroine
    static constexpr int kDefaultBody = 0;
    static constexpr int kDefaultBackground = 853;

    // The default outfit: item 0 in slot 0, item 853 in slot 17, nothing elsewhere.
    static constexpr std::array<int, kSlotCount> m_iDefaultIndex = {
        kDefaultBody,       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        kDefaultBackground, -1, -1};

    int m_id = 0;
    int m_ivoterank = 0;
    int m_iRanking = 0;
    int m_iLikeCnt = 0;
    std::string m_UserName;
    // Slot 0 first. A fresh record holds 20 empty slots; one read from a
    // costume string holds as many as the string has values.
    std::vector<int> m_CostumeIndex = std::vector<int>(kSlotCount, kEmpty);
    std::string m_UserID;
    bool m_isHouse = false;  // a contest entry of the house's own, not a player's

    // A fresh copy of the default outfit.
    static DeckInfo Default();
    // The default value of slot `slot` (-1 outside 0..19).
    static int DefaultFor(int slot);

    // The values joined by commas, no spaces ("0,-1,...,853,-1,-1").
    std::string GetCostumeString() const;
    // Empty text: zero values. Otherwise one int32 per comma-separated piece;
    // nullopt when a piece is not a decimal int32.
    static std::optional<std::vector<int>> ReadCostumeString(std::string_view text);

    // Operations on a current outfit (20 slots; a shorter one is padded with
    // the defaults first). A slot outside 0..19 changes nothing; each returns
    // whether the slot's value changed.
    // Trying on what the slot already holds takes it off.
    bool TryOn(int slot, int itemIndex);
    bool TakeOff(int slot);
    // Loads `given` over this outfit: position i below both its length and 20
    // takes the given value, or the slot default for -1; the rest stay.
    void SetChar(const std::vector<int>& given);
    void Reset();
    // Pads a short current outfit to 20 slots with the defaults.
    void EnsureSlots();

    // The outfit a local state line stands for: its first 20 pieces, -1 read
    // as the slot default. nullopt when the line is empty or any of those
    // pieces is not an integer (the caller keeps its outfit then). A trailing
    // CR or whitespace is ignored.
    static std::optional<std::vector<int>> ParseStateLine(std::string_view line);
};

}  // namespace stylist
