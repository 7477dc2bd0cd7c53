// Against a Java VM: a call reaches its method only when the name and the JNI signature both match, so
// each row proves the signature too. The full host class is on the VM's class path; the bare one, with
// none of the methods, is reached through a class loader of its own.
#ifdef WEXOLO_TEST_HOSTS_JVM

#include <gtest/gtest.h>
#include <jni.h>

#include <string>

#include "Native/NativeInterface.h"
#include "engine/platform/JniHelper.h"
#include "game/native/HostCallTable.h"

namespace {

JavaVM* sharedVm() {
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + WEXOLO_FULL_HOST_CLASSES_DIR;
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

// The bare host class, loaded by a URLClassLoader over its own folder (global reference), or null.
jclass bareHostClass(JNIEnv* env) {
    static jclass bare = [env]() -> jclass {
        const std::string url = std::string("file://") + WEXOLO_BARE_HOST_CLASSES_DIR + "/";
        jclass urlClass = env->FindClass("java/net/URL");
        jobject folder = env->NewObject(urlClass, env->GetMethodID(urlClass, "<init>", "(Ljava/lang/String;)V"),
                                        env->NewStringUTF(url.c_str()));
        jobjectArray urls = env->NewObjectArray(1, urlClass, folder);
        jclass loaderClass = env->FindClass("java/net/URLClassLoader");
        // The bootstrap loader as parent: the full host class on the class path stays out of sight.
        jobject loader = env->NewObject(
            loaderClass, env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;Ljava/lang/ClassLoader;)V"),
            urls, nullptr);
        jmethodID loadClass =
            env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        jobject found = env->CallObjectMethod(loader, loadClass, env->NewStringUTF("jp.co.quibra.Wexolo.Wexolo"));
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            return nullptr;
        }
        return static_cast<jclass>(env->NewGlobalRef(found));
    }();
    return bare;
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

// The bare class has each method's name with another signature, writing down any call that reaches it.
TEST_F(HostSignatureTest, AHostWithoutTheMethodsGetsNoCallAndTheAnswersAreFalse) {
    JNIEnv* env = engine::JniHelper::getEnv();
    jclass bare = bareHostClass(env);
    ASSERT_NE(bare, nullptr);
    ASSERT_TRUE(engine::JniHelper::setClassLoaderFrom(env, bare));
    for (const wexolo_test::HostCallCase& c : wexolo_test::kHostCalls) {
        SCOPED_TRACE(c.label);
        c.call();
        EXPECT_FALSE(env->ExceptionCheck());
    }
    EXPECT_FALSE(getIsConnected());
    EXPECT_FALSE(showPopAdReviewRequestWithTag("yes"));
    EXPECT_TRUE(getIsNeedToDisplay());
    EXPECT_EQ(takeCalls(), "");
    EXPECT_FALSE(env->ExceptionCheck());
}

}  // namespace

#endif
