/*
 * Offers each event to the database first and lets this process's own counter or guard decide only
 * when rates are not shared or the store's answer is not Ok. Limits, window and delays are read
 * from that local object on both paths.
 */
#include "server/limits/SharedRate.h"

#include "base/Log.h"

namespace server {

bool TakeRate(Store& store, WindowCounter& counter, const std::string& kind, const std::string& key,
              double now) {
    if (store.SharesRates()) {
        bool taken = false;
        // The status alone says whether the database counted. A refusal is Ok with `taken` false
        // and returns here, so a key at its limit gets no second allowance from the local counter.
        if (store.TakeRate(kind, key, counter.Limit(), counter.WindowSeconds(), now, &taken) ==
            StoreStatus::Ok)
            return taken;
        base::LogError("limits: the database cannot count ", kind, "; this process counts alone");
    }
    return counter.TryTake(key, now);
}

void GiveBackRate(Store& store, WindowCounter& counter, const std::string& kind, const std::string& key) {
    if (store.SharesRates() && store.GiveBackRate(kind, key) == StoreStatus::Ok) return;
    counter.GiveBack(key);
}

std::chrono::milliseconds NoteKeyFailure(Store& store, KeyFailureGuard& guard, const std::string& address,
                                         long long userId, double now) {
    if (store.SharesRates()) {
        long long delay = 0;
        // The streak belongs to the address and user together: address "a" with user 7 counts
        // under "a#7".
        if (store.NoteKeyFailure(guard.What(), address + "#" + std::to_string(userId), guard.Before(),
                                 guard.FirstDelay().count(), KeyFailureGuard::kLongestDelay.count(), now,
                                 &delay) == StoreStatus::Ok) {
            return std::chrono::milliseconds(delay);
        }
        base::LogError("limits: the database cannot count ", guard.What(), "; this process counts alone");
    }
    return guard.NoteFailure(address, userId, now);
}

}  // namespace server
