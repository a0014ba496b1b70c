// The dressing room's requests and their answers: buying an item, the video
// bonus, saving the outfit and entering it in the contest.

#include <string>

#include "base/Log.h"
#include "client/app/AnswerResult.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/dressroom/OutfitEditor.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/AnswerRecord.h"
#include "client/net/GoldPanel.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/core/Format.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"

namespace stylist {
// Sends the room's four requests and applies their answers to the client's own data. The REQ_
// coroutines build a record of named fields and hand it to the server layer, giving up quietly
// when there is none. The RES_ methods check the result code first, then walk the answer's
// records, reading fields by position. A record's values are used only after Ok() has passed, so a
// bad record changes nothing while the others still count. Jewel totals and the contest lock are
// taken from the answer, not worked out here.
engine::Step SelectCharWindow::REQ_buyitem() {
    if (Main::m_PHPServerLayer == nullptr) co_return;
    auto pending = [] {
        return Main::m_OutfitEditor != nullptr ? Main::m_OutfitEditor->m_pBuyItemTable : nullptr;
    };
    if (pending() == nullptr) {
        base::LogWarning("dressing room: buyitem with no item chosen; nothing is sent");
        co_return;
    }
    // The item is read when the record is built, after any wait for the link.
    co_await engine::WaitUntil([] { return !Main::m_PHPServerLayer->isSending(); });
    if (pending() == nullptr) co_return;
    const int index = pending()->index;
    protocol::Record fields;
    fields.Set("UserID", SignedInUserId());
    fields.Set("BuyItemIndex", std::to_string(index));
    co_await Main::m_PHPServerLayer->Request("buyitem", std::move(fields));
}

// Names only the user; the amount paid and the new jewel total both come back in the answer.
engine::Step SelectCharWindow::REQ_adsreward() {
    if (Main::m_PHPServerLayer == nullptr) co_return;
    protocol::Record fields;
    fields.Set("UserID", SignedInUserId());
    co_await Main::m_PHPServerLayer->Request("adsreward", std::move(fields));
}

engine::Step SelectCharWindow::REQ_savecostume() {
    if (Main::m_PHPServerLayer == nullptr) co_return;
    // The wait comes before the record is built, so the costume string is read when the link is
    // free and includes outfit changes made meanwhile.
    co_await engine::WaitUntil([] { return !Main::m_PHPServerLayer->isSending(); });
    protocol::Record fields;
    fields.Set("UserID", SignedInUserId());
    fields.Set("CostumeIndex", GetCurDeckString());
    co_await Main::m_PHPServerLayer->Request("savecostume", std::move(fields));
}

engine::Step SelectCharWindow::REQ_uploadcontest() {
    if (Main::m_PHPServerLayer == nullptr) co_return;
    // Waits first for the same reason as the save: the outfit entered is the one worn when the
    // record is built, not when the coroutine started.
    co_await engine::WaitUntil([] { return !Main::m_PHPServerLayer->isSending(); });
    protocol::Record fields;
    fields.Set("UserID", SignedInUserId());
    // Without user data the entry still goes out, with an empty nickname.
    fields.Set("UserNickName", Main::m_UserData != nullptr ? Main::m_UserData->m_NickName : std::string());
    fields.Set("CostumeIndex", GetCurDeckString());
    co_await Main::m_PHPServerLayer->Request("uploadcontest", std::move(fields));
}

void SelectCharWindow::RES_buyitem(const std::string& _Result, const std::string& _text) {
    // "2": the item was owned already (a retry of a purchase whose answer was
    // lost). Its record is the purchase's, so the client catches up the same way.
    const bool owned = _Result == kResultNothing;
    // The already-owned code skips AcceptAnswer, so its records are applied like those of a fresh
    // purchase.
    if (!owned && !AcceptAnswer(_Result)) return;
    // Set once a record has marked an item as owned. The lists are then told a single time after
    // the loop, however many records came, and not at all if every record was skipped.
    bool changed = false;
    AnswerRecord::ForEach("buyitem", _text, [owned, &changed](AnswerRecord& record) {
        const int index = record.Int(0);
        const std::int64_t jewels = record.Int64(1);
        if (!record.Ok()) return;
        ItemTable* item =
            Main::m_GameTableManager != nullptr ? Main::m_GameTableManager->Find_ITM_Table(index) : nullptr;
        if (item == nullptr) {
            base::LogWarning("buyitem: item ", index, " is not in the item table; record skipped");
            return;
        }
        item->m_isBuy = 1;
        changed = true;
        // The total replaces the old one instead of a price being subtracted, so applying the same
        // answer twice does no harm. A record of 12 and 340 marks item 12 as owned and leaves 340
        // jewels.
        if (Main::m_UserData != nullptr) Main::m_UserData->SetJewel(jewels);
        // Comes after SetJewel so that the panel is refreshed with the new total already stored.
        if (Main::m_GoldPanel != nullptr) Main::m_GoldPanel->UpdatePoint();
        if (!owned && Main::m_SFXManager != nullptr)
            Main::m_SFXManager->PlaySound(SFXManager::kPurchaseSound);
    });
    // Every list showing items (the room's, the preview's, a store's) drops
    // the price and lock of what was bought.
    if (changed && Main::m_OutfitEditor != nullptr) Main::m_OutfitEditor->OwnershipChanged();
}

void SelectCharWindow::RES_adsreward(const std::string& _Result, const std::string& _text) {
    // A refused video says why: the day's videos are used up, or the last was too recent.
    if (!AcceptAnswer(_Result, _text)) return;
    // The first field is used only in the message, the second is the new total. With 5 and 120 the
    // player reads about 5 and the balance becomes 120, with nothing added locally.
    AnswerRecord::ForEach("adsreward", _text, [](AnswerRecord& record) {
        const int paid = record.Int(0);
        const std::int64_t jewels = record.Int64(1);
        if (!record.Ok()) return;
        if (Main::m_UserData != nullptr) Main::m_UserData->SetJewel(jewels);
        if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kRewardSound);
        QueueMessage(engine::Format(GameText(kTextAdsPaid), paid));
    });
}

