#pragma once
// The game's RequestHandler: checks the session of every command but "login",
// refuses banned users on every request, and runs the command. One instance
// per I/O thread, each with its own store connection; the rules are shared.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/core/RequestHandler.h"
#include "server/core/ServerSettings.h"
#include "server/limits/RateLimits.h"
#include "server/rules/GameRules.h"
#include "server/store/Store.h"

namespace server {

class GameService : public RequestHandler {
  public:
    using Clock = std::function<double()>;  // seconds since 1970 with a fraction

    // limits: shared by the handlers of every I/O thread; null holds nobody to a rate.
    GameService(std::unique_ptr<Store> store, std::shared_ptr<const GameRules> rules, EconomySettings economy,
                Clock clock = {}, std::shared_ptr<RateLimits> limits = nullptr);

    Answer Handle(const Request& request) override;
    bool Healthy() override;

    static double SystemNow();

  private:
    Answer HandleChecked(const Request& request);

    std::unique_ptr<Store> m_Store;
    std::shared_ptr<const GameRules> m_Rules;
    EconomySettings m_Economy;
    Clock m_Clock;
    std::shared_ptr<RateLimits> m_Limits;
};

// Loads the rules and checks the database once; each call of the returned factory
// opens its own store connection. An empty function with *error on failure.
// Every command name the service answers ("login" included), for the metrics' labels.
std::vector<std::string> GameCommandNames();

std::function<std::unique_ptr<RequestHandler>()> MakeGameHandlerFactory(const ServerSettings& settings,
                                                                        std::string* error);

}  // namespace server
