#pragma once
// Engine assertions in tests. A test that hits an assertion fails with the assertion's text, unless
// an AssertionCapture is alive: its lifetime declares that the code under test may fail assertions,
// and it records them for the test to check. Either way the assertion's line is logged as in a game.

#include <gtest/gtest.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace wexolo_test {

class AssertionCapture {
public:
    AssertionCapture();
    ~AssertionCapture();
    AssertionCapture(const AssertionCapture&) = delete;
    AssertionCapture& operator=(const AssertionCapture&) = delete;

    // Each as "FILE:LINE FUNCTION: MESSAGE (CONDITION)", in the order hit.
    std::vector<std::string> texts() const;
    size_t count() const;
    // Assertions whose text contains `text`.
    size_t count(std::string_view text) const;
    void clear();

    // Records into the innermost live capture; false when there is none.
    static bool record(const std::string& text);

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _texts;
};

// Routes the engine's assertions to the live capture, or to a failure of the running test, for as
// long as the test program runs.
class AssertionListener : public testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const testing::UnitTest&) override;
    void OnTestProgramEnd(const testing::UnitTest&) override;
};

}  // namespace wexolo_test
