#pragma once
// A test that lacks something the set-up installs (a display, Tiled, its examples) is skipped where that
// may be so, and fails where WEXOLO_REQUIRE_ALL=1 says everything was installed: scripts/test sets it,
// so that a run of the whole suite never passes over what it could have run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace wexolo_test {

inline bool everythingRequired() {
    const char* value = std::getenv("WEXOLO_REQUIRE_ALL");
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace wexolo_test

// Skips the test, or fails it under WEXOLO_REQUIRE_ALL=1, for want of `what` (a string).
#define WEXOLO_SKIP_WITHOUT(what)                                                                       \
    do {                                                                                                \
        if (::wexolo_test::everythingRequired())                                                        \
            GTEST_FAIL() << "missing: " << (what) << " (the set-up installs it; WEXOLO_REQUIRE_ALL=1)"; \
        GTEST_SKIP() << (what);                                                                         \
    } while (0)
