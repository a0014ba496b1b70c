// Mail and friend codes.
#include <algorithm>

#include "server/store/sqlite/SqliteStore.h"
#include "server/store/sqlite/SqliteTransaction.h"

namespace server {

// Opens no transaction itself: SendMail and EnterFriendCode call it inside theirs, so a false
// return must make the caller leave without committing. mailId may be null when the id is not
// wanted.
bool SqliteStore::InsertMail(long long userId, const MailInput& mail, long long* mailId) {
    auto insert = m_Db->Prepare(
        "INSERT INTO mails (user_id, from_text, to_text, kind, message, temp_value, value, send_time) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert
             .BindAll(userId, mail.from, mail.to, mail.kind, mail.message, mail.tempValue, mail.value,
                      mail.sendTime)
             .Run()) {
        return false;
    }
    // The last insert id belongs to the connection, so it is read before anything else is
    // inserted.
    if (mailId != nullptr) *mailId = m_Db->LastInsertId();
    return true;
}

// Lists the uncollected mails by ascending id. Mails of kind 'Mail' are listed too, although
// CollectMails does not claim them.
StoreStatus SqliteStore::ListMails(long long userId, std::vector<MailRecord>* out) {
    out->clear();
    auto select = m_Db->Prepare(
        "SELECT id, from_text, to_text, kind, message, temp_value, value, send_time FROM mails "
        "WHERE user_id = ? AND collected = 0 ORDER BY id");
    select.Bind(1, userId);
    int code;
    while ((code = select.Step()) == SQLITE_ROW) {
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
    return code == SQLITE_DONE ? StoreStatus::Ok : StoreStatus::Failed;
}

// Claims the given mails in the order of ids and pays their values in one balance update at the
// end. With 70 jewels, a maximum of 100 and values 20, 15, 10, the room starts at 30: the 20 is
// claimed, the 15 does not fit in the remaining 10, the 10 is claimed, and the balance becomes
// 100. The 15 stays uncollected.
StoreStatus SqliteStore::CollectMails(long long userId, const std::vector<long long>& ids,
                                      long long maxJewels, std::vector<long long>* collected,
                                      long long* jewelsAfter) {
    collected->clear();
    SqliteTransaction transaction(*m_Db);
    if (!transaction.Begun()) return StoreStatus::Failed;
    AccountRecord account;
    const StoreStatus found = ReadAccount(userId, &account);
    if (found != StoreStatus::Ok) return found;
    // Both stay within [0, maxJewels], so room never overflows and neither does the sum.
    long long room = std::max(0LL, maxJewels - std::clamp(account.jewels, 0LL, std::max(0LL, maxJewels)));
    long long paid = 0;
    bool leftOver = false;
    // An id given twice pays once, because the first claim sets collected and the second then
    // matches no row.
    for (long long id : ids) {
        // The row's own state decides: a mail already collected yields nothing, and
        // one that does not fit is claimed later, when the balance has room.
        auto claim = m_Db->Prepare(
            "UPDATE mails SET collected = 1 WHERE id = ? AND user_id = ? AND collected = 0 AND kind <> "
            "'Mail' AND max(value, 0) <= ? "
            "RETURNING value");
        claim.BindAll(id, userId, room);
        const int code = claim.Step();
        if (code == SQLITE_ROW) {
            // A negative value pays nothing but its mail is still marked as collected. The upper
            // bound repeats the condition in the UPDATE, so room cannot drop below zero.
            const long long value = std::clamp(claim.Int(0), 0LL, room);
            paid += value;
            room -= value;
            collected->push_back(id);
            // The id is unique to one mail, so a second step has to report the end; it also runs
            // the RETURNING statement to completion before the next claim.
            if (claim.Step() != SQLITE_DONE) return StoreStatus::Failed;
        } else if (code != SQLITE_DONE) {
            return StoreStatus::Failed;
        } else if (!leftOver) {
            // No row was claimed, so this finds out why: a mail that is still waiting was too
            // large for the room, while one that is unknown, already collected or of kind 'Mail'
            // is skipped silently. One such find is enough, so later ids skip the query.
            auto waiting = m_Db->Prepare(
                "SELECT 1 FROM mails WHERE id = ? AND user_id = ? AND collected = 0 AND kind <> 'Mail'");
            const int found = waiting.BindAll(id, userId).Step();
            if (found == SQLITE_ROW)
                leftOver = true;
            else if (found != SQLITE_DONE)
                return StoreStatus::Failed;
        }
    }
    // The limit is reported only when nothing at all was collected. A partial collection returns
    // Ok, and the caller sees from collected which mails were taken; an empty ids list also ends
    // in Ok with the balance unchanged.
    if (collected->empty() && leftOver) return StoreStatus::JewelLimit;
    // Mails worth nothing need no balance update, but their collected marks still have to be
    // committed.
    if (paid > 0 &&
        !m_Db->Prepare("UPDATE accounts SET jewels = jewels + ? WHERE id = ?").BindAll(paid, userId).Run()) {
        return StoreStatus::Failed;
    }
    *jewelsAfter = account.jewels + paid;
    return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
}

// Looks the account up first, so an unknown user is reported as such and no mail is inserted. The
// id in mailId counts only when Ok is returned, since the commit can still fail.
StoreStatus SqliteStore::SendMail(long long userId, const MailInput& mail, long long* mailId) {
    SqliteTransaction transaction(*m_Db);
    if (!transaction.Begun()) return StoreStatus::Failed;
    AccountRecord account;
    const StoreStatus found = ReadAccount(userId, &account);
    if (found != StoreStatus::Ok) return found;
    if (!InsertMail(userId, mail, mailId)) return StoreStatus::Failed;
    return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
}

// Records whose code the player entered and mails both players, all in one transaction. The own
// code is tested before an earlier entry, so a player who has already entered a code still gets
// OwnCode for their own. A missing account is reported as Failed.
FriendCodeOutcome SqliteStore::EnterFriendCode(long long userId, const FriendCodeInput& input) {
    SqliteTransaction transaction(*m_Db);
    if (!transaction.Begun()) return FriendCodeOutcome::Failed;
    AccountRecord user;
    if (ReadAccount(userId, &user) != StoreStatus::Ok) return FriendCodeOutcome::Failed;
    if (input.code == user.friendCode) return FriendCodeOutcome::OwnCode;
    if (user.recommendedBy) return FriendCodeOutcome::AlreadyEntered;
    auto find = m_Db->Prepare("SELECT id, nick_name FROM accounts WHERE friend_code = ?");
    const int code = find.Bind(1, static_cast<long long>(input.code)).Step();
    if (code == SQLITE_DONE) return FriendCodeOutcome::NoSuchCode;
    if (code != SQLITE_ROW) return FriendCodeOutcome::Failed;
    const long long friendId = find.Int(0);
    const std::string friendName = find.Text(1);
    // The friend's code is stored, not the friend's id. The IS NULL condition lets only the first
    // code through, and the row count below tells whether this was it.
    if (!m_Db->Prepare("UPDATE accounts SET recommended_by = ? WHERE id = ? AND recommended_by IS NULL")
             .BindAll(input.code, userId)
             .Run()) {
        return FriendCodeOutcome::Failed;
    }
    if (m_Db->Changes() == 0) return FriendCodeOutcome::AlreadyEntered;
    // The templates in input are const, so each is copied before the names go in. Each mail names
    // the other player as its sender.
    MailInput friendMail = input.friendMail;
    friendMail.from = user.nickName;
    friendMail.to = friendName;
    MailInput userMail = input.userMail;
    userMail.from = friendName;
    userMail.to = user.nickName;
    // If either insert fails, the return rolls back the other mail and recommended_by too, so the
    // player can enter the code again.
    if (!InsertMail(friendId, friendMail, nullptr) || !InsertMail(userId, userMail, nullptr)) {
        return FriendCodeOutcome::Failed;
    }
    return transaction.Commit() ? FriendCodeOutcome::Accepted : FriendCodeOutcome::Failed;
}

}  // namespace server
