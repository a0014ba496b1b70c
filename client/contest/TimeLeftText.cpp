/*
 * Turns a wait in seconds into the text shown for it.
 */
#include "client/contest/TimeLeftText.h"

#include "client/app/GameClock.h"
#include "client/app/GameTexts.h"
#include "engine/core/Format.h"

namespace stylist {

std::string TimeLeftText(std::int64_t seconds) {
    constexpr std::int64_t kDay = 24 * 3600;
    if (seconds < 0) seconds = 0;
    if (seconds < kDay) return CountdownText(seconds);
    // Both divisions round down: 190799 seconds give 2 days and 4 hours, one second more gives 5.
    return engine::Format(GameText(kTextDaysHours), seconds / kDay, seconds % kDay / 3600);
}

}  // namespace stylist
