#pragma once
// A game service in-process on a temporary SQLite file (or, with
// STYLIST_GAME_STORE=postgres, a PostgreSQL database), with small tables of
// our own and a clock the test sets.

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "protocol/Answer.h"
#include "server/commands/GameService.h"
#include "server/core/ServerSettings.h"
#include "server/store/Store.h"
#include "tests/server/support/PgCluster.h"

namespace gametest {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Items of the fixture table (index: buy type, price).
constexpr int kBody = 0;          // 0: owned from start
constexpr int kBackground = 853;  // 0: owned from start
constexpr int kDress = 10;        // 1: 300 jewels
constexpr int kRibbon = 11;       // 1: 50 jewels
constexpr int kJobPrize = 20;     // 2: a job's reward
constexpr int kFirstCome = 30;    // 3
constexpr int kVideoItem = 40;    // 4: unlocked by a video
constexpr int kEventItem = 50;    // 100: owned from start
constexpr int kFreeWear = 60;     // 7: wearable, never owned

struct Session {
    std::string id;
    std::string key;
};

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return m_Path; }

  private:
    std::string m_Path;
};

// Writes ITM6, ALB3 and a bad-word list into folder/client/GameTable and folder/assets/text, as in the source
// tree.
void WriteFixtureTables(const std::string& folder);

// One kind of store the store suite runs against; a new kind is one more entry
// in StoreKinds().
struct StoreKind {
    std::string name;  // part of the test's name: letters and digits
    // A fresh, empty database for one test (under folder, if it needs files): its
    // "database" setting, or "" with *skip saying why this kind cannot run here.
    std::function<std::string(const std::string& folder, std::string* skip)> newDatabase;
    // One SQL statement on that database behind the store's back, for a state no
    // command reaches; *value gets the first column of the first row, if any.
    std::function<bool(const std::string& database, const std::string& sql, std::string* value,
                       std::string* error)>
        exec;
    // A query of the type the jewels column holds, and the type it must be (a
    // whole number, never a real).
    std::string jewelsTypeSql;
    std::string jewelsType;
};
const std::vector<StoreKind>& StoreKinds();
// A new account made straight in the store (nickname "nick-" + googleId, login
// key 77) with the friend code given; its id.
long long NewStoreAccount(server::Store& store, const std::string& googleId, long long jewels,
                          int friendCode);

// One statement on any database setting the fixtures make (SQLite or PostgreSQL),
// as StoreKind::exec.
bool ExecSql(const std::string& database, const std::string& sql, std::string* value, std::string* error);
// One throwaway PostgreSQL cluster for the whole test program, started when a
// test first asks for it; *error says why when it is not running.
servertest::PgCluster& SharedPgCluster(std::string* error);
// A fresh, empty PostgreSQL database (a schema of its own on the program's one
// throwaway cluster) as a "database" setting, or "" with *skip saying why not.
std::string NewPostgresDatabase(std::string* skip);
bool PostgresExec(const std::string& database, const std::string& sql, std::string* value,
                  std::string* error);
inline void PrintTo(const StoreKind& kind, std::ostream* out) {
    *out << kind.name;
}

class GameFixture {
  public:
    explicit GameFixture(server::EconomySettings economy = {});
    // moreTables writes further table files into the tables folder before the first handler starts.
    GameFixture(server::EconomySettings economy, const std::function<void(const std::string&)>& moreTables);

    server::ServerSettings Settings() const;
    // A second handler on its own connection to the same file (as another I/O thread).
    std::unique_ptr<server::RequestHandler> NewHandler();

    server::Answer Call(const std::string& select, const Fields& fields, const Session& session);
    server::Answer Call(const std::string& select, const Fields& fields);  // as the last signed-in user
    // Signs in (creating the account on first use); the session of the answer.
    Session Login(const std::string& googleId, const std::string& nickName = "NoNameabcd");
    static std::vector<std::string> Fields0(const server::Answer& answer);  // fields of record 0

    double m_Now = 1700000000.25;  // 2023-11-14, UTC
    Session m_Last;
    TempFolder m_Folder;
    server::EconomySettings m_Economy;
    std::string m_Database = ChooseDatabase(m_Folder.Path());  // the handlers' "database" setting

  private:
    static std::string ChooseDatabase(const std::string& folder);
    std::unique_ptr<server::RequestHandler> m_Handler;
};

}  // namespace gametest
