// Against a Java VM whose host class has every method: a call reaches its method only when the name
// and the JNI signature both match, so each row proves the signature too.
#ifdef WEXOLO_GAME_HOST_CLASSES_DIR

#include <gtest/gtest.h>
#include <jni.h>

#include <string>

#include "Native/NativeInterface.h"
#include "engine/platform/JniHelper.h"
#include "game/native/HostCallTable.h"

namespace {

JavaVM* sharedVm() {
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + WEXOLO_GAME_HOST_CLASSES_DIR;
        JavaVMOption options[2] = {};
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        return JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) == JNI_OK ? created
                                                                                           : nullptr;
    }();
    return vm;
}

// The bridge talks to the VM while a test runs; the other suites of this binary run without one.
class HostSignatureTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(sharedVm(), nullptr) << "no Java VM";
        engine::JniHelper::setJavaVM(sharedVm());
        takeCalls();
    }
    void TearDown() override { engine::JniHelper::setJavaVM(nullptr); }

    // What the host class wrote down since the last take.
    static std::string takeCalls() {
        return engine::JniHelper::callStaticStringMethod(kHostClassName, "takeCalls");
    }
};

TEST_F(HostSignatureTest, EachFunctionReachesItsHostMethod) {
    for (const wexolo_test::HostCallCase& c : wexolo_test::kHostCalls) {
        SCOPED_TRACE(c.label);
        c.call();
        EXPECT_EQ(takeCalls(), std::string(c.received) + "\n");
    }
}

TEST_F(HostSignatureTest, BooleanAnswersComeFromTheHost) {
    EXPECT_TRUE(getIsConnected());
    EXPECT_TRUE(showPopAdReviewRequestWithTag("yes"));
    EXPECT_FALSE(showPopAdReviewRequestWithTag("no"));
    EXPECT_TRUE(getIsNeedToDisplay());
    EXPECT_EQ(takeCalls(),
              "getIsConnected()\nshowPopAdReviewRequestWithTag(yes)\nshowPopAdReviewRequestWithTag(no)\n");
}

}  // namespace

#endif
