// One JVM serves every case of this process (a process may create only one). It runs with
// -Xcheck:jni, whose warnings are captured and must stay empty. What the sanitizers need for the JVM
// is in tests/support/SanitizerDefaults.cpp.
#ifdef WEXOLO_TEST_HOSTS_JVM

#include <gtest/gtest.h>
#include <jni.h>
#include <jvmti.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/platform/JniHelper.h"
#include "support/LogCapture.h"

using engine::JniHelper;
using engine::JniMethodInfo;

namespace {

constexpr const char* kProbe = "wexolo/test/JniProbe";
// HiddenProbe is in WEXOLO_HIDDEN_CLASSES_DIR, off the class path, so a plain FindClass cannot
// reach it; it takes the loader that loadHiddenProbe makes.
constexpr const char* kHidden = "wexolo/hidden/HiddenProbe";

// The JVM may print from its own threads, so both functions that touch gJvmOutput hold this mutex.
std::mutex gJvmOutputMutex;
std::string gJvmOutput;

// The JVM calls this in place of vfprintf, so its warnings end up in gJvmOutput. One message keeps
// at most 4095 characters, while the returned length is that of the uncut text.
jint JNICALL captureJvmOutput(FILE*, const char* format, va_list args) {
    char buffer[4096];
    int length = vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard<std::mutex> lock(gJvmOutputMutex);
    gJvmOutput += buffer;
    return length;
}

std::string takeJvmOutput() {
    std::lock_guard<std::mutex> lock(gJvmOutputMutex);
    return std::move(gJvmOutput);
}

// Creates the VM at the first call and gives the same pointer from then on. A failed start is
// remembered as null and is not tried again.
JavaVM* sharedVm() {
    static JavaVM* vm = [] {
        // The option points into this string's own buffer, so the string has to live until
        // JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + WEXOLO_HOST_CLASSES_DIR;
        JavaVMOption options[3] = {};
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        options[2].optionString = const_cast<char*>("vfprintf");
        options[2].extraInfo = reinterpret_cast<void*>(&captureJvmOutput);
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        return JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) == JNI_OK ? created
                                                                                           : nullptr;
    }();
    return vm;
}

// FollowReferences calls this for each reference it meets and passes the counter of
// liveLocalReferences as the last argument. Without JVMTI_VISIT_OBJECTS in the result, the walk
// does not go on from the object.
jint JNICALL countJniLocal(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo*, jlong, jlong, jlong,
                           jlong*, jlong*, jint, void* count) {
    if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL)
        ++*static_cast<long*>(count);
    return 0;  // roots only; nothing beyond them is visited
}

// Every JNI local reference alive in the VM, counted by JVMTI from the garbage collector's roots.
long liveLocalReferences(JavaVM* vm) {
    // Made once and reused, as each GetEnv call for a JVMTI version creates a new environment.
    // FollowReferences needs the can_tag_objects capability, even though nothing is tagged here.
    static jvmtiEnv* jvmti = [vm] {
        jvmtiEnv* created = nullptr;
        vm->GetEnv(reinterpret_cast<void**>(&created), JVMTI_VERSION_1_2);
        jvmtiCapabilities capabilities{};
        capabilities.can_tag_objects = 1;
        if (created)
            created->AddCapabilities(&capabilities);
        return created;
    }();
    if (!jvmti)
        return -1;
    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = countJniLocal;
    long count = 0;
    // No filter, no class and no starting object: the walk begins at the heap roots. Failure gives
    // -1, a value no count can have.
    if (jvmti->FollowReferences(0, nullptr, nullptr, &callbacks, &count) != JVMTI_ERROR_NONE)
        return -1;
    return count;
}

