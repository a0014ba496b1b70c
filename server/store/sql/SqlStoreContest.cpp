// Contest seasons, vote rounds, votes and the ranking.
#include <algorithm>

#include "server/store/sql/SqlStore.h"
#include "server/store/sql/SqlTransaction.h"

namespace server {
namespace {

// Rounds and votes run in a row-locked transaction (SqlConnection::BeginRowLocked),
// their first statement locking the voter's account row. The voter's own rounds and
// votes so take turns, and every check of them reads what the one before left; what
// they change of the entries (views, likes) only counts up, so concurrent voters wait
// a moment for a popular entry's row instead of failing each other as SERIALIZABLE
// transactions reading every entry of the season would.
bool LockVoter(SqlConnection& db, long long userId) {
    // Setting the column to itself changes no value but takes the row's write lock until the
    // transaction ends. An unknown account matches no row and is no failure here; the ReadAccount
    // that follows in the callers reports it as NotFound.
    return db.Prepare("UPDATE accounts SET vote_video_count = vote_video_count WHERE id = ?")
        .BindAll(userId)
        .Run();
}

}  // namespace

// Deals the voter a fresh round. It checks the vote lock or the video limits, picks the entries,
// and then stores the round, its entries and their raised view counts in one transaction. A
// refusal carries the time from which that limit no longer holds.
StoreStatus SqlStore::DealContestRound(long long userId, const ContestRoundInput& input,
                                       std::vector<ContestEntryRecord>* out, ContestRoundRefusal* refusal) {
    constexpr long long kDay = 24 * 3600;
    return Retrying([&]() -> StoreStatus {
        // Both outputs are reset inside the lambda, since a run that lost to a conflict may have
        // filled them already.
        out->clear();
        *refusal = ContestRoundRefusal{};
        SqlTransaction transaction(*m_Db, SqlTransaction::Kind::RowLocked);
        if (!transaction.Begun() || !LockVoter(*m_Db, userId)) return StoreStatus::Failed;
        AccountRecord account;
        const StoreStatus found = ReadAccount(userId, &account);
        if (found != StoreStatus::Ok) return found;
        // The lock holds back free rounds only; a video round is dealt in spite of it. A lock that
        // ends exactly now no longer counts.
        if (!input.video && account.voteLockEnd > input.now) {
            *refusal = {ContestRoundRefusal::Reason::VoteLock, account.voteLockEnd};
            return StoreStatus::Refused;
        }
        // Whole days contained in now: 200000 / 86400 gives day 2, and the daily refusal below
        // then names (2 + 1) * 86400 = 259200, the start of the next day.
        const long long today = input.now / kDay;
        long long videoCount = 0;
        if (input.video) {
            auto video = m_Db->Prepare(
                "SELECT vote_video_day, vote_video_count, vote_video_last FROM accounts WHERE id = ?");
            if (video.BindAll(userId).Step() != StepResult::Row) return StoreStatus::Failed;
            // The stored count belongs to the stored day. On another day it counts as 0, so
            // nothing has to reset the accounts at midnight.
            videoCount = video.Int(0) == today ? video.Int(1) : 0;
            const long long last = video.Int(2);
            if (videoCount >= input.videoPerDay) {
                *refusal = {ContestRoundRefusal::Reason::VideoDaily, (today + 1) * kDay};
                return StoreStatus::Refused;
            }
            // A last time of 0 means no video round yet. With a last round at 1000 and an interval
            // of 60, 1059 is refused and 1060 is allowed. The interval runs on across midnight,
            // unlike the daily count.
            if (last > 0 && input.now < last + input.videoIntervalSeconds) {
                *refusal = {ContestRoundRefusal::Reason::VideoInterval, last + input.videoIntervalSeconds};
                return StoreStatus::Refused;
            }
        }

        // Even exposure: the entries dealt least often first, at random among equals (as
        // they stand now: two rounds dealt at the same moment may deal the same ones).
        auto pick = m_Db->Prepare(
            "SELECT e.id, COALESCE(e.user_id, 0), COALESCE(a.nick_name, e.house_name, ''), e.costume, "
            "e.like_count, CASE WHEN e.house_name IS NULL THEN 0 ELSE 1 END FROM contest_entries e "
            "LEFT JOIN accounts a ON a.id = e.user_id WHERE e.season = ? AND (e.user_id IS NULL OR "
            "e.user_id <> ?) AND NOT EXISTS (SELECT 1 FROM contest_votes v WHERE v.user_id = ? AND "
            "v.entry_id = e.id) ORDER BY e.views, random() LIMIT ?");
        // Bound in the order of the placeholders: the season, the voter whose own entries are left
        // out, the voter whose voted entries are left out, and the size. House entries have a NULL
        // user_id, for which <> yields NULL and not true, so the query has to let them in with its
        // own IS NULL test.
        pick.BindAll(static_cast<long long>(input.season), userId, userId,
                     static_cast<long long>(input.size));
        StepResult code;
        while ((code = pick.Step()) == StepResult::Row) {
            // The owner is 0 for a house entry, and the name is the account's current nickname or
            // else the house name.
            out->push_back(ContestEntryRecord{pick.Int(0), pick.Int(1), pick.Text(2), pick.Text(3),
                                              static_cast<int>(pick.Int(4)), pick.Int(5) != 0});
        }
        if (code != StepResult::Done) return StoreStatus::Failed;
        // A video round that dealt nothing does not use up one of the day's.
        if (input.video && !out->empty() &&
            !m_Db->Prepare(
                     "UPDATE accounts SET vote_video_day = ?, vote_video_count = ?, vote_video_last = ? "
                     "WHERE id = ?")
                 .BindAll(today, videoCount + 1, input.now, userId)
                 .Run()) {
            return StoreStatus::Failed;
        }

        // The new round replaces the last one, voted on or not.
        if (!m_Db->Prepare("DELETE FROM contest_round_entries WHERE user_id = ?").BindAll(userId).Run() ||
            !m_Db->Prepare(
                     "INSERT INTO contest_rounds (user_id, video, voted, dealt_at, season) VALUES (?, ?, 0, "
                     "?, ?) ON CONFLICT (user_id) DO UPDATE SET video = excluded.video, voted = 0, "
                     "dealt_at = excluded.dealt_at, season = excluded.season")
                 .BindAll(userId, input.video ? 1LL : 0LL, input.now, static_cast<long long>(input.season))
                 .Run()) {
            return StoreStatus::Failed;
        }
        // The ids get a list of their own because they are sorted below, while *out has to keep
        // the order of the deal. With nothing dealt the loops are skipped, but the old round is
        // replaced all the same, and a vote on it then finds no entry.
        std::vector<long long> ids;
        for (std::size_t position = 0; position < out->size(); ++position) {
            const ContestEntryRecord& entry = (*out)[position];
            // The position and the likes at this moment are stored because VoteContest ranks the
            // entries by them, as the voter saw them, and not by likes that came in later.
            if (!m_Db->Prepare(
                         "INSERT INTO contest_round_entries (user_id, position, entry_id, likes_at_deal) "
                         "VALUES (?, ?, ?, ?)")
                     .BindAll(userId, static_cast<long long>(position), entry.id,
                              static_cast<long long>(entry.likes))
                     .Run()) {
                return StoreStatus::Failed;
            }
            ids.push_back(entry.id);
        }
        // In the order of the ids, so that two rounds locking the same entries never
        // wait for each other in a circle.
        std::sort(ids.begin(), ids.end());
        for (long long id : ids) {
            // The raised count puts these entries further back in the ORDER BY e.views of later
            // rounds. Adding in SQL, and not writing back a number read earlier, keeps the views
            // of concurrent rounds.
            if (!m_Db->Prepare("UPDATE contest_entries SET views = views + 1 WHERE id = ?").BindAll(id).Run())
                return StoreStatus::Failed;
        }
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

// Counts one vote for an entry of the voter's current round. All checks come before the first real
// change. Then the round is marked as voted, the vote is recorded, the entry gets its like and,
// after a free round, the vote lock is set, all in one transaction.
StoreStatus SqlStore::VoteContest(long long userId, const ContestVoteInput& input,
                                  ContestVoteOutcome* outcome) {
    return Retrying([&]() -> StoreStatus {
        SqlTransaction transaction(*m_Db, SqlTransaction::Kind::RowLocked);
        if (!transaction.Begun() || !LockVoter(*m_Db, userId)) return StoreStatus::Failed;
        AccountRecord account;
        const StoreStatus found = ReadAccount(userId, &account);
        if (found != StoreStatus::Ok) return found;

        *outcome = ContestVoteOutcome{};
        auto round = m_Db->Prepare("SELECT video, voted, season FROM contest_rounds WHERE user_id = ?");
        round.BindAll(userId);
        const StepResult roundCode = round.Step();
        // No round was ever dealt to this voter.
        if (roundCode == StepResult::Done) return StoreStatus::NotFound;
        if (roundCode != StepResult::Row) return StoreStatus::Failed;
        const bool video = round.Int(0) != 0;
        const bool voted = round.Int(1) != 0;
        const long long roundSeason = round.Int(2);

        auto dealt = m_Db->Prepare(
            "SELECT r.position, r.likes_at_deal FROM contest_round_entries r "
            "JOIN contest_entries e ON e.id = r.entry_id WHERE r.user_id = ? AND r.entry_id = ? AND "
            "COALESCE(e.user_id, 0) = ?");
        // The entry must be in the voter's round and belong to the owner the request names, with 0
        // as the owner of a house entry. Anything else is NotFound, even when the round has been
        // voted on already, since that check comes after this one.
        dealt.BindAll(userId, input.entryId, input.ownerId);
        const StepResult dealtCode = dealt.Step();
        if (dealtCode == StepResult::Done) return StoreStatus::NotFound;
        if (dealtCode != StepResult::Row) return StoreStatus::Failed;
        if (voted) return StoreStatus::Refused;
        const long long position = dealt.Int(0);
        const long long likes = dealt.Int(1);
        // Filled in before the season check, so that a stale vote also answers with the current
        // jewels and lock. Voting itself does not change the jewels.
        outcome->jewelsAfter = account.jewels;
        outcome->voteLockEnd = account.voteLockEnd;
        // Dealt before its season closed: the entry's season is over, so nothing counts.
        if (roundSeason != input.season) {
            outcome->staleSeason = true;
            return StoreStatus::Ok;
        }

        // The place the voter saw: more likes first, the earlier dealt first on a tie.
        auto rank = m_Db->Prepare(
            "SELECT COUNT(*) FROM contest_round_entries WHERE user_id = ? AND "
            "(likes_at_deal > ? OR (likes_at_deal = ? AND position < ?))");
        // Counts the entries ahead of this one. With likes of 5, 9 and 5 at positions 0, 1 and 2,
        // the entry at position 2 has the 9 and the earlier 5 ahead of it, which makes it rank 3;
        // the one at position 0 gets rank 2.
        if (rank.BindAll(userId, likes, likes, position).Step() != StepResult::Row)
            return StoreStatus::Failed;
        outcome->rank = static_cast<int>(rank.Int(0)) + 1;

        if (!m_Db->Prepare("UPDATE contest_rounds SET voted = 1 WHERE user_id = ? AND voted = 0")
                 .BindAll(userId)
                 .Run())
            return StoreStatus::Failed;
        // The update repeats the voted check as its own condition, so a round that is already
        // marked cannot pass twice.
        if (m_Db->Changes() == 0) return StoreStatus::Refused;
        // One like per voter and entry, whatever rounds dealt it.
        if (!m_Db->Prepare(
                     "INSERT INTO contest_votes (user_id, entry_id, season, voted_at) VALUES (?, ?, ?, ?) "
                     "ON CONFLICT (user_id, entry_id) DO NOTHING")
                 .BindAll(userId, input.entryId, roundSeason, input.now)
                 .Run()) {
            return StoreStatus::Failed;
        }
        // DO NOTHING leaves zero changes when this voter has liked the entry before. The return
        // comes before Commit, so the round's voted mark is not committed either.
        if (m_Db->Changes() == 0) return StoreStatus::Refused;
        if (!m_Db->Prepare("UPDATE contest_entries SET like_count = like_count + 1 WHERE id = ?")
                 .BindAll(input.entryId)
                 .Run()) {
            return StoreStatus::Failed;
        }
        // A video round sets no lock and leaves a running one as it is; the outcome then keeps the
        // lock end read from the account above.
        if (!video) {
            if (!m_Db->Prepare("UPDATE accounts SET vote_lock_end = ? WHERE id = ?")
                     .BindAll(input.lockEnd, userId)
                     .Run()) {
                return StoreStatus::Failed;
            }
            outcome->voteLockEnd = input.lockEnd;
        }
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

// House entries are ranked along with the players', and the lower id comes first on equal likes.
// CloseContestSeason orders its leaders the same way but skips house entries, so the first place
// here need not be the prize winner.
StoreStatus SqlStore::ContestRanking(int season, int limit, std::vector<ContestEntryRecord>* out) {
    out->clear();
    auto select = m_Db->Prepare(
        "SELECT e.id, COALESCE(e.user_id, 0), COALESCE(a.nick_name, e.house_name, ''), e.costume, "
        "e.like_count, "
        "CASE WHEN e.house_name IS NULL THEN 0 ELSE 1 END FROM contest_entries e LEFT JOIN accounts a ON "
        "a.id = e.user_id WHERE e.season = ? ORDER BY e.like_count DESC, e.id LIMIT ?");
    select.BindAll(static_cast<long long>(season), static_cast<long long>(limit));
    StepResult code;
    while ((code = select.Step()) == StepResult::Row) {
        out->push_back(ContestEntryRecord{select.Int(0), select.Int(1), select.Text(2), select.Text(3),
                                          static_cast<int>(select.Int(4)), select.Int(5) != 0});
    }
    return code == StepResult::Done ? StoreStatus::Ok : StoreStatus::Failed;
}

// A NULL user_id together with a house_name is what marks a house entry for the other queries. On
// false some rows may already be inserted, so the caller has to return without committing.
bool SqlStore::InsertHouseEntries(int season, const std::vector<HouseEntryInput>& entries, long long now) {
    for (const HouseEntryInput& entry : entries) {
        if (!m_Db->Prepare("INSERT INTO contest_entries (user_id, costume, created_at, season, house_name) "
                           "VALUES (NULL, ?, ?, ?, ?)")
                 .BindAll(entry.costume, now, static_cast<long long>(season), entry.name)
                 .Run()) {
            return false;
        }
    }
    return true;
}

// Returns the open season and creates season 1 if there is none. The first read runs outside a
// transaction, so the usual call writes nothing.
StoreStatus SqlStore::OpenContestSeason(const SeasonOpenInput& input, ContestSeasonRecord* out) {
    auto readOpen = [&]() -> StoreStatus {
        // Only the first row is read, which relies on there being no more than one season with
        // closed = 0. CloseContestSeason keeps to that by closing one season and opening the next
        // in the same transaction.
        auto select =
            m_Db->Prepare("SELECT number, starts_at, ends_at FROM contest_seasons WHERE closed = 0");
        const StepResult step = select.Step();
        if (step == StepResult::Done) return StoreStatus::NotFound;
        if (step != StepResult::Row) return StoreStatus::Failed;
        *out = ContestSeasonRecord{static_cast<int>(select.Int(0)), select.Int(1), select.Int(2), false};
        return StoreStatus::Ok;
    };
    const StoreStatus open = readOpen();
    if (open != StoreStatus::NotFound) return open;
    // A fresh database: the first season, with the house entries. Two requests at once
    // both get here; the key on the number lets one of them open it.
    return Retrying([&]() -> StoreStatus {
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        if (!m_Db->Prepare("INSERT INTO contest_seasons (number, starts_at, ends_at) VALUES (1, ?, ?) "
                           "ON CONFLICT (number) DO NOTHING")
                 .BindAll(input.now, input.now + input.lengthSeconds)
                 .Run()) {
            return StoreStatus::Failed;
        }
        // Only the request whose INSERT added the row also adds the house entries. The other one
        // changes nothing, commits and reads the season that is there, so the entries are not
        // doubled.
        if (m_Db->Changes() == 1 && !InsertHouseEntries(1, input.houseEntries, input.now))
            return StoreStatus::Failed;
        if (!transaction.Commit()) return StoreStatus::Failed;
        const StoreStatus status = readOpen();
        // Seasons exist but none is open: closing always opens the next, so the data is damaged.
        return status == StoreStatus::NotFound ? StoreStatus::Failed : status;
    });
}

// Closes the season, mails the prizes, records the winner and opens the next season in one
// transaction, so no prize is committed without the close. The end time only moves back: an
// ends_at of 1000 becomes 800 when closed at 800, but stays 1000 when closed at 1200.
StoreStatus SqlStore::CloseContestSeason(const SeasonCloseInput& input, SeasonCloseOutcome* outcome) {
    return Retrying([&]() -> StoreStatus {
        outcome->prized.clear();
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        // The one conditional update that decides who closes the season. A season closed
        // early keeps the time it really ended.
        if (!m_Db->Prepare(
                     "UPDATE contest_seasons SET closed = 1, closed_at = ?, ends_at = CASE WHEN ends_at > ? "
                     "THEN ? ELSE ends_at END WHERE number = ? AND closed = 0")
                 .BindAll(input.now, input.now, input.now, static_cast<long long>(input.number))
                 .Run()) {
            return StoreStatus::Failed;
        }
        // The season is unknown or was closed before. A second request stops here, before it could
        // send the prizes again.
        if (m_Db->Changes() == 0) return StoreStatus::Refused;

        auto leaders = m_Db->Prepare(
            "SELECT e.id, e.user_id, a.nick_name, e.costume, e.like_count FROM contest_entries e "
            "JOIN accounts a ON a.id = e.user_id WHERE e.season = ? AND e.house_name IS NULL "
            "ORDER BY e.like_count DESC, e.id LIMIT ?");
        // The limit is the number of prize mails, which keeps every index into prized valid for
        // prizeMails too. An empty list gives LIMIT 0, so nobody is prized and no winner is
        // recorded.
        leaders.BindAll(static_cast<long long>(input.number),
                        static_cast<long long>(input.prizeMails.size()));
        StepResult code;
        while ((code = leaders.Step()) == StepResult::Row) {
            outcome->prized.push_back(ContestEntryRecord{leaders.Int(0), leaders.Int(1), leaders.Text(2),
                                                         leaders.Text(3), static_cast<int>(leaders.Int(4)),
                                                         false});
        }
        if (code != StepResult::Done) return StoreStatus::Failed;
        for (std::size_t place = 0; place < outcome->prized.size(); ++place) {
            // A place without a mail sends nothing, but its entry stays in prized and can still be
            // the winner.
            if (!input.prizeMails[place]) continue;
            const ContestEntryRecord& entry = outcome->prized[place];
            // Works on a copy, because the input is const and a repeated run needs it unchanged.
            MailInput mail = *input.prizeMails[place];
            mail.to = entry.nickName;
            long long mailId = 0;
            if (!InsertMail(entry.userId, mail, &mailId)) return StoreStatus::Failed;
        }
        // The first prized entry is the winner. Without one, this statement is skipped, and
        // LastContestWinner treats a NULL winner as a season nobody won.
        if (!outcome->prized.empty() &&
            !m_Db->Prepare("UPDATE contest_seasons SET winner_entry_id = ? WHERE number = ?")
                 .BindAll(outcome->prized.front().id, static_cast<long long>(input.number))
                 .Run()) {
            return StoreStatus::Failed;
        }
        const int next = input.number + 1;
        // Unlike the first season's INSERT this one has no ON CONFLICT: if the next number already
        // exists, the insert fails and the close is not committed. The new season gets its own
        // house entries, because entries belong to a single season.
        if (!m_Db->Prepare("INSERT INTO contest_seasons (number, starts_at, ends_at) VALUES (?, ?, ?)")
                 .BindAll(static_cast<long long>(next), input.nextStartsAt, input.nextEndsAt)
                 .Run() ||
            !InsertHouseEntries(next, input.houseEntries, input.now)) {
            return StoreStatus::Failed;
        }
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

// Reads the closed season with the highest number and its winner. NotFound means that no season
// has closed yet; a season without a winner is Ok with *winner left at its defaults, so callers
// have to look at the record and not only at the status.
StoreStatus SqlStore::LastContestWinner(ContestSeasonRecord* season, ContestEntryRecord* winner) {
    *winner = ContestEntryRecord{};
    auto last = m_Db->Prepare(
        "SELECT number, starts_at, ends_at, winner_entry_id FROM contest_seasons WHERE closed = 1 "
        "ORDER BY number DESC LIMIT 1");
    const StepResult step = last.Step();
    if (step == StepResult::Done) return StoreStatus::NotFound;
    if (step != StepResult::Row) return StoreStatus::Failed;
    *season = ContestSeasonRecord{static_cast<int>(last.Int(0)), last.Int(1), last.Int(2), true};
    if (last.IsNull(3)) return StoreStatus::Ok;
    const long long entryId = last.Int(3);
    auto entry = m_Db->Prepare(
        "SELECT e.id, COALESCE(e.user_id, 0), COALESCE(a.nick_name, e.house_name, ''), e.costume, "
        "e.like_count "
        "FROM contest_entries e LEFT JOIN accounts a ON a.id = e.user_id WHERE e.id = ?");
    const StepResult found = entry.BindAll(entryId).Step();
    if (found == StepResult::Row) {
        *winner = ContestEntryRecord{
            entry.Int(0), entry.Int(1), entry.Text(2), entry.Text(3), static_cast<int>(entry.Int(4)), false};
    }
    // A recorded winner whose entry no longer exists is no failure: the season is returned with an
    // empty winner. Only a database error gives Failed.
    return found == StepResult::Row || found == StepResult::Done ? StoreStatus::Ok : StoreStatus::Failed;
}

}  // namespace server
