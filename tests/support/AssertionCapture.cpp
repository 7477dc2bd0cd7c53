/*
 * Turns an engine assertion into either a recorded text or a failure of the running test. The
 * handler installed at program start logs the assertion, formats it and offers it to the capture
 * constructed last among those alive; with none alive, it reports a failure at the assertion's own
 * file and line. Captures enter a shared list by address when constructed and leave it when
 * destroyed.
 */
#include "support/AssertionCapture.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Assertion.h"

namespace wexolo_test {

namespace {

// Held through the whole of record, so a capture cannot finish its destructor while a text is
// being added to it. Where both locks are needed, this one is taken first, then the capture's own.
std::mutex gCapturesMutex;
std::vector<AssertionCapture*> gCaptures;

std::string describe(const engine::AssertionFailure& failure) {
    const char* format = "%s:%d %s: %s (%s)";
    const int length = std::snprintf(nullptr, 0, format, failure.file, failure.line, failure.function,
                                     failure.message, failure.condition);
    // The first call only measures; the extra byte holds the terminator the second call writes. A
    // length of 20 gives 21 bytes, cut back to 20 below. A negative length, snprintf's error
    // result, counts as 0 and leaves an empty text.
    std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, failure.file, failure.line, failure.function,
                  failure.message, failure.condition);
    text.resize(text.size() - 1);
    return text;
}

void handleAssertion(const engine::AssertionFailure& failure) {
    engine::logAssertionFailure(failure);
    const std::string text = describe(failure);
    if (!AssertionCapture::record(text))
        ADD_FAILURE_AT(failure.file, failure.line) << "engine assertion the test did not expect: " << text;
}

}  // namespace

AssertionCapture::AssertionCapture() {
    std::lock_guard<std::mutex> lock(gCapturesMutex);
    gCaptures.push_back(this);
}

AssertionCapture::~AssertionCapture() {
    std::lock_guard<std::mutex> lock(gCapturesMutex);
    gCaptures.erase(std::remove(gCaptures.begin(), gCaptures.end(), this), gCaptures.end());
}

std::vector<std::string> AssertionCapture::texts() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _texts;
}

size_t AssertionCapture::count() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _texts.size();
}

size_t AssertionCapture::count(std::string_view text) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<size_t>(std::count_if(_texts.begin(), _texts.end(), [text](const std::string& hit) {
        return hit.find(text) != std::string::npos;
    }));
}

void AssertionCapture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _texts.clear();
}

bool AssertionCapture::record(const std::string& text) {
    std::lock_guard<std::mutex> lock(gCapturesMutex);
    if (gCaptures.empty())
        return false;
    // With nested captures only the newest gets the text; the outer ones do not see it.
    AssertionCapture* innermost = gCaptures.back();
    std::lock_guard<std::mutex> captureLock(innermost->_mutex);
    innermost->_texts.push_back(text);
    return true;
}

void AssertionListener::OnTestProgramStart(const testing::UnitTest&) {
    engine::setAssertionHandler(&handleAssertion);
}

void AssertionListener::OnTestProgramEnd(const testing::UnitTest&) {
    engine::setAssertionHandler(nullptr);
}

}  // namespace wexolo_test