// Binds the helper to the shared VM before each case and afterwards checks for a pending Java
// exception or a JVM warning. The probe methods go straight through JNI, so the helper is judged
// by a separate path.
class JniHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        vm = sharedVm();
        ASSERT_NE(vm, nullptr) << "the Java VM did not start";
        JniHelper::setJavaVM(vm);
        env = JniHelper::getEnv();
        ASSERT_NE(env, nullptr);
        // Drops what the VM printed before this case, so TearDown judges this case alone. The
        // reset that follows already counts.
        takeJvmOutput();
        probe("reset", "()V");
    }
    void TearDown() override {
        // Hooks set by the cases capture vectors on the case's stack, which are gone by now, so a
        // hook left in place must not be called again.
        JniHelper::setTraceHook(nullptr);
        if (!vm)
            return;
        JniHelper::setJavaVM(vm);
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(takeJvmOutput(), "") << "the JVM's checks of JNI use warned";
    }

    // Calls JniProbe directly through JNI, past the helper under test. Gives the text result, if any.
    std::string probe(const char* method, const char* signature) {
        jclass probeClass = env->FindClass(kProbe);
        EXPECT_NE(probeClass, nullptr);
        if (!probeClass)
            return env->ExceptionClear(), "";
        jmethodID id = env->GetStaticMethodID(probeClass, method, signature);
        std::string text;
        // The last character of a signature tells void apart: "()V" ends in 'V', "()I" is compared
        // whole, and the rest, such as "()Ljava/lang/String;", is taken to return a String.
        if (signature[strlen(signature) - 1] == 'V') {
            env->CallStaticVoidMethod(probeClass, id);
        } else if (strcmp(signature, "()I") == 0) {
            text = std::to_string(env->CallStaticIntMethod(probeClass, id));
        } else {
            auto result = static_cast<jstring>(env->CallStaticObjectMethod(probeClass, id));
            // -Xcheck:jni warns when a JNI call follows a Java call without an exception check,
            // and a warning fails the case in TearDown.
            EXPECT_FALSE(env->ExceptionCheck());
            const char* chars = env->GetStringUTFChars(result, nullptr);
            text = chars;
            env->ReleaseStringUTFChars(result, chars);
            // Freed at once, so that a probe between two counts of liveLocalReferences does not
            // change the second.
            env->DeleteLocalRef(result);
        }
        EXPECT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(probeClass);
        return text;
    }
    std::string lastCall() { return probe("lastCall", "()Ljava/lang/String;"); }
    int probeCalls() { return std::stoi(probe("calls", "()I")); }
    int liveThreads() { return std::stoi(probe("liveThreads", "()I")); }

    // A class loader over the folder that is not on the class path, and HiddenProbe loaded by it.
    jclass loadHiddenProbe() {
        // Twelve local references are made below, within the 16 asked for; PopLocalFrame frees
        // them together, so none needs its own delete.
        env->PushLocalFrame(16);
        auto ok = [this] { return !env->ExceptionCheck(); };
        jclass fileClass = env->FindClass("java/io/File");
        jobject folder =
            env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"),
                           env->NewStringUTF(WEXOLO_HIDDEN_CLASSES_DIR));
        EXPECT_TRUE(ok());
        // The URI of an existing folder ends in a slash, by which URLClassLoader takes the URL for
        // a folder of classes and not for a jar.
        jobject uri = env->CallObjectMethod(folder, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
        EXPECT_TRUE(ok());
        jclass uriClass = env->FindClass("java/net/URI");
        jobject url = env->CallObjectMethod(uri, env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
        EXPECT_TRUE(ok());
        jobjectArray urls = env->NewObjectArray(1, env->FindClass("java/net/URL"), url);
        jclass loaderClass = env->FindClass("java/net/URLClassLoader");
        jobject loader =
            env->NewObject(loaderClass, env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"), urls);
        EXPECT_TRUE(ok());
        jmethodID loadClass =
            env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        // loadClass wants the name with dots, unlike FindClass and kHidden, which use slashes.
        jobject hidden =
            env->CallObjectMethod(loader, loadClass, env->NewStringUTF("wexolo.hidden.HiddenProbe"));
        EXPECT_TRUE(ok());
        // Popping the frame gives a new reference to the class in the caller's frame; the caller
        // has to delete it.
        return static_cast<jclass>(env->PopLocalFrame(hidden));
    }

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
};

enum class SceneCode { Game = 0, Title = 1 };

// No signature is passed, so the helper has to work it out from the C++ argument types. The
// expected texts use Java's number format, in which 1e300 reads as 1.0E300.
TEST_F(JniHelperTest, AStaticMethodReceivesItsArguments) {
    struct Case {
        const char* label;
        std::function<void()> call;
        const char* received;
    };
    const Case cases[] = {
        {"int, long, float, double, boolean, text",
         [] {
             JniHelper::callStaticVoidMethod(kProbe, "record", 7, int64_t{-9000000000}, 0.5f, 0.25, true,
                                             "hi");
         },
         "record(7, -9000000000, 0.5, 0.25, true, hi)"},
        {"std::string and an enum as int",
         [] {
             JniHelper::callStaticVoidMethod(kProbe, "record", SceneCode::Title, int64_t{1} << 40, -1.0f,
                                             1e300, false, std::string("from std::string"));
         },
         "record(1, 1099511627776, -1.0, 1.0E300, false, from std::string)"},
        {"null text",
         [] {
             JniHelper::callStaticVoidMethod(kProbe, "record", 0, int64_t{0}, 0.0f, 0.0, false,
                                             static_cast<const char*>(nullptr));
         },
         "record(0, 0, 0.0, 0.0, false, null)"},
        {"byte and short", [] { JniHelper::callStaticVoidMethod(kProbe, "small", int8_t{-5}, int16_t{300}); },
         "small(-5, 300)"},
        {"no arguments", [] { JniHelper::callStaticVoidMethod(kProbe, "tick"); }, "tick()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.call();
        EXPECT_EQ(lastCall(), c.received);
        EXPECT_FALSE(env->ExceptionCheck());
    }
}

TEST_F(JniHelperTest, ResultsComeBackByType) {
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kProbe, "isConnected"));
    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "twice", 21), 42);
    EXPECT_EQ(JniHelper::callStaticLongMethod(kProbe, "negate", int64_t{1} << 40), -(int64_t{1} << 40));
    EXPECT_EQ(JniHelper::callStaticFloatMethod(kProbe, "half", 3.0f), 1.5f);
    EXPECT_EQ(JniHelper::callStaticDoubleMethod(kProbe, "third", 1.5), 0.5);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "echo", "ü and 😀"), "ü and 😀");
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "nothing"), "");
}