void SelectCharWindow::RES_savecostume(const std::string& _Result, const std::string& _text) {
    if (!AcceptAnswer(_Result)) return;
    AnswerRecord::ForEach("savecostume", _text, [](AnswerRecord& record) {
        DeckInfo deck;
        deck.m_id = record.Int(1);
        const std::string costume = record.Text(2);
        if (!record.Ok()) return;
        std::vector<int> slots;
        // A costume that does not parse is dropped whole, before the deck list is touched, so no
        // half-read outfit gets in.
        if (!GameTableManager::DotSplit(slots, costume)) {
            base::LogWarning("savecostume: costume ", deck.m_id,
                             " is not a list of integers; record skipped");
            return;
        }
        deck.m_CostumeIndex = std::move(slots);
        // The saved deck is appended to the local list straight from the answer. Moving it is fine
        // because it is not used again.
        if (Main::m_UserData != nullptr) Main::m_UserData->m_DeckList.push_back(std::move(deck));
        QueueMessage(GameText(kTextSaved));
    });
}

void SelectCharWindow::RES_uploadcontest(const std::string& _Result, const std::string& _text) {
    if (IsResultRefused(_Result)) {
        QueueMessage("");
        return;
    }
    // The same code means success in RES_buyitem, but here it ends the entry with a message and
    // leaves the lock time alone. It has to be tested before IsResultOk, whose early return shows
    // no message.
    if (_Result == kResultNothing) {
        QueueMessage(GameText(kTextUploadRefused));
        return;
    }
    if (!IsResultOk(_Result)) return;
    AnswerRecord::ForEach("uploadcontest", _text, [](AnswerRecord& record) {
        const int lockEnd = record.Int(2);
        if (!record.Ok()) return;
        // Stored as received; a record that fails Ok() keeps the previous lock end.
        if (Main::m_UserData != nullptr) Main::m_UserData->m_UploadLockEndTime = lockEnd;
        QueueMessage(GameText(kTextUploaded));
    });
}

}  // namespace stylist
