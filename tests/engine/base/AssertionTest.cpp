// Engine assertions: the default handler's line, the handler hook, the checking form that is also a
// guard, and what a test sees of an assertion it did or did not declare.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Assertion.h"
#include "support/AssertionCapture.h"
#include "support/LogCapture.h"

using wexolo_test::AssertionCapture;

namespace {

// The test program's handler is put aside while it lives, so the engine's own default is in force.
class DefaultHandler {
public:
    // Setting null brings the default back and returns the handler that was in force, which the
    // destructor puts in place again even when an ASSERT leaves the test early.
    DefaultHandler() : _saved(engine::setAssertionHandler(nullptr)) {}
    ~DefaultHandler() { engine::setAssertionHandler(_saved); }

private:
    engine::AssertionHandler _saved;
};

int gEvaluated = 0;
bool evaluatedOnce(bool value) {
    ++gEvaluated;
    return value;
}

int checkedHalf(int value) {
    if (!ENGINE_VERIFY(value % 2 == 0, "only even values halve"))
        return -1;
    return value / 2;
}

TEST(Assertion, TheDefaultLogsFileFunctionAndLineAndGoesOn) {
    const DefaultHandler defaults;
    wexolo_test::LogCapture log;
    // The assertion has to stay on the line right after this one, since the expected line number
    // is counted from here.
    const int line = __LINE__ + 1;
    ENGINE_ASSERT(1 + 1 == 3, "arithmetic holds");
    ASSERT_EQ(log.errors().size(), 1u);
    const std::string logged = log.errors()[0];
    // The start and the end are compared apart, and whatever the function's signature puts between
    // them is left open.
    const std::string start = std::string("assert: ") + __FILE__ + ":" + std::to_string(line) + " ";
    const std::string end =
        "Assertion_TheDefaultLogsFileFunctionAndLineAndGoesOn_Test::TestBody(): arithmetic holds (1 + 1 == "
        "3)";
    EXPECT_EQ(logged.rfind(start, 0), 0u) << logged;
    // Keeps the subtraction below from wrapping when the line is shorter than expected.
    ASSERT_GT(logged.size(), end.size());
    EXPECT_EQ(logged.substr(logged.size() - end.size()), end) << logged;
}

engine::AssertionFailure gReceived;
int gHandled = 0;

TEST(Assertion, TheHostsHandlerReceivesEveryFailedCheck) {
    gHandled = 0;
    const engine::AssertionHandler previous =
        engine::setAssertionHandler([](const engine::AssertionFailure& failure) {
            gReceived = failure;
            ++gHandled;
        });
    wexolo_test::LogCapture log;
    ENGINE_ASSERT(true, "holds");
    const int line = __LINE__ + 1;
    ENGINE_ASSERT(gHandled < 0, "never negative");
    // The previous handler returns before the checks run, and the call gives back the lambda that
    // it replaces.
    const engine::AssertionHandler mine = engine::setAssertionHandler(previous);
    EXPECT_NE(mine, nullptr);
    EXPECT_EQ(gHandled, 1);
    EXPECT_STREQ(gReceived.file, __FILE__);
    EXPECT_EQ(gReceived.line, line);
    EXPECT_NE(std::string(gReceived.function).find("TheHostsHandlerReceivesEveryFailedCheck"),
              std::string::npos);
    EXPECT_STREQ(gReceived.condition, "gHandled < 0");
    EXPECT_STREQ(gReceived.message, "never negative");
    EXPECT_TRUE(log.lines().empty()) << "a handler of the host's own replaces the log line";
}

TEST(Assertion, VerifyGivesWhetherTheConditionHeldAndEvaluatesItOnce) {
    AssertionCapture assertions;
    gEvaluated = 0;
    EXPECT_TRUE(ENGINE_VERIFY(evaluatedOnce(true), "true holds"));
    EXPECT_EQ(assertions.count(), 0u);
    EXPECT_FALSE(ENGINE_VERIFY(evaluatedOnce(false), "false fails"));
    // Two checks, one that held and one that failed, and a count of 2: neither ran its condition
    // twice.
    EXPECT_EQ(gEvaluated, 2);
    EXPECT_EQ(assertions.count("false fails (evaluatedOnce(false))"), 1u);
    EXPECT_EQ(checkedHalf(8), 4);
    EXPECT_EQ(checkedHalf(7), -1);
    EXPECT_EQ(assertions.count("checkedHalf(int): only even values halve (value % 2 == 0)"), 1u);
    EXPECT_EQ(assertions.count(), 2u);
}

// Without a capture in force the test program's handler turns an assertion into a test failure,
// which EXPECT_NONFATAL_FAILURE catches and searches for the given text. It looks for one piece of
// text at a time, so the same assertion is raised twice.
TEST(Assertion, AnAssertionTheTestDidNotDeclareFailsItWithItsText) {
    EXPECT_NONFATAL_FAILURE(ENGINE_ASSERT(2 < 1, "two is less than one"),
                            "engine assertion the test did not expect: ");
    EXPECT_NONFATAL_FAILURE(ENGINE_ASSERT(2 < 1, "two is less than one"), "two is less than one (2 < 1)");
}

TEST(Assertion, TheInnermostCaptureTakesTheAssertionAndTheLineIsStillLogged) {
    AssertionCapture outer;
    wexolo_test::LogCapture log;
    {
        AssertionCapture inner;
        ENGINE_ASSERT(false, "inner");
        EXPECT_EQ(inner.count("inner (false)"), 1u);
    }
    // The inner capture is gone by now, so this one reaches the outer; its count of 1 shows that
    // the earlier assertion was not passed on.
    ENGINE_ASSERT(false, "outer");
    EXPECT_EQ(outer.count(), 1u);
    EXPECT_EQ(outer.count("outer (false)"), 1u);
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(log.errors()[0].rfind("assert: ", 0), 0u) << log.errors()[0];
}

}  // namespace
