#pragma once
// Closes a contest season whose end has passed even while nobody asks about the
// contest, so that its prizes arrive on time: a thread that looks once a minute
// on a store connection of its own. Several processes may each run one; the
// store's conditional close lets one of them close each season.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/core/ServerSettings.h"

namespace server {

class ContestSeasonTimer {
  public:
    using Tick = std::function<void()>;

    // Starts the thread; the first look is at once.
    ContestSeasonTimer(Tick tick, std::chrono::milliseconds interval);
    ~ContestSeasonTimer();
    ContestSeasonTimer(const ContestSeasonTimer&) = delete;
    ContestSeasonTimer& operator=(const ContestSeasonTimer&) = delete;

    // One look at the season with the server's settings, on a connection opened for
    // it; an empty function with *error when the rules or the database cannot be read.
    static Tick MakeTick(const ServerSettings& settings, std::string* error);

  private:
    void Run();

    Tick m_Tick;
    std::chrono::milliseconds m_Interval;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stop = false;
    std::thread m_Thread;
};

}  // namespace server
