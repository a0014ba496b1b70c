#pragma once
// The Store on one SQL connection, the same code for SQLite and PostgreSQL.
// Every state change runs in its own write transaction with conditional
// updates, so concurrent and replayed requests on other connections (and
// other processes) see the state and not the request. A command the database
// gave up for a concurrent one's sake runs again from the start, a bounded
// number of times.

#include <memory>
#include <string>
#include <unordered_map>

#include "base/Log.h"
#include "server/store/Store.h"
#include "server/store/sql/SqlConnection.h"

namespace server {

class SqlStore : public Store {
  public:
    // Migrates the connection's database first; nullptr with *error when that fails.
    static std::unique_ptr<SqlStore> Open(std::unique_ptr<SqlConnection> connection, std::string* error);

    StoreStatus Ping() override;

    LoginOutcome LoginAccount(const LoginInput& input) override;
    StoreStatus GetAccount(long long userId, AccountRecord* out) override;
    StoreStatus GetOwnedItems(long long userId, std::vector<int>* items) override;
    StoreStatus GetJobCounts(long long userId, std::vector<std::pair<int, int>>* counts) override;
    StoreStatus GetTodayJobCount(long long userId, long long now, int* count) override;
    StoreStatus StartJob(long long userId, const JobStartInput& input, AccountRecord* after) override;
    StoreStatus EndJob(long long userId, const JobEndInput& input, JobEndOutcome* outcome) override;

    StoreStatus ListCostumes(long long userId, std::vector<CostumeRecord>* out) override;
    StoreStatus SaveCostume(long long userId, const std::string& costume, int maxCostumes, long long now,
                            long long* newId) override;
    StoreStatus DeleteCostume(long long userId, long long costumeId) override;
    StoreStatus EnterContest(long long userId, const std::string& costume, long long now, long long lockEnd,
                             long long* entryId) override;
    StoreStatus DealContestRound(long long userId, const ContestRoundInput& input,
                                 std::vector<ContestEntryRecord>* out, ContestRoundRefusal* refusal) override;
    StoreStatus VoteContest(long long userId, const ContestVoteInput& input,
                            ContestVoteOutcome* outcome) override;
    StoreStatus ContestRanking(int season, int limit, std::vector<ContestEntryRecord>* out) override;
    StoreStatus OpenContestSeason(const SeasonOpenInput& input, ContestSeasonRecord* out) override;
    StoreStatus CloseContestSeason(const SeasonCloseInput& input, SeasonCloseOutcome* outcome) override;
    StoreStatus LastContestWinner(ContestSeasonRecord* season, ContestEntryRecord* winner) override;

    BuyOutcome BuyItem(long long userId, int itemIndex, long long price, long long now,
                       long long* jewelsAfter) override;
    StoreStatus PayVideoReward(long long userId, const VideoRewardInput& input, long long* jewelsAfter,
                               VideoRefusal* refusal = nullptr) override;

    StoreStatus ListMails(long long userId, std::vector<MailRecord>* out) override;
    StoreStatus CollectMails(long long userId, const std::vector<long long>& ids, long long maxJewels,
                             long long now, std::vector<long long>* collected, long long* jewelsAfter,
                             MailClaimExtras* extras = nullptr) override;
    StoreStatus ReadMails(long long userId, const std::vector<long long>& ids, long long now,
                          std::vector<long long>* read) override;
    StoreStatus SendMail(long long userId, const MailInput& mail, long long* mailId) override;

    StoreStatus SetNickName(long long userId, const std::string& nickName) override;
    FriendCodeOutcome EnterFriendCode(long long userId, const FriendCodeInput& input) override;
    StoreStatus SetBirth(long long userId, int year, int month) override;
    StoreStatus ReportHack(long long userId, const std::string& detail, long long now, int banThreshold,
                           long long banUntil, bool* banned) override;

    StoreStatus SetBan(long long userId, const std::string& reason) override;
    StoreStatus ClearBans(long long userId) override;
    StoreStatus SetHackBan(long long userId, long long until) override;

    StoreStatus IssueTransferCode(long long userId, const std::string& codeHash, long long expiresAt,
                                  long long now) override;
    TransferResult UseTransferCode(const TransferInput& input) override;

    bool SharesTown() const override;
    StoreStatus ReportTown(const TownEntry& entry, double now, std::size_t maxOthers,
                           TownView* view) override;
    StoreStatus CountTown(double now, std::size_t* count) override;
    bool SharesRates() const override;
    StoreStatus TakeRate(const std::string& kind, const std::string& key, int limit, double windowSeconds,
                         double now, bool* taken) override;
    StoreStatus GiveBackRate(const std::string& kind, const std::string& key) override;
    StoreStatus NoteKeyFailure(const std::string& kind, const std::string& key, int before,
                               long long firstDelayMs, long long longestDelayMs, double now,
                               long long* delayMs) override;

  private:
    explicit SqlStore(std::unique_ptr<SqlConnection> connection) : m_Db(std::move(connection)) {}

    // Runs one command, again from the start while the database reports a
    // conflict with a concurrent one (up to a bound; then its failure stands).
    template <typename Command>
    auto Retrying(Command&& command) -> decltype(command());
    // Waits a little, longer with each attempt, so that competing commands spread out.
    static void BackOff(int attempt);

    // Inside a transaction: one account row by id or by Google id.
    StoreStatus ReadAccount(long long userId, AccountRecord* out);
    StoreStatus ReadAccountByGoogleId(const std::string& googleId, AccountRecord* out);
    // Inside a transaction: whether the account has anything a player would miss.
    StoreStatus HasProgress(long long userId, bool* progress);
    bool InsertMail(long long userId, const MailInput& mail, long long* mailId);
    // The nearest others present in the town at or after `present`, as TownPresence picks them.
    StoreStatus NearestInTown(const TownEntry& entry, double present, std::size_t maxOthers, TownView* view);
    // Inside a transaction: the season's house entries, one per outfit.
    bool InsertHouseEntries(int season, const std::vector<HouseEntryInput>& entries, long long now);
    // Runs an INSERT ... RETURNING id to its end; false on failure.
    static bool InsertReturningId(SqlStatement& insert, long long* id);
    // Removes the kind's rate events at or before `gone` (and its ended key streaks), at
    // most once a minute per connection.
    bool SweepRates(const std::string& kind, double gone, double now);
    // One UPDATE of a single account row inside its own transaction; NotFound when no row changed.
    template <typename... Values>
    StoreStatus UpdateAccount(const char* sql, const Values&... values);

    std::unique_ptr<SqlConnection> m_Db;
    double m_LastTownSweep = 0;  // when this connection last removed expired town reports
    double m_TownWindow = 0;     // the size to start the next town answer's search with
    std::unordered_map<std::string, double>
        m_LastRateSweep;  // ... and each kind's rate events past its window
};

template <typename Command>
auto SqlStore::Retrying(Command&& command) -> decltype(command()) {
    constexpr int kAttempts = 10;
    m_Db->TakeConflict();  // only this command's own conflicts count
    for (int attempt = 1;; ++attempt) {
        auto result = command();
        if (!m_Db->TakeConflict()) return result;
        if (attempt == kAttempts) {
            base::LogError("store: a command lost to concurrent ones ", kAttempts, " times; giving up");
            return result;
        }
        BackOff(attempt);
    }
}

}  // namespace server
