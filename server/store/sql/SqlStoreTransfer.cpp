// Account transfer codes: issuing one, and moving an account to a new device with it.

#include "server/store/sql/SqlStore.h"
#include "server/store/sql/SqlTransaction.h"

namespace server {
namespace {

constexpr long long kKeptAfterEnd = 7 * 24 * 3600;

// A Google id no sign-in can send ('&' is refused in every request's text), so
// an account set aside by a transfer is reached by nobody again.
std::string RetiredGoogleId(long long accountId) {
    return "&transferred&" + std::to_string(accountId);
}

}  // namespace

StoreStatus SqlStore::HasProgress(long long userId, bool* progress) {
    auto select = m_Db->Prepare(
        "SELECT CASE WHEN a.alba_index <> -1 OR a.recommended_by IS NOT NULL OR a.video_last <> 0"
        " OR EXISTS (SELECT 1 FROM owned_items WHERE user_id = a.id)"
        " OR EXISTS (SELECT 1 FROM job_counts WHERE user_id = a.id)"
        " OR EXISTS (SELECT 1 FROM costumes WHERE user_id = a.id)"
        " OR EXISTS (SELECT 1 FROM contest_entries WHERE user_id = a.id)"
        " OR EXISTS (SELECT 1 FROM mails WHERE user_id = a.id AND collected <> 0)"
        " THEN 1 ELSE 0 END FROM accounts a WHERE a.id = ?");
    const StepResult step = select.Bind(1, userId).Step();
    if (step != StepResult::Row)
        return step == StepResult::Done ? StoreStatus::NotFound : StoreStatus::Failed;
    *progress = select.Int(0) != 0;
    return StoreStatus::Ok;
}

StoreStatus SqlStore::IssueTransferCode(long long userId, const std::string& codeHash, long long expiresAt,
                                        long long now) {
    return Retrying([&]() -> StoreStatus {
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        // The account's live code goes, and so does every code (anyone's) a week past its end:
        // until then, entering a spent or expired code is told apart from a mistyped one.
        if (!m_Db->Prepare("DELETE FROM transfer_codes WHERE (user_id = ? AND used = 0) OR expires_at <= ?")
                 .BindAll(userId, now - kKeptAfterEnd)
                 .Run()) {
            return StoreStatus::Failed;
        }
        if (!m_Db->Prepare(
                     "INSERT INTO transfer_codes (code_hash, user_id, expires_at, used) VALUES (?, ?, ?, 0)")
                 .BindAll(codeHash, userId, expiresAt)
                 .Run()) {
            return StoreStatus::Failed;
        }
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

TransferResult SqlStore::UseTransferCode(const TransferInput& input) {
    return Retrying([&]() -> TransferResult {
        TransferResult result;
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return result;

        auto code = m_Db->Prepare("SELECT user_id, expires_at, used FROM transfer_codes WHERE code_hash = ?");
        const StepResult step = code.Bind(1, input.codeHash).Step();
        if (step == StepResult::Done) {
            result.outcome = TransferOutcome::NoSuchCode;
            return result;
        }
        if (step != StepResult::Row) return result;
        const long long userId = code.Int(0);
        const long long expiresAt = code.Int(1);
        const bool used = code.Int(2) != 0;
        if (used) {
            result.outcome = TransferOutcome::Used;
            return result;
        }
        if (expiresAt <= input.now) {
            result.outcome = TransferOutcome::Expired;
            return result;
        }

        AccountRecord moving;
        const StoreStatus found = ReadAccount(userId, &moving);
        if (found != StoreStatus::Ok) {
            if (found == StoreStatus::NotFound) result.outcome = TransferOutcome::NoSuchCode;
            return result;
        }
        if (moving.googleId != input.googleId) {
            AccountRecord holder;
            const StoreStatus held = ReadAccountByGoogleId(input.googleId, &holder);
            if (held == StoreStatus::Failed) return result;
            if (held == StoreStatus::Ok) {
                bool progress = false;
                if (HasProgress(holder.id, &progress) != StoreStatus::Ok) return result;
                if (progress) {
                    result.outcome = TransferOutcome::HasProgress;
                    return result;
                }
                if (!m_Db->Prepare("UPDATE accounts SET google_id = ?, login_key = ? WHERE id = ?")
                         .BindAll(RetiredGoogleId(holder.id), input.retiredLoginKey, holder.id)
                         .Run()) {
                    return result;
                }
            }
        }
        // The old device's id now names no account (its next sign-in makes a new
        // one), and its session's key is no longer the account's.
        if (!m_Db->Prepare("UPDATE accounts SET google_id = ?, login_key = ? WHERE id = ?")
                 .BindAll(input.googleId, input.newLoginKey, userId)
                 .Run() ||
            !m_Db->Prepare("UPDATE transfer_codes SET used = 1 WHERE code_hash = ? AND used = 0")
                 .Bind(1, input.codeHash)
                 .Run() ||
            m_Db->Changes() != 1) {
            return result;
        }
        if (ReadAccount(userId, &result.account) != StoreStatus::Ok) return result;
        if (!transaction.Commit()) return result;
        result.outcome = TransferOutcome::Moved;
        return result;
    });
}

}  // namespace server
