/*
 * Returns the held time while there is one and the system's otherwise; an optional holds it, so 0
 * can be fixed too.
 */
#include "Utils/GameClock.h"

#include <ctime>
#include <optional>

namespace {

std::optional<int64_t> gFixedTime;

}  // namespace

int64_t GameClock::now() {
    if (gFixedTime)
        return *gFixedTime;
    return static_cast<int64_t>(std::time(nullptr));
}

void GameClock::set(int64_t seconds) {
    gFixedTime = seconds;
}

void GameClock::reset() {
    gFixedTime.reset();
}