// JNI's own string functions use modified UTF-8, in which a NUL is two bytes and a code point
// beyond U+FFFF is a surrogate pair of three bytes each. Ordinary UTF-8 therefore needs converting
// both ways.
TEST_F(JniHelperTest, TextCrossesAsRealUtf8) {
    struct Case {
        const char* label;
        std::string text;
        const char* received;  // UTF-16 length and code points, as Java sees them
    };
    // "A😀é" is 1 + 2 + 1 = 4 UTF-16 units but three code points. Each malformed sequence here
    // becomes one U+FFFD however many bytes it has: two for c0 af, three for ed a0 80.
    const Case cases[] = {
        {"emoji beyond U+FFFF", "A😀é", "codePoints(4: 41 1f600 e9)"},
        {"Japanese", "ツイート", "codePoints(4: 30c4 30a4 30fc 30c8)"},
        {"NUL inside", std::string("a\0b", 3), "codePoints(3: 61 0 62)"},
        {"empty", "", "codePoints(0:)"},
        {"invalid byte", "x\xffy", "codePoints(3: 78 fffd 79)"},
        {"cut sequence", "\xf0\x9f\x98", "codePoints(1: fffd)"},
        {"overlong form", "\xc0\xaf", "codePoints(1: fffd)"},
        {"encoded surrogate", "\xed\xa0\x80", "codePoints(1: fffd)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        JniHelper::callStaticVoidMethod(kProbe, "codePoints", c.text);
        EXPECT_EQ(lastCall(), c.received);
    }
    const std::string emoji = "🎉 stage clear 😀";
    jstring java = JniHelper::newStringUTF8(env, emoji);
    // Each emoji takes two UTF-16 units and the other 13 characters one each: 2 + 13 + 2 = 17.
    EXPECT_EQ(env->GetStringLength(java), 17);
    EXPECT_EQ(JniHelper::toUTF8(env, java), emoji);
    env->DeleteLocalRef(java);
}

// A call that finds no target gives the default of its result type: false, 0 or an empty string.
// Nothing is logged as an error, unlike for a host method that throws.
TEST_F(JniHelperTest, AMissingClassOrMethodIsASilentNoOp) {
    struct Case {
        const char* label;
        const char* className;
        const char* methodName;
    };
    const Case cases[] = {
        {"missing class", "wexolo/test/NoSuchHost", "tick"},
        {"missing method", kProbe, "noSuchMethod"},
        {"method with another signature", kProbe, "twice"},  // called with text, it takes an int
    };
    wexolo_test::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        JniHelper::callStaticVoidMethod(c.className, c.methodName, "text");
        // The failed lookup raises NoClassDefFoundError or NoSuchMethodError in the VM. The helper
        // has to clear it, because few JNI functions may be called while an exception is pending.
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_FALSE(JniHelper::callStaticBooleanMethod(c.className, c.methodName, "text"));
        EXPECT_EQ(JniHelper::callStaticIntMethod(c.className, c.methodName, "text"), 0);
        EXPECT_EQ(JniHelper::callStaticStringMethod(c.className, c.methodName, "text"), "");
        JniMethodInfo info;
        EXPECT_FALSE(
            JniHelper::getStaticMethodInfo(info, c.className, c.methodName, "(Ljava/lang/String;)V"));
        // Stays null even when the class was found and the method was not, so a caller has no
        // reference to delete after a failure.
        EXPECT_EQ(info.classID, nullptr);
        EXPECT_FALSE(env->ExceptionCheck());
    }
    EXPECT_EQ(probeCalls(), 0);
    EXPECT_TRUE(log.errors().empty());
}

