#pragma once
// Slows down guessing of login keys. Wrong keys are counted per client
// address and account: after `before` of them within a minute, every further
// wrong key from there is answered only after a delay that starts at
// `delaySeconds` and doubles while the wrong keys go on. The right key is
// never looked at here, so nobody's guesses keep a player out, and players
// who share an address are slowed down only for the account they guess at.

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class KeyFailureGuard {
  public:
    static constexpr double kWindowSeconds = 60;
    static constexpr std::chrono::milliseconds kLongestDelay{5 * 60 * 1000};

    // `what` names the guessed secret in the log ("login keys").
    KeyFailureGuard(int before, int delaySeconds, std::string what = "login keys")
        : m_Before(before), m_FirstDelay(delaySeconds * 1000), m_What(std::move(what)) {}

    // Counts a wrong key at `now` (seconds) and returns how long its answer waits.
    std::chrono::milliseconds NoteFailure(const std::string& address, long long userId, double now);

    int Before() const { return m_Before; }
    std::chrono::milliseconds FirstDelay() const { return m_FirstDelay; }
    const std::string& What() const { return m_What; }

  private:
    struct Streak {
        std::deque<double> recent;  // the wrong keys of the last minute, until the delays start
        int delayed = 0;            // wrong keys answered late in a row
        double quietFrom = 0;       // when the latest late answer goes out
    };

    const int m_Before;
    const std::chrono::milliseconds m_FirstDelay;
    const std::string m_What;
    std::mutex m_Mutex;
    std::unordered_map<std::string, Streak> m_Streaks;
    std::size_t m_SinceSweep = 0;
};

}  // namespace server
