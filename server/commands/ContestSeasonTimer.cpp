/*
 * Runs a tick on a thread of its own, at once and then after each interval, until the object is
 * destroyed. MakeTick builds the tick that checks the contest season, and the mutex guards the
 * stop flag shared by Run and the destructor.
 */
#include "server/commands/ContestSeasonTimer.h"

#include <cmath>

#include "base/Log.h"
#include "server/commands/ContestSeasons.h"
#include "server/commands/GameService.h"
#include "server/rules/GameRulesLoader.h"
#include "server/store/OpenStore.h"

namespace server {

ContestSeasonTimer::ContestSeasonTimer(Tick tick, std::chrono::milliseconds interval)
    : m_Tick(std::move(tick)), m_Interval(interval), m_Thread([this] { Run(); }) {}

ContestSeasonTimer::~ContestSeasonTimer() {
    {
        // Setting the flag under the mutex keeps Run from missing the wake-up between testing it
        // and going to sleep.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void ContestSeasonTimer::Run() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Stop) {
        // The tick runs unlocked, so the destructor can set the flag meanwhile; its join still
        // waits for the tick to end.
        lock.unlock();
        m_Tick();
        lock.lock();
        m_Wake.wait_for(lock, m_Interval, [this] { return m_Stop; });
    }
}

ContestSeasonTimer::Tick ContestSeasonTimer::MakeTick(const ServerSettings& settings, std::string* error) {
    const std::string badWords =
        settings.badWords.empty() ? DefaultBadWordsFile(settings.gameTables) : settings.badWords;
    std::shared_ptr<const GameRules> rules = LoadGameRules(settings.gameTables, badWords, error);
    if (rules == nullptr) return {};
    std::shared_ptr<Store> store = OpenStore(settings.database, error);
    if (store == nullptr) return {};
    const EconomySettings economy = settings.economy;
    if (economy.contestPrizeItem >= 0 && rules->FindItem(economy.contestPrizeItem) == nullptr)
        base::LogWarning("contest: prize item ", economy.contestPrizeItem,
                         " is not in the item table; seasons will close without an item prize");
    // The captured shared pointers keep the rules and the store alive as long as the tick.
    return [rules, store, economy] {
        const long long now = static_cast<long long>(std::floor(GameService::SystemNow()));
        if (!ContestSeasons::Current(*store, *rules, economy, now))
            base::LogWarning("contest: the season could not be checked; the next look is in a minute");
    };
}

}  // namespace server