// On success classID is a local reference that belongs to the caller; the count returns to its old
// value because the case deletes it.
TEST_F(JniHelperTest, MethodInfoGivesWhatADirectCallNeeds) {
    long before = liveLocalReferences(vm);
    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kProbe, "small", "(BS)V"));
    EXPECT_EQ(info.env, env);
    info.env->CallStaticVoidMethod(info.classID, info.methodID, jbyte{1}, jshort{2});
    EXPECT_FALSE(env->ExceptionCheck());
    info.env->DeleteLocalRef(info.classID);
    EXPECT_EQ(lastCall(), "small(1, 2)");
    EXPECT_EQ(liveLocalReferences(vm), before);
}

TEST_F(JniHelperTest, AHostMethodThatThrowsIsLoggedAndCleared) {
    wexolo_test::LogCapture log;
    JniHelper::callStaticVoidMethod(kProbe, "fail");
    EXPECT_FALSE(env->ExceptionCheck());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0],
              "jni: wexolo/test/JniProbe.fail()V threw java.lang.IllegalStateException: the probe fails on "
              "purpose");
    JniHelper::callStaticVoidMethod(kProbe, "tick");
    EXPECT_EQ(lastCall(), "tick()");
}

// The cases run native code with no Java caller, so a local reference that is not deleted stays
// until the thread detaches and would pile up over the calls.
TEST_F(JniHelperTest, ManyCallsLeaveNoLocalReferencesBehind) {
    const long before = liveLocalReferences(vm);
    ASSERT_GE(before, 0) << "JVMTI cannot count local references";
    for (int i = 0; i < 10000; ++i) {
        // Text arguments, a text result, a boolean result, a missing method and a missing class
        // take turns, 10000 / 5 = 2000 for each.
        switch (i % 5) {
            case 0:
                JniHelper::callStaticVoidMethod(kProbe, "record", i, int64_t{i}, 0.5f, 0.25, true, "text");
                break;
            case 1:
                JniHelper::callStaticStringMethod(kProbe, "echo", "round trip");
                break;
            case 2:
                JniHelper::callStaticBooleanMethod(kProbe, "isConnected", std::string("unused"));
                break;
            case 3:
                JniHelper::callStaticVoidMethod(kProbe, "noSuchMethod", "text");
                break;
            default:
                JniHelper::callStaticVoidMethod("wexolo/test/NoSuchHost", "tick");
                break;
        }
    }
    EXPECT_EQ(liveLocalReferences(vm), before);
    EXPECT_EQ(probeCalls(), 2000);
    // The count does see references that are kept.
    jstring kept[3] = {env->NewStringUTF("a"), env->NewStringUTF("b"), env->NewStringUTF("c")};
    EXPECT_EQ(liveLocalReferences(vm), before + 3);
    for (jstring reference : kept)
        env->DeleteLocalRef(reference);
}

