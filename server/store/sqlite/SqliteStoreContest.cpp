// Contest vote rounds, votes and the ranking.
#include "server/store/sqlite/SqliteStore.h"
#include "server/store/sqlite/SqliteTransaction.h"

namespace server {

// Deals a random round of other players' entries and records it under userId, so that VoteContest
// can later check a vote against what was really dealt. Account check, pick and both writes share
// one transaction; a return before Commit leaves the previous round in place.
StoreStatus SqliteStore::DealContestRound(long long userId, const ContestRoundInput& input,
                                          std::vector<ContestEntryRecord>* out) {
    out->clear();
    SqliteTransaction transaction(*m_Db);
    if (!transaction.Begun()) return StoreStatus::Failed;
    AccountRecord account;
    const StoreStatus found = ReadAccount(userId, &account);
    if (found != StoreStatus::Ok) return found;
    // The lock is open from its end time on: with voteLockEnd 500, a request at 499 is refused and
    // one at 500 is dealt. Video rounds skip this check.
    if (!input.video && account.voteLockEnd > input.now) return StoreStatus::Refused;

    // The player's own entries are left out, so nobody is dealt their own. Rows are picked per
    // entry, so one player with several entries can appear more than once in a round.
    auto pick = m_Db->Prepare(
        "SELECT e.id, e.user_id, a.nick_name, e.costume, e.like_count FROM contest_entries e "
        "JOIN accounts a ON a.id = e.user_id WHERE e.user_id <> ? ORDER BY random() LIMIT ?");
    pick.BindAll(userId, static_cast<long long>(input.size));
    int code;
    while ((code = pick.Step()) == SQLITE_ROW) {
        out->push_back(ContestEntryRecord{pick.Int(0), pick.Int(1), pick.Text(2), pick.Text(3),
                                          static_cast<int>(pick.Int(4))});
    }
    // Step ends the loop on an error as well as at the end of the rows. Fewer entries than
    // input.size, even none, still count as a valid round.
    if (code != SQLITE_DONE) return StoreStatus::Failed;

    // The new round replaces the last one, voted on or not.
    if (!m_Db->Prepare("DELETE FROM contest_round_entries WHERE user_id = ?").BindAll(userId).Run() ||
        !m_Db->Prepare("INSERT OR REPLACE INTO contest_rounds (user_id, video, voted, dealt_at) VALUES (?, "
                       "?, 0, ?)")
             .BindAll(userId, input.video ? 1LL : 0LL, input.now)
             .Run()) {
        return StoreStatus::Failed;
    }
    for (std::size_t position = 0; position < out->size(); ++position) {
        const ContestEntryRecord& entry = (*out)[position];
        // The like count is stored as dealt because contest_entries.like_count keeps moving with
        // other votes. VoteContest ranks by this copy and by the zero-based position.
        if (!m_Db->Prepare("INSERT INTO contest_round_entries (user_id, position, entry_id, likes_at_deal) "
                           "VALUES (?, ?, ?, ?)")
                 .BindAll(userId, static_cast<long long>(position), entry.id,
                          static_cast<long long>(entry.likes))
                 .Run()) {
            return StoreStatus::Failed;
        }
    }
    return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
}

// Accepts one vote per dealt round. A missing round, or an entry that is not in it, gives
// NotFound; a round already voted on gives Refused. The vote mark, the like and the new lock are
// committed together or not at all.
StoreStatus SqliteStore::VoteContest(long long userId, const ContestVoteInput& input,
                                     ContestVoteOutcome* outcome) {
    SqliteTransaction transaction(*m_Db);
    if (!transaction.Begun()) return StoreStatus::Failed;
    AccountRecord account;
    const StoreStatus found = ReadAccount(userId, &account);
    if (found != StoreStatus::Ok) return found;

    auto round = m_Db->Prepare("SELECT video, voted FROM contest_rounds WHERE user_id = ?");
    round.BindAll(userId);
    const int roundCode = round.Step();
    if (roundCode == SQLITE_DONE) return StoreStatus::NotFound;
    if (roundCode != SQLITE_ROW) return StoreStatus::Failed;
    const bool video = round.Int(0) != 0;
    const bool voted = round.Int(1) != 0;

    // The entry must be in this player's own round and belong to the owner named in the request.
    // The join also drops a dealt entry that no longer exists in contest_entries.
    auto dealt = m_Db->Prepare(
        "SELECT r.position, r.likes_at_deal FROM contest_round_entries r "
        "JOIN contest_entries e ON e.id = r.entry_id WHERE r.user_id = ? AND r.entry_id = ? AND e.user_id = "
        "?");
    dealt.BindAll(userId, input.entryId, input.ownerId);
    const int dealtCode = dealt.Step();
    if (dealtCode == SQLITE_DONE) return StoreStatus::NotFound;
    if (dealtCode != SQLITE_ROW) return StoreStatus::Failed;
    if (voted) return StoreStatus::Refused;
    const long long position = dealt.Int(0);
    const long long likes = dealt.Int(1);

    // The place the voter saw: more likes first, the earlier dealt first on a tie.
    auto rank = m_Db->Prepare(
        "SELECT COUNT(*) FROM contest_round_entries WHERE user_id = ? AND "
        "(likes_at_deal > ? OR (likes_at_deal = ? AND position < ?))");
    // Counts the dealt entries placed ahead of the chosen one. With likes 7, 9, 7 at positions 0,
    // 1, 2, a vote for position 2 counts the 9 and the earlier 7, which gives rank 3.
    if (rank.BindAll(userId, likes, likes, position).Step() != SQLITE_ROW) return StoreStatus::Failed;
    outcome->rank = static_cast<int>(rank.Int(0)) + 1;

    if (!m_Db->Prepare("UPDATE contest_rounds SET voted = 1 WHERE user_id = ? AND voted = 0")
             .BindAll(userId)
             .Run())
        return StoreStatus::Failed;
    // Changes reports on the latest write, so it has to be read before the next UPDATE. Zero rows
    // means the voted = 0 condition did not hold, and no like is added.
    if (m_Db->Changes() == 0) return StoreStatus::Refused;
    if (!m_Db->Prepare("UPDATE contest_entries SET like_count = like_count + 1 WHERE id = ?")
             .BindAll(input.entryId)
             .Run()) {
        return StoreStatus::Failed;
    }
    // A video vote leaves the account's lock as it was and reports the old end time; other votes
    // overwrite both below.
    outcome->voteLockEnd = account.voteLockEnd;
    if (!video) {
        if (!m_Db->Prepare("UPDATE accounts SET vote_lock_end = ? WHERE id = ?")
                 .BindAll(input.lockEnd, userId)
                 .Run()) {
            return StoreStatus::Failed;
        }
        outcome->voteLockEnd = input.lockEnd;
    }
    outcome->jewelsAfter = account.jewels;
    return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
}

// Reads the top entries with one SELECT, so it needs no transaction of its own. Equal like counts
// are ordered by the lower id, which keeps the order stable between calls.
StoreStatus SqliteStore::ContestRanking(int limit, std::vector<ContestEntryRecord>* out) {
    out->clear();
    auto select = m_Db->Prepare(
        "SELECT e.id, e.user_id, a.nick_name, e.costume, e.like_count FROM contest_entries e "
        "JOIN accounts a ON a.id = e.user_id ORDER BY e.like_count DESC, e.id LIMIT ?");
    select.BindAll(static_cast<long long>(limit));
    int code;
    while ((code = select.Step()) == SQLITE_ROW) {
        out->push_back(ContestEntryRecord{select.Int(0), select.Int(1), select.Text(2), select.Text(3),
                                          static_cast<int>(select.Int(4))});
    }
    return code == SQLITE_DONE ? StoreStatus::Ok : StoreStatus::Failed;
}

}  // namespace server
