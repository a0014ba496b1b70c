/*
 * Turns a folder of table files and a bad-word file into one shared, read-only GameRules. The
 * tables are loaded first, through a reader that notes the names it cannot read, and the load
 * stops if a required one is among them. Then items and jobs are copied out slot by slot, the bad
 * words are read, the jewel limit text is joined from two languages, and the presets become
 * costume strings. A bad-word list that cannot be used ends the load with null, while an unusable
 * jewel limit text only logs a warning.
 */
#include "server/rules/GameRulesLoader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/Log.h"
#include "base/Utf8.h"
#include "server/rules/TextRules.h"
#include "tables/ErrorList.h"
#include "tables/GameTableManager.h"

namespace server {
namespace {

// Appends to *words, and only after the whole file has passed the UTF-8 check, so a failure leaves
// the list as it was. It writes *error without a null test, so the caller must pass a real string.
bool ReadBadWords(const std::string& file, std::vector<std::string>* words, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = "cannot read the bad-word list " + file;
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A leading byte order mark would otherwise become part of the first word, which would then
    // match no ordinary text.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (!base::IsValidUtf8(text)) {
        *error = "the bad-word list " + file + " is not UTF-8";
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The file is read in binary and getline drops only the '\n', so a CRLF file leaves a '\r'
        // on each line. An empty line is skipped after this.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) words->push_back(line);
    }
    return true;
}

// Each preset as an outfit: its items in the slots their categories edit, over the
// default outfit (the body in slot 0, the room in slot 17). Items or categories the
// tables lack are left out; a preset that keeps nothing of its own is skipped.
std::vector<std::string> PresetOutfits(const stylist::GameTableManager& tables) {
    constexpr int kSlots = 20;
    std::vector<std::string> outfits;
    for (const auto& preset : tables.m_PRS) {
        if (!preset) continue;
        // -1 stays in the finished string for a slot that neither a default nor an item fills.
        std::vector<int> slots(kSlots, -1);
        slots[0] = 0;
        slots[17] = 853;
        bool dressed = false;
        for (int index : preset->PreviewItmIndexes) {
            const stylist::ItemTable* item = tables.Find_ITM_Table(index);
            if (item == nullptr) continue;
            for (const auto& category : tables.m_CAT) {
                // The first category with the item's number decides; if its slot lies outside 0 to
                // 19, the item is left out and no later category is tried.
                if (!category || category->m_CategoryIndex != item->Category) continue;
                if (category->m_Index < 0 || category->m_Index >= kSlots) break;
                // A later item of the same slot replaces an earlier one, and an item for slot 0 or
                // 17 replaces the default there.
                slots[static_cast<std::size_t>(category->m_Index)] = index;
                dressed = true;
                break;
            }
        }
        if (!dressed) continue;
        std::string costume;
        // Writes all 20 slots, so the position in the string is the slot number: "0,-1,-1,..." has
        // the body first and 853 as its eighteenth value unless an item took that slot.
        for (int slot = 0; slot < kSlots; ++slot) {
            if (slot > 0) costume += ',';
            costume += std::to_string(slots[static_cast<std::size_t>(slot)]);
        }
        outfits.push_back(std::move(costume));
    }
    return outfits;
}

}  // namespace

std::string DefaultBadWordsFile(const std::string& tablesFolder) {
    std::filesystem::path tables = std::filesystem::path(tablesFolder).lexically_normal();
    // The normal form of "share/data/GameTable/" has an empty file name, and the first parent step
    // would only remove the slash. Dropping it here lets the two steps below go from
    // "share/data/GameTable" to "share".
    if (!tables.has_filename()) tables = tables.parent_path();  // a trailing '/'
    return (tables.parent_path().parent_path() / "assets" / "text" / "BadWords.txt").string();
}

