/*
 * Routes each failed check to one process-wide handler, held in an atomic so that it can be
 * swapped while other threads report.
 */
#include "engine/base/Assertion.h"

#include <atomic>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::atomic<AssertionHandler> gHandler{nullptr};

}  // namespace

AssertionHandler setAssertionHandler(AssertionHandler handler) {
    // The exchange is one step, so two concurrent installs cannot both get the same predecessor
    // back.
    return gHandler.exchange(handler);
}

void logAssertionFailure(const AssertionFailure& failure) {
    logAt(LogLevel::Error, "assert: %s:%d %s: %s (%s)", failure.file, failure.line, failure.function,
          failure.message, failure.condition);
}

bool reportAssertionFailure(const char* file, int line, const char* function, const char* condition,
                            const char* message) {
    const AssertionFailure failure{file, line, function, condition, message};
    // Loaded once, so the handler tested is the one called.
    const AssertionHandler handler = gHandler.load();
    if (handler) {
        handler(failure);
    } else {
        logAssertionFailure(failure);
    }
    return false;
}

}  // namespace engine
