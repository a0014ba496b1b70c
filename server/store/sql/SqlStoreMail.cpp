// Mail and friend codes.
#include <algorithm>

#include "server/store/sql/SqlStore.h"
#include "server/store/sql/SqlTransaction.h"

namespace server {

// Stores mails and moves them through their two endings: a plain letter, kind 'Mail', is marked
// read, and a mail of another kind is collected for jewels or an item. ListMails shows only rows
// with neither mark, so both endings take a mail off the list. InsertMail opens no transaction of
// its own; SendMail and EnterFriendCode call it inside theirs, so a mail is committed together
// with the rest of their work. It is also called with a null mailId when the new id isn't needed.
bool SqlStore::InsertMail(long long userId, const MailInput& mail, long long* mailId) {
    auto insert = m_Db->Prepare(
        "INSERT INTO mails (user_id, from_text, to_text, kind, message, temp_value, value, send_time) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id");
    return InsertReturningId(insert.BindAll(userId, mail.from, mail.to, mail.kind, mail.message,
                                            mail.tempValue, mail.value, mail.sendTime),
                             mailId);
}

// Lists the oldest mail first, by id. If a step fails midway, the rows read so far stay in the
// output along with the Failed status.
StoreStatus SqlStore::ListMails(long long userId, std::vector<MailRecord>* out) {
    out->clear();
    auto select = m_Db->Prepare(
        "SELECT id, from_text, to_text, kind, message, temp_value, value, send_time FROM mails "
        "WHERE user_id = ? AND collected = 0 AND read_time = 0 ORDER BY id");
    select.Bind(1, userId);
    StepResult code;
    while ((code = select.Step()) == StepResult::Row) {
        MailRecord mail;
        mail.id = select.Int(0);
        mail.from = select.Text(1);
        mail.to = select.Text(2);
        mail.kind = select.Text(3);
        mail.message = select.Text(4);
        mail.tempValue = static_cast<int>(select.Int(5));
        mail.value = static_cast<int>(select.Int(6));
        mail.sendTime = select.Int(7);
        out->push_back(std::move(mail));
    }
    return code == StepResult::Done ? StoreStatus::Ok : StoreStatus::Failed;
}

// Claims the mails in the order given, each against the room the earlier ones left, and pays the
// total in one update at the end. Ids that can't be claimed don't stop the others, so Ok can mean
// that only some were collected.
StoreStatus SqlStore::CollectMails(long long userId, const std::vector<long long>& ids, long long maxJewels,
                                   long long now, std::vector<long long>* collected, long long* jewelsAfter,
                                   MailClaimExtras* extras) {
    return Retrying([&]() -> StoreStatus {
        // The outputs are cleared inside the lambda, so a repeated run doesn't add to what an
        // earlier one left.
        collected->clear();
        if (extras != nullptr) *extras = MailClaimExtras{};
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        AccountRecord account;
        const StoreStatus found = ReadAccount(userId, &account);
        if (found != StoreStatus::Ok) return found;
        // Both stay within [0, maxJewels], so room never overflows and neither does the sum.
        long long room = std::max(0LL, maxJewels - std::clamp(account.jewels, 0LL, std::max(0LL, maxJewels)));
        long long paid = 0;
        bool leftOver = false;
        // With a cap of 1000 and a balance of 900 the room is 100. Jewel mails of 60, 70 and 40
        // then go as follows: 60 is paid and leaves 40, 70 doesn't fit and stays, and 40 is paid
        // and leaves 0.
        for (long long id : ids) {
            // The row's own state decides: a mail already collected yields nothing, and a
            // jewel mail that does not fit is claimed later, when the balance has room. An
            // item gift pays no jewels, so it always fits.
            auto claim = m_Db->Prepare(
                "UPDATE mails SET collected = 1 WHERE id = ? AND user_id = ? AND collected = 0 AND kind <> "
                "'Mail' AND (kind = 'Item' OR CASE WHEN value > 0 THEN value ELSE 0 END <= ?) "
                "RETURNING value, kind");
            claim.BindAll(id, userId, room);
            const StepResult code = claim.Step();
            if (code == StepResult::Row) {
                // For an item mail the value is the item's index, otherwise it is the number of
                // jewels.
                const long long value = claim.Int(0);
                const bool item = claim.Text(1) == kItemMailKind;
                // An id is expected to match one row, so a further row or an error here fails the
                // whole claim.
                if (claim.Step() != StepResult::Done) return StoreStatus::Failed;
                if (item) {
                    // Owned once: an item the user has already is not granted twice.
                    if (!m_Db->Prepare("INSERT INTO owned_items (user_id, item_index, acquired_at) "
                                       "VALUES (?, ?, ?) ON CONFLICT DO NOTHING")
                             .BindAll(userId, value, now)
                             .Run()) {
                        return StoreStatus::Failed;
                    }
                    // The item is named even if the insert found it already owned, since the mail
                    // itself was claimed.
                    if (extras != nullptr) extras->items.push_back(static_cast<int>(value));
                } else {
                    // A negative value pays nothing. The claim has already kept larger values
                    // within the room.
                    const long long jewels = std::clamp(value, 0LL, room);
                    paid += jewels;
                    room -= jewels;
                }
                collected->push_back(id);
                continue;
            }
            if (code != StepResult::Done) return StoreStatus::Failed;
            // The claim matched nothing, so the row is looked up to learn why. An id given twice
            // also lands here the second time, because its first claim has set the collected mark.
            auto earlier = m_Db->Prepare(
                "SELECT collected, kind, value FROM mails WHERE id = ? AND user_id = ? AND kind <> 'Mail'");
            const StepResult state = earlier.BindAll(id, userId).Step();
            if (state == StepResult::Done) continue;  // not the user's, or a plain letter
            if (state != StepResult::Row) return StoreStatus::Failed;
            // The lookup repeats the claim's other conditions, so a mail still uncollected can
            // only have been held back by the room.
            if (earlier.Int(0) == 0) {
                leftOver = true;
            } else if (extras != nullptr) {
                // Claimed before: named again, so that a claim sent twice ends as one did.
                extras->alreadyCollected.push_back(id);
                if (earlier.Text(1) == kItemMailKind)
                    extras->items.push_back(static_cast<int>(earlier.Int(2)));
            }
        }
        // The limit is reported only if nothing at all was collected now; otherwise the mails that
        // didn't fit simply stay in the list.
        if (collected->empty() && leftOver) return StoreStatus::JewelLimit;
        if (paid > 0 && !m_Db->Prepare("UPDATE accounts SET jewels = jewels + ? WHERE id = ?")
                             .BindAll(paid, userId)
                             .Run()) {
            return StoreStatus::Failed;
        }
        *jewelsAfter = account.jewels + paid;
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

// Marks plain letters only. Ids of other kinds, or of another user's mails, are left out of the
// result without an error.
StoreStatus SqlStore::ReadMails(long long userId, const std::vector<long long>& ids, long long now,
                                std::vector<long long>* read) {
    return Retrying([&]() -> StoreStatus {
        read->clear();
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        for (long long id : ids) {
            // The first reading's time stays; a letter read before is named again.
            auto mark = m_Db->Prepare(
                "UPDATE mails SET read_time = CASE WHEN read_time = 0 THEN ? ELSE read_time END "
                "WHERE id = ? AND user_id = ? AND kind = 'Mail' AND collected = 0 RETURNING id");
            // A read_time of 0 means unread, so a time of 0 or less is stored as 1; otherwise the
            // letter would stay in the list.
            const StepResult code = mark.BindAll(std::max(now, 1LL), id, userId).Step();
            if (code == StepResult::Row) {
                if (mark.Step() != StepResult::Done) return StoreStatus::Failed;
                read->push_back(id);
            } else if (code != StepResult::Done) {
                return StoreStatus::Failed;
            }
        }
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

StoreStatus SqlStore::SendMail(long long userId, const MailInput& mail, long long* mailId) {
    return Retrying([&]() -> StoreStatus {
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        AccountRecord account;
        // Reading the account first lets a missing recipient come back with its own status rather
        // than as a failed insert.
        const StoreStatus found = ReadAccount(userId, &account);
        if (found != StoreStatus::Ok) return found;
        if (!InsertMail(userId, mail, mailId)) return StoreStatus::Failed;
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

// Records whose code the user entered and mails both sides, all in one transaction. A user can do
// this once, since recommended_by is written only while it is NULL.
FriendCodeOutcome SqlStore::EnterFriendCode(long long userId, const FriendCodeInput& input) {
    return Retrying([&]() -> FriendCodeOutcome {
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return FriendCodeOutcome::Failed;
        AccountRecord user;
        if (ReadAccount(userId, &user) != StoreStatus::Ok) return FriendCodeOutcome::Failed;
        if (input.code == user.friendCode) return FriendCodeOutcome::OwnCode;
        if (user.recommendedBy) return FriendCodeOutcome::AlreadyEntered;
        auto find = m_Db->Prepare("SELECT id, nick_name FROM accounts WHERE friend_code = ?");
        const StepResult code = find.Bind(1, static_cast<long long>(input.code)).Step();
        if (code == StepResult::Done) return FriendCodeOutcome::NoSuchCode;
        if (code != StepResult::Row) return FriendCodeOutcome::Failed;
        const long long friendId = find.Int(0);
        const std::string friendName = find.Text(1);
        // The NULL check is repeated in the update because another request may have entered a code
        // since the account was read. The one that changes no row gets AlreadyEntered and sends no
        // mails.
        if (!m_Db->Prepare("UPDATE accounts SET recommended_by = ? WHERE id = ? AND recommended_by IS NULL")
                 .BindAll(input.code, userId)
                 .Run()) {
            return FriendCodeOutcome::Failed;
        }
        if (m_Db->Changes() == 0) return FriendCodeOutcome::AlreadyEntered;
        // Each mail carries the other side's name as its sender. If Ann enters Bo's code, Bo's
        // mail is from Ann and Ann's is from Bo; the remaining fields come from the input.
        MailInput friendMail = input.friendMail;
        friendMail.from = user.nickName;
        friendMail.to = friendName;
        MailInput userMail = input.userMail;
        userMail.from = friendName;
        userMail.to = user.nickName;
        if (!InsertMail(friendId, friendMail, nullptr) || !InsertMail(userId, userMail, nullptr)) {
            return FriendCodeOutcome::Failed;
        }
        return transaction.Commit() ? FriendCodeOutcome::Accepted : FriendCodeOutcome::Failed;
    });
}

}  // namespace server