std::shared_ptr<const GameRules> LoadGameRules(const std::string& tablesFolder,
                                               const std::string& badWordsFile, std::string* error) {
    std::string why;
    // The caller may pass no error string, so failures go through here, and ReadBadWords is given
    // the local string instead.
    auto fail = [&](const std::string& text) -> std::shared_ptr<const GameRules> {
        if (error != nullptr) *error = text;
        return nullptr;
    };
    if (tablesFolder.empty()) return fail("no game_tables folder is set");

    // The table manager names files "GameTable/ITM6"; the folder setting points at GameTable itself.
    std::vector<std::string> missing;
    stylist::TextReader folder = stylist::FolderTextReader(tablesFolder);
    stylist::GameTableManager tables([&](const std::string& name) {
        // "GameTable/ITM6" gives "ITM6". For a name without '/', rfind returns npos and adding 1
        // wraps to 0, which keeps the whole name.
        const std::string base = name.substr(name.rfind('/') + 1);
        auto text = folder(base);
        if (!text) missing.push_back(base);
        return text;
    });
    tables.LoadGameTable();
    // The reader only collects missing names, because a table outside this list may be absent
    // without ending the load here.
    for (const char* required : {"ITM6", "ALB3"}) {
        for (const std::string& name : missing) {
            if (name == required) return fail("game table " + tablesFolder + "/" + name + " cannot be read");
        }
    }

    std::vector<std::optional<ItemRule>> items;
    items.reserve(tables.m_ITM.size());
    for (const auto& item : tables.m_ITM) {
        if (item) {
            items.push_back(ItemRule{item->index, item->m_BuyType, item->m_isPrice, item->m_iPoint});
        } else {
            // The empty element holds the place of a skipped row, so an item in slot 2 stays in
            // slot 2 when slot 1 is empty.
            items.emplace_back();
        }
    }
    std::vector<std::optional<int>> jobs;
    std::vector<JobRule> jobRules;
    for (const auto& job : tables.m_ALB) {
        // The slot list keeps skipped rows while jobRules leaves them out, so a position in one is
        // not a position in the other.
        jobs.push_back(job ? std::optional<int>(job->m_Index) : std::nullopt);
        if (job) {
            jobRules.push_back(JobRule{job->m_Index, job->m_NeedMin, job->m_RewardRubyCnt, job->m_OpenPoint,
                                       job->m_RewardItemIndex});
        }
    }
    std::vector<std::string> badWords;
    if (!ReadBadWords(badWordsFile, &badWords, &why)) return fail(why);
    // The server does not know the player's language: its texts carry both, from the client's table.
    std::string jewelLimitText;
    for (int language = 0; language < 2; ++language) {
        stylist::ErrorList texts(
            [&](const std::string& name) { return folder(name.substr(name.rfind('/') + 1)); });
        texts.Load_ErrorListFile(stylist::ErrorList::kErrorListFile, language);
        const std::string text = texts.GetErrorText(GameRules::kJewelLimitTextCode);
        if (text.empty()) continue;
        if (!jewelLimitText.empty()) jewelLimitText += ' ';
        jewelLimitText += text;
    }
    // The check covers the joined text, so a forbidden character in one language drops both in
    // favour of the built-in words.
    if (jewelLimitText.empty() || !IsStorableText(jewelLimitText)) {
        base::LogWarning("game rules: text ", GameRules::kJewelLimitTextCode, " is missing from ",
                         tablesFolder, "/ErrorList; the jewel cap answer uses built-in words");
        jewelLimitText = GameRules::kJewelLimitFallback;
    }
    std::vector<std::string> houseOutfits = PresetOutfits(tables);
    // The counts must be logged before the return below, which moves the vectors away.
    base::LogInfo("game rules: ", items.size(), " item slots, ", jobs.size(), " job slots, ", badWords.size(),
                  " bad words, ", houseOutfits.size(), " house outfits");
    return std::make_shared<const GameRules>(std::move(items), std::move(jobs), std::move(badWords),
                                             std::move(jobRules), std::move(jewelLimitText),
                                             std::move(houseOutfits));
}

}  // namespace server
