// The page's host object gets each host call's arguments as JSON: what the game passes must come out
// as JSON that a browser parses back to the same values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "HostCallJson.h"
#include "engine/platform/JniHelper.h"

using engine::JniHelper;

namespace {

constexpr const char* kClass = "wexolo/test/Nowhere";

// The JSON of the arguments of the one host call that `call` makes.
std::string jsonOf(const std::function<void()>& call) {
    std::string json;
    int calls = 0;
    JniHelper::setCallHook([&](const char*, const JniHelper::Argument* arguments, size_t count) {
        json = wexolo::hostArgumentsJson(arguments, count);
        ++calls;
    });
    call();
    JniHelper::setCallHook(nullptr);
    EXPECT_EQ(calls, 1);
    return json;
}

}  // namespace

TEST(HostCallJson, WritesTheArgumentsAsJsonThatReadsBackTheSame) {
    const char* noText = nullptr;
    const struct {
        const char* label;
        std::function<void()> call;
        const char* json;
    } cases[] = {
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
         [noText] { JniHelper::callStaticBooleanMethod(kClass, "m", noText, true, false); },
         "[null,true,false]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(jsonOf(c.call), c.json);
    }
}
