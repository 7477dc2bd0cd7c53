#pragma once
// The engine's Java Native Interface utility: keeps the JavaVM, gives each thread its environment,
// finds the host's classes and static methods, converts strings and calls static host methods.
//
// A missing class or method is a silent no-op with no Java exception left pending; with no JavaVM
// (the desktop game) every host call is a no-op. Every attempted host call is passed to the trace
// hook as "host: name(args)" first, VM or not. Each call runs inside its own local-reference frame,
// so repeated calls do not accumulate local references. Built without jni.h (ENGINE_WITH_JNI unset),
// there is never a VM: the host calls are traced and do nothing, and the VM's half of the API is absent.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#ifdef ENGINE_WITH_JNI
#include <jni.h>
#endif

namespace engine {

#ifdef ENGINE_WITH_JNI
// A static method found by JniHelper::getStaticMethodInfo. `classID` is a local reference of `env`'s
// thread; the caller deletes it when done.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};
#endif

class JniHelper {
public:
#ifdef ENGINE_WITH_JNI
    // The VM
    // For the native library's JNI_OnLoad: keeps `vm` and the class loader of `hostClassName`
    // ("pkg/Name"), which then resolves the host's classes from any thread. Returns JNI_VERSION_1_6,
    // the value JNI_OnLoad hands back.
    static jint onLoad(JavaVM* vm, const char* hostClassName);
    // Keeps `vm`; null means none. Drops the class loader kept for the previous VM, which must still run.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // Classes resolve through the loader of `anchor` from now on. False, with no pending exception,
    // when it has none (the bootstrap loader) or it cannot be read.
    static bool setClassLoaderFrom(JNIEnv* env, jclass anchor);
    // The calling thread's environment; a thread that is not yet attached is attached now and
    // detached when it exits. Null without a VM.
    static JNIEnv* getEnv();

    // Look-ups
    // A class ("pkg/Name") as a local reference, or null with no pending exception.
    static jclass findClass(JNIEnv* env, const char* className);
    // False, with no pending exception, when there is no VM or the class or method is missing.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    // Strings in real UTF-8 both ways, not JNI's modified UTF-8: NUL and characters beyond U+FFFF
    // survive; invalid sequences become U+FFFD.
    static jstring newStringUTF8(JNIEnv* env, std::string_view utf8);
    static std::string toUTF8(JNIEnv* env, jstring text);
#endif

    // Host calls. The JNI signature comes from the argument types: bool Z, 8/16/32/64-bit integers
    // and enums B/S/I/J, float F, double D, text (const char*, std::string) Ljava/lang/String;.
    // A missing class or method, or no VM, gives false, 0 or "". A Java exception thrown by the host
    // method is logged (with its description) and cleared.
    template <typename... Args>
    static void callStaticVoidMethod(const char* className, const char* methodName, const Args&... args) {
        Result result;
        call(className, methodName, 'V', result, args...);
    }
    template <typename... Args>
    static bool callStaticBooleanMethod(const char* className, const char* methodName, const Args&... args) {
        Result result;
        return call(className, methodName, 'Z', result, args...) && result.value.z;
    }
    template <typename... Args>
    static int32_t callStaticIntMethod(const char* className, const char* methodName, const Args&... args) {
        Result result;
        return call(className, methodName, 'I', result, args...) ? result.value.i : 0;
    }
    template <typename... Args>
    static int64_t callStaticLongMethod(const char* className, const char* methodName, const Args&... args) {
        Result result;
        return call(className, methodName, 'J', result, args...) ? result.value.j : 0;
    }
    template <typename... Args>
    static float callStaticFloatMethod(const char* className, const char* methodName, const Args&... args) {
        Result result;
        return call(className, methodName, 'F', result, args...) ? result.value.f : 0.0f;
    }
    template <typename... Args>
    static double callStaticDoubleMethod(const char* className, const char* methodName, const Args&... args) {
        Result result;
        return call(className, methodName, 'D', result, args...) ? result.value.d : 0.0;
    }
    template <typename... Args>
    static std::string callStaticStringMethod(const char* className, const char* methodName,
                                              const Args&... args) {
        Result result;
        return call(className, methodName, 's', result, args...) ? result.text : std::string();
    }

