#pragma once
// One event of a window counter, counted in the database when the store shares
// rates (several processes on one database hold a client to one allowance),
// else in this process's own counter. `kind` names the counter in the database.

#include <chrono>
#include <string>

#include "server/limits/KeyFailureGuard.h"
#include "server/limits/WindowCounter.h"
#include "server/store/Store.h"

namespace server {

// As WindowCounter::TryTake. When the database cannot count, this process's counter does.
bool TakeRate(Store& store, WindowCounter& counter, const std::string& kind, const std::string& key,
              double now);
// As WindowCounter::GiveBack, where TakeRate counted.
void GiveBackRate(Store& store, WindowCounter& counter, const std::string& kind, const std::string& key);
// As KeyFailureGuard::NoteFailure, the streak counted in the database when it shares rates.
std::chrono::milliseconds NoteKeyFailure(Store& store, KeyFailureGuard& guard, const std::string& address,
                                         long long userId, double now);

}  // namespace server