TEST_F(JniHelperTest, NativeThreadsAttachFindHostClassesThroughTheLoaderAndDetach) {
    const int threadsBefore = liveThreads();
    // The new thread is unknown to the VM, so the helper has to attach it. Joining keeps the
    // captured locals alive and completes the thread's detaching before threads are counted.
    auto onNativeThread = [](auto work) {
        std::thread thread(work);
        thread.join();
    };
    int answer = -1;
    // On a thread with no Java code on its stack FindClass uses the system class loader, which
    // does not look in the hidden folder, so the call gives the default 0.
    onNativeThread([&] { answer = JniHelper::callStaticIntMethod(kHidden, "answer"); });
    EXPECT_EQ(answer, 0) << "without the loader the hidden class must stay out of reach";

    jclass hidden = loadHiddenProbe();
    ASSERT_NE(hidden, nullptr);
    ASSERT_TRUE(JniHelper::setClassLoaderFrom(env, hidden));
    env->DeleteLocalRef(hidden);
    int twice = -1;
    onNativeThread([&] {
        answer = JniHelper::callStaticIntMethod(kHidden, "answer");
        // JniProbe is still found: a URLClassLoader made without a parent argument asks the system
        // class loader first.
        twice = JniHelper::callStaticIntMethod(kProbe, "twice", 4);
    });
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(twice, 8);
    EXPECT_EQ(liveThreads(), threadsBefore) << "a native thread stayed attached";

    // A class of the bootstrap loader has no loader to take; the one kept stays.
    jclass string = env->FindClass("java/lang/String");
    EXPECT_FALSE(JniHelper::setClassLoaderFrom(env, string));
    env->DeleteLocalRef(string);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(JniHelper::callStaticIntMethod(kHidden, "answer"), 42);
}

TEST_F(JniHelperTest, OnLoadKeepsTheVmAndTheHostsLoader) {
    wexolo_test::LogCapture log;
    JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(JniHelper::onLoad(vm, kProbe), JNI_VERSION_1_6);
    EXPECT_EQ(JniHelper::getJavaVM(), vm);
    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "twice", 5), 10);
    EXPECT_TRUE(log.errors().empty());

    // An unknown host class costs one error line that names it, but the version is still returned,
    // as JNI_OnLoad has to give a supported one for the library to load.
    EXPECT_EQ(JniHelper::onLoad(vm, "wexolo/test/NoSuchHost"), JNI_VERSION_1_6);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("wexolo/test/NoSuchHost"), std::string::npos) << log.errors()[0];
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "twice", 6), 12);
}

TEST_F(JniHelperTest, TheTraceHookSeesEveryAttemptedHostCall) {
    std::vector<std::string> lines;
    JniHelper::setTraceHook([&](const std::string& line) { lines.push_back(line); });
    JniHelper::callStaticVoidMethod(kProbe, "record", 7, int64_t{-9000000000}, 0.5f, 0.25, true,
                                    "say \"hi\"");
    JniHelper::callStaticVoidMethod(kProbe, "onSceneEnter", SceneCode::Title);
    JniHelper::callStaticVoidMethod(kProbe, "setWindowSize", 320.0f, 480.0f);
    // The call is traced although the class does not exist, so tracing does not depend on the
    // lookup.
    JniHelper::callStaticBooleanMethod("wexolo/test/NoSuchHost", "getIsConnected");
    JniHelper::callStaticVoidMethod(kProbe, "launchWebView", static_cast<const char*>(nullptr));
    JniHelper::setTraceHook(nullptr);
    JniHelper::callStaticVoidMethod(kProbe, "tick");
    // Here 320.0f is written as 320, while JniProbe's own texts use Java's form, such as -1.0.
    // Text is quoted with inner quotes escaped, and a null is bare.
    const std::vector<std::string> expected = {
        "host: record(7, -9000000000, 0.5, 0.25, true, \"say \\\"hi\\\"\")",
        "host: onSceneEnter(1)",
        "host: setWindowSize(320, 480)",
        "host: getIsConnected()",
        "host: launchWebView(null)",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(JniHelperTest, WithoutAVmEveryHostCallIsATracedNoOp) {
    JniHelper::setJavaVM(nullptr);
    std::vector<std::string> lines;
    JniHelper::setTraceHook([&](const std::string& line) { lines.push_back(line); });
    wexolo_test::LogCapture log;
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    JniMethodInfo info;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kProbe, "tick", "()V"));
    JniHelper::callStaticVoidMethod(kProbe, "tick");
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kProbe, "isConnected"));
    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "twice", 2), 0);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "echo", "x"), "");
    const std::vector<std::string> expected = {"host: tick()", "host: isConnected()", "host: twice(2)",
                                               "host: echo(\"x\")"};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(log.errors().empty());
    JniHelper::setJavaVM(vm);
    // probe bypasses the helper, so this count shows that none of the calls above reached Java.
    EXPECT_EQ(probeCalls(), 0);
}

}  // namespace

#endif