    // Tracing: the hook receives "host: name(args)" for every attempted host call; null stops it.
    // Text arguments are quoted, numbers written as the shortest text that reads back the same.
    using TraceHook = std::function<void(const std::string& line)>;
    static void setTraceHook(TraceHook hook);

    // A value of one of JNI's primitive types, by its signature letter.
    union Primitive {
        bool z;
        int8_t b;
        int16_t s;
        int32_t i;
        int64_t j;
        float f;
        double d;
    };
    // One argument as JNI passes it; type 's' is text, held in `text` until the call converts it.
    struct Argument {
        char type = 0;
        Primitive value{};
        std::string_view text;
        bool isNull = false;
    };

    // Answering: the hook receives every attempted host call with its arguments, after the trace, so
    // that a host without a Java side (a desktop) can act on the calls itself. Null stops it.
    using CallHook = std::function<void(const char* methodName, const Argument* arguments, size_t count)>;
    static void setCallHook(CallHook hook);

private:
    static constexpr size_t kMaxArguments = 16;

    struct Result {
        Primitive value{};
        std::string text;
    };

    template <typename T>
    static Argument toArgument(const T& value) {
        using Plain = std::remove_cv_t<T>;
        Argument argument;
        if constexpr (std::is_same_v<Plain, bool>) {
            argument.type = 'Z';
            argument.value.z = value;
        } else if constexpr (std::is_enum_v<Plain>) {
            return toArgument(static_cast<std::underlying_type_t<Plain>>(value));
        } else if constexpr (std::is_integral_v<Plain> && sizeof(Plain) == 1) {
            argument.type = 'B';
            argument.value.b = static_cast<int8_t>(value);
        } else if constexpr (std::is_integral_v<Plain> && sizeof(Plain) == 2) {
            argument.type = 'S';
            argument.value.s = static_cast<int16_t>(value);
        } else if constexpr (std::is_integral_v<Plain> && sizeof(Plain) == 4) {
            argument.type = 'I';
            argument.value.i = static_cast<int32_t>(value);
        } else if constexpr (std::is_integral_v<Plain> && sizeof(Plain) == 8) {
            argument.type = 'J';
            argument.value.j = static_cast<int64_t>(value);
        } else if constexpr (std::is_same_v<Plain, float>) {
            argument.type = 'F';
            argument.value.f = value;
        } else if constexpr (std::is_same_v<Plain, double>) {
            argument.type = 'D';
            argument.value.d = value;
        } else if constexpr (std::is_same_v<Plain, const char*> || std::is_same_v<Plain, char*>) {
            argument.type = 's';
            argument.isNull = value == nullptr;
            argument.text = value ? std::string_view(value) : std::string_view();
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {  // literals, std::string
            argument.type = 's';
            argument.text = value;
        } else {
            static_assert(!sizeof(T), "host calls take bool, integers, enums, float, double or text");
        }
        return argument;
    }

    template <typename... Args>
    static bool call(const char* className, const char* methodName, char returnType, Result& result,
                     const Args&... args) {
        static_assert(sizeof...(Args) <= kMaxArguments, "too many arguments for a host call");
        // The extra element keeps the array non-empty for calls without arguments.
        const Argument arguments[] = {toArgument(args)..., Argument{}};
        return invoke(className, methodName, returnType, arguments, sizeof...(Args), result);
    }

    static bool invoke(const char* className, const char* methodName, char returnType,
                       const Argument* arguments, size_t count, Result& result);
    static void trace(const char* methodName, const Argument* arguments, size_t count);
};

}  // namespace engine
