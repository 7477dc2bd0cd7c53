// Without a Java VM, a host of another kind answers the host calls through the call handler (the web
// page's host object): it must get each call's name and arguments as JSON that a browser parses back
// to the same values, and its answer must reach boolean calls only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/JniHelper.h"

using engine::JniHelper;

namespace {

// The handler is given only the method name and the arguments, so this class name never shows up
// in what the tests record.
constexpr const char* kClass = "wexolo/test/Nowhere";

// One recorded call; the arguments are kept as the JSON text the handler received.
struct Seen {
    std::string name;
    std::string arguments;
};

class HostCallHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef ENGINE_WITH_JNI
        // A failed ASSERT in SetUp makes the framework skip the test body, so no case runs against
        // a real VM.
        ASSERT_EQ(JniHelper::getJavaVM(), nullptr) << "these cases need a process without a VM";
#endif
        // The lambda holds a pointer to this fixture, so it must be removed before the fixture is
        // destroyed; TearDown does that. It reads _answer on each call, which lets a test change
        // the answer between calls.
        JniHelper::setCallHandler([this](const char* name, const std::string& arguments) {
            _seen.push_back({name, arguments});
            return _answer;
        });
    }
    void TearDown() override {
        JniHelper::setCallHandler(nullptr);
    }

    std::vector<Seen> _seen;
    bool _answer = true;
};

}  // namespace

TEST_F(HostCallHandlerTest, PassesTheArgumentsAsJson) {
    struct Case {
        const char* label;
        std::function<void()> call;
        const char* json;
    };
    // A typed null pointer, so that the call treats it as text; a bare nullptr would have a type
    // of its own.
    const char* noText = nullptr;
    const Case cases[] = {
        {"no arguments", [] { JniHelper::callStaticVoidMethod(kClass, "showWallAd"); }, "[]"},
        {"integers of every width",
         [] { JniHelper::callStaticVoidMethod(kClass, "m", int8_t(-8), int16_t(300), 12, int64_t(1) << 40); },
         "[-8,300,12,1099511627776]"},
        {"floats as the shortest text",
         [] { JniHelper::callStaticVoidMethod(kClass, "m", 320.0f, 0.1f, 1e300); }, "[320,0.1,1e+300]"},
        {"numbers JSON has no word for", [] { JniHelper::callStaticVoidMethod(kClass, "m", NAN, -INFINITY); },
         "[null,null]"},
        {"text with quotes, backslashes and control characters",
         [] { JniHelper::callStaticVoidMethod(kClass, "m", "say \"hi\"\\\n\t\x01"); },
         R"(["say \"hi\"\\\u000a\u0009\u0001"])"},
        {"text beyond ASCII stays as it is",
         [] { JniHelper::callStaticVoidMethod(kClass, "m", "ステージ 1"); }, "[\"ステージ 1\"]"},
        {"null text and booleans",
         [noText] { JniHelper::callStaticVoidMethod(kClass, "m", noText, true, false); },
         "[null,true,false]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The fixture lives through the whole table, so calls from earlier cases have to be
        // dropped.
        _seen.clear();
        c.call();
        ASSERT_EQ(_seen.size(), 1u);
        EXPECT_EQ(_seen[0].arguments, c.json);
    }
}

TEST_F(HostCallHandlerTest, TheAnswerReachesBooleanCallsOnly) {
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kClass, "getIsConnected"));
    _answer = false;
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kClass, "getIsConnected"));
    _answer = true;
    // The handler answers true here as well, but calls for an int or a string must ignore that and
    // give their defaults, 0 and empty text.
    EXPECT_EQ(JniHelper::callStaticIntMethod(kClass, "count"), 0);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kClass, "name"), "");
    // All four calls reached the handler, including the two whose answer was not used.
    ASSERT_EQ(_seen.size(), 4u);
    EXPECT_EQ(_seen[0].name, "getIsConnected");
    EXPECT_EQ(_seen[3].name, "name");
    JniHelper::setCallHandler(nullptr);
    // With no handler a boolean call gives false, and the unchanged count shows that the old
    // handler was not called.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kClass, "getIsConnected"));
    EXPECT_EQ(_seen.size(), 4u);
}
