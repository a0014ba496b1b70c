/*
 * Holds the signed-in user's data and spreads changes to where they are shown or used. The setters
 * store a value and then refresh the labels that exist at that moment. The two state lists from
 * the server are written by position into the item and job tables of GameTableManager, not kept
 * here, so those tables must be loaded first. Saved costumes come by their own request, and its
 * answer is turned into entries of m_DeckList.
 */
#include "client/net/UserData.h"

#include "base/Log.h"
#include "client/app/AnswerResult.h"
#include "client/app/Main.h"
#include "client/net/AnswerRecord.h"
#include "client/net/GoldPanel.h"
#include "client/net/PHPServerLayer.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/ui/Label.h"
#include "tables/GameTableManager.h"

namespace stylist {
namespace {

// Sets slot i of `slots` from entry i of a ',' list, for the slots both cover.
template <class Slots, class Setter>
void LoadStateList(std::string_view what, std::string_view list, Slots& slots, Setter set) {
    // Without this return the loop would count the empty text as one entry and report a mismatch.
    if (list.empty()) return;
    std::size_t entries = 0;
    std::size_t start = 0;
    bool badEntry = false;
    // The list "1,0,1" on a table of five slots sets slots 0 to 2 and leaves 3 and 4 as they were.
    // A trailing comma adds an empty last entry, so "1,0," counts as three.
    for (;;) {
        const std::size_t comma = list.find(',', start);
        const std::string_view piece =
            list.substr(start, comma == std::string_view::npos ? list.npos : comma - start);
        // A null slot still uses up its entry, which keeps the later entries in line with their
        // slots.
        if (entries < slots.size() && slots[entries] != nullptr) {
            int value = 0;
            if (AnswerRecord::ParseInt(piece, value)) {
                set(*slots[entries], value);
            } else {
                badEntry = true;
            }
        }
        // Entries past the end of the table are counted too, so the log below gives the real
        // length of the list.
        ++entries;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (entries != slots.size()) {
        base::LogDebug(what, ": ", entries, " entries for ", slots.size(),
                       " table slots; only the slots both cover are set");
    }
    if (badEntry) base::LogDebug(what, ": entries that are not numbers left their slots unchanged");
}

}  // namespace

int UserData::LanguageIndexFor(std::string_view languageCode) {
    return languageCode == "ko" ? kKorean : kEnglish;
}

void UserData::SelectLanguage(std::string_view languageCode) {
    m_SelectedLanguageIndex = LanguageIndexFor(languageCode);
    m_LanguageChosen = true;
}

void UserData::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
}

void UserData::InitGUI() {
    if (m_InitGUI) return;
    m_InitGUI = true;
    // A language chosen earlier through SelectLanguage wins over the device's. With neither a
    // choice nor a device, the index keeps its default, kKorean.
    if (m_LanguageChosen) return;
    engine::App* app = GetApp();
    if (app != nullptr && app->GetPlatform().device)
        SelectLanguage(app->GetPlatform().device->LanguageCode());
}

void UserData::SetJewel(std::int64_t _Jewel) {
    // The total is stored even when no label exists yet; a label that appears later is not filled
    // until the next call.
    m_HaveJewel = _Jewel;
    const std::string text = engine::Format("{0:N0}", m_HaveJewel);
    if (Main::m_GoldPanel != nullptr && Main::m_GoldPanel->m_JewelLabel != nullptr) {
        Main::m_GoldPanel->m_JewelLabel->SetText(text);
    }
    if (m_TownStoreRubyLabel != nullptr) m_TownStoreRubyLabel->SetText(text);
}

void UserData::SetNickName(std::string _strNickName) {
    m_NickName = std::move(_strNickName);
    if (Main::m_GoldPanel != nullptr && Main::m_GoldPanel->m_NickNameLabel != nullptr) {
        // The label takes the member, since the parameter has been moved from by now.
        Main::m_GoldPanel->m_NickNameLabel->SetText(m_NickName);
    }
}

void UserData::LoadBuyItemStateString(std::string_view _ServerStatString) {
    // Without the tables the list is dropped, not kept for later, so the call has to follow the
    // table loading.
    if (Main::m_GameTableManager == nullptr) return;
    LoadStateList("owned-items list", _ServerStatString, Main::m_GameTableManager->m_ITM,
                  [](ItemTable& item, int value) { item.m_isBuy = value; });
}

void UserData::LoadAlbaCntStateString(std::string_view _ServerStatString) {
    if (Main::m_GameTableManager == nullptr) return;
    LoadStateList("job counters list", _ServerStatString, Main::m_GameTableManager->m_ALB,
                  [](AlbaTable& job, int value) { job.m_iCnt = value; });
}

bool UserData::DotSplit(std::vector<int>& _pDest, std::string_view _Source) {
    return GameTableManager::DotSplit(_pDest, _Source);
}

engine::Step UserData::REQ_getcharinfo() {
    if (Main::m_PHPServerLayer == nullptr) co_return;
    protocol::Record fields;
    fields.Set("UserID", m_ID);
    co_await Main::m_PHPServerLayer->Request("getcharinfo", std::move(fields));
}

std::string UserData::RES_getcharinfo(const std::string& _Result, const std::string& _text) {
    if (!AcceptAnswer(_Result)) return _Result;
    AnswerRecord::ForEach("getcharinfo", _text, [this](AnswerRecord& record) {
        const int id = record.Int(0);
        const std::string costume = record.Text(1);
        // Tested after both reads so that it covers both fields.
        if (!record.Ok()) return;
        DeckInfo deck;
        deck.m_id = id;
        // The costume is parsed into a local deck, so a record that fails here leaves nothing half
        // filled in m_DeckList.
        if (!DotSplit(deck.m_CostumeIndex, costume)) {
            base::LogDebug("answer \"getcharinfo\": record skipped, the costume of ", id,
                           " is not a number list");
            return;
        }
        m_DeckList.push_back(std::move(deck));
    });
    return _Result;
}

}  // namespace stylist
