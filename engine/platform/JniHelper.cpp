/*
 * Calls static Java methods from C++ and converts text between UTF-8 and the UTF-16 of Java
 * strings. In invoke() the hooks see a call first; then getEnv() finds or attaches this thread's
 * environment, findClass() resolves the class, and a signature built from the argument types picks
 * the method. The VM, the class loader and both hooks are shared by the process, and the VM has to
 * be set before a call can reach Java. Built without JNI, invoke() runs the hooks and returns
 * false.
 */
#include "engine/platform/JniHelper.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"

namespace engine {

namespace {

JniHelper::TraceHook gTraceHook;
JniHelper::CallHook gCallHook;

// Quotes text for the trace, with a backslash before each quote and backslash, so that the end of
// an argument stays clear.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

#ifdef ENGINE_WITH_JNI
std::atomic<JavaVM*> gVm{nullptr};
// The host's class loader (a global reference) and its loadClass(String), when one was kept.
jobject gClassLoader = nullptr;
// A method ID is no reference and needs no release; it stays valid while the loader's class is
// loaded, which the global reference above ensures.
jmethodID gLoadClass = nullptr;

// Detaches, when its thread exits, a thread that getEnv() attached.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm)
            vm->DetachCurrentThread();
    }
};
// JNI wants an attached thread to detach before it exits. The vm field stays null on threads that
// Java or the host attached, so those are left alone.
thread_local ThreadAttachment tAttachment;

constexpr char16_t kReplacement = 0xfffd;

std::u16string utf8ToUtf16(std::string_view in) {
    std::u16string out;
    // Enough for any input: no sequence gives more UTF-16 units than it has bytes, since four
    // bytes become two units.
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        auto lead = static_cast<unsigned char>(in[i]);
        uint32_t codePoint;
        size_t length;
        // The smallest code point that needs this many bytes. It rejects overlong forms: C0 80
        // decodes to 0, below 0x80, and becomes a replacement character.
        uint32_t minimum;
        if (lead < 0x80) {
            codePoint = lead, length = 1, minimum = 0;
        } else if ((lead >> 5) == 0x6) {
            codePoint = lead & 0x1fu, length = 2, minimum = 0x80;
        } else if ((lead >> 4) == 0xe) {
            codePoint = lead & 0x0fu, length = 3, minimum = 0x800;
        } else if ((lead >> 3) == 0x1e) {
            codePoint = lead & 0x07u, length = 4, minimum = 0x10000;
        } else {
            out += kReplacement;
            ++i;
            continue;
        }
        size_t k = 1;
        // Stops at the first byte that is no continuation, so k counts the bytes that belong
        // together. E2 82 AC gives 0x20AC; in E2 82 41 the first two bytes become one replacement
        // character and the 41 is read next as "A".
        while (k < length && i + k < in.size() && (static_cast<unsigned char>(in[i + k]) & 0xc0) == 0x80) {
            codePoint = codePoint << 6 | (static_cast<unsigned char>(in[i + k]) & 0x3fu);
            ++k;
        }
        bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
        if (k < length || codePoint < minimum || codePoint > 0x10ffff || surrogate) {
            // The whole malformed sequence becomes one replacement character.
            out += kReplacement;
            i += k;
            continue;
        }
        // Beyond 16 bits a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, whose upper
        // ten bits give D83D and lower ten DE00.
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            out += static_cast<char16_t>(0xd800 + (codePoint >> 10));
            out += static_cast<char16_t>(0xdc00 + (codePoint & 0x3ff));
        } else {
            out += static_cast<char16_t>(codePoint);
        }
        i += length;
    }
    return out;
}

// Expects a code point up to 0x10FFFF that is no surrogate; utf16ToUtf8() sees to both. For
// example, 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xc0 | codePoint >> 6);
        out += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xe0 | codePoint >> 12);
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | codePoint >> 18);
        out += static_cast<char>(0x80 | (codePoint >> 12 & 0x3f));
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (codePoint & 0x3f));
    }
}

std::string utf16ToUtf8(const std::u16string& in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        uint32_t unit = in[i];
        // A high half followed by a low half makes one code point: D83D DE00 gives 0x1F600, and
        // the extra step skips the low half. A half on its own becomes the replacement character,
        // as UTF-8 can't hold surrogates.
        if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < in.size() && in[i + 1] >= 0xdc00 &&
            in[i + 1] <= 0xdfff) {
            appendUtf8(out, 0x10000 + ((unit - 0xd800) << 10) + (in[i + 1] - 0xdc00u));
            ++i;
        } else if (unit >= 0xd800 && unit <= 0xdfff) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

// Clears the pending exception and gives its toString().
std::string describePendingException(JNIEnv* env) {
    // The throwable is fetched before the exception is cleared, and cleared before the look-ups,
    // because JNI forbids most calls while an exception is pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "an exception";
    jclass objectClass = env->FindClass("java/lang/Object");
    jmethodID toString = objectClass && !env->ExceptionCheck()
                             ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;")
                             : nullptr;
    if (toString && !env->ExceptionCheck()) {
        auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (description && !env->ExceptionCheck())
            text = JniHelper::toUTF8(env, description);
        env->DeleteLocalRef(description);
    }
    // toString() or a look-up may have thrown as well; then the general text stays and that
    // exception is dropped.
    env->ExceptionClear();
    env->DeleteLocalRef(objectClass);
    env->DeleteLocalRef(thrown);
    return text;
}

// Android's jni.h declares AttachCurrentThread(JNIEnv**, void*), the JDK's (void**, void*): the
// environment pointer is passed as the VM's own declaration asks, so one source builds for both.
template <typename EnvironmentOut>
jint attachCurrentThread(JavaVM* vm, JNIEnv** env, jint (JavaVM::*)(EnvironmentOut, void*)) {
    // The unnamed third parameter is never called: it lets the compiler deduce the pointer type
    // that this VM's declaration takes.
    return vm->AttachCurrentThread(reinterpret_cast<EnvironmentOut>(env), nullptr);
}

// With no environment to delete the reference through, both pointers are still cleared, so
// findClass() falls back to FindClass.
void dropClassLoader() {
    if (!gClassLoader)
        return;
    if (JNIEnv* env = JniHelper::getEnv())
        env->DeleteGlobalRef(gClassLoader);
    gClassLoader = nullptr;
    gLoadClass = nullptr;
}
#endif

}  // namespace

#ifdef ENGINE_WITH_JNI

// Returns the JNI version even when a step fails: without a class loader, calls still go through
// FindClass.
jint JniHelper::onLoad(JavaVM* vm, const char* hostClassName) {
    setJavaVM(vm);
    JNIEnv* env = getEnv();
    if (!env)
        return JNI_VERSION_1_6;
    jclass host = findClass(env, hostClassName);
    if (!host || !setClassLoaderFrom(env, host)) {
        ENGINE_LOG_ERROR("jni: no class loader from %s; classes resolve through FindClass", hostClassName);
    }
    if (host)
        env->DeleteLocalRef(host);
    return JNI_VERSION_1_6;
}

void JniHelper::setJavaVM(JavaVM* vm) {
    // Must come before gVm changes: the loader's reference belongs to the old VM, and getEnv()
    // reaches it through gVm.
    dropClassLoader();
    gVm = vm;
}

JavaVM* JniHelper::getJavaVM() {
    return gVm;
}

bool JniHelper::setClassLoaderFrom(JNIEnv* env, jclass anchor) {
    if (!env || !anchor)
        return false;
    // The local references made below are released together by PopLocalFrame(), whichever step
    // fails.
    if (env->PushLocalFrame(8) != 0) {
        env->ExceptionClear();
        return false;
    }
    // Each step is checked before the next JNI call, as JNI requires after a call that may throw.
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getClassLoader = nullptr;
    if (!env->ExceptionCheck()) {
        getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    }
    if (getClassLoader && !env->ExceptionCheck())
        loader = env->CallObjectMethod(anchor, getClassLoader);
    if (loader && !env->ExceptionCheck()) {
        jclass loaderClass = env->GetObjectClass(loader);
        loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    }
    // Also false for a class of the boot loader, for which getClassLoader() returns null.
    bool ok = loadClass && !env->ExceptionCheck();
    env->ExceptionClear();
    // The old loader is replaced only on success, so a failed call leaves it in use. The global
    // reference has to be made before the frame is popped, which frees the local one.
    if (ok) {
        dropClassLoader();
        gClassLoader = env->NewGlobalRef(loader);
        gLoadClass = loadClass;
    }
    env->PopLocalFrame(nullptr);
    return ok;
}

// An environment is valid only on its own thread, so it is asked for at each call and not kept. A
// thread that the VM doesn't know is attached here and stays so until it exits.
JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = gVm;
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK)
        return env;
    if (status != JNI_EDETACHED ||
        attachCurrentThread(vm, &env, &JavaVM::AttachCurrentThread) != JNI_OK) {
        ENGINE_LOG_ERROR("jni: cannot attach this thread to the Java VM");
        return nullptr;
    }
    // Set only after an attach made here, which hands the later detach to tAttachment.
    tAttachment.vm = vm;
    return env;
}

// Returns a local reference that the caller has to release, or null with the exception cleared.
// The kept loader matters on threads attached from native code, where FindClass sees the system
// loader and misses an app's own classes.
jclass JniHelper::findClass(JNIEnv* env, const char* className) {
    if (!env || !className)
        return nullptr;
    jclass found = nullptr;
    if (gClassLoader) {
        // ClassLoader.loadClass takes binary names, with dots.
        std::string binaryName = className;
        // "com/example/Host" becomes "com.example.Host"; FindClass below takes the form with
        // slashes.
        for (char& c : binaryName) {
            if (c == '/')
                c = '.';
        }
        jstring name = newStringUTF8(env, binaryName);
        if (!env->ExceptionCheck())
            found = static_cast<jclass>(env->CallObjectMethod(gClassLoader, gLoadClass, name));
        env->DeleteLocalRef(name);
    } else {
        found = env->FindClass(className);
    }
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (found)
            env->DeleteLocalRef(found);
        return nullptr;
    }
    return found;
}

// On success info.classID is a local reference that the caller has to delete. On failure info
// stays reset.
bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    info = JniMethodInfo{};
    JNIEnv* env = getEnv();
    // A null environment needs no check of its own: findClass() returns null for it, and env isn't
    // used after that.
    jclass found = findClass(env, className);
    if (!found)
        return false;
    jmethodID method = env->GetStaticMethodID(found, methodName, signature);
    if (env->ExceptionCheck() || !method) {
        env->ExceptionClear();
        env->DeleteLocalRef(found);
        return false;
    }
    info.env = env;
    info.classID = found;
    info.methodID = method;
    return true;
}

// Goes through UTF-16 because JNI's NewStringUTF() expects modified UTF-8, which writes characters
// beyond 16 bits and the zero character differently.
jstring JniHelper::newStringUTF8(JNIEnv* env, std::string_view utf8) {
    std::u16string utf16 = utf8ToUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

std::string JniHelper::toUTF8(JNIEnv* env, jstring text) {
    if (!env || !text)
        return "";
    std::u16string utf16(static_cast<size_t>(env->GetStringLength(text)), u'\0');
    // Copies the units into our own buffer, so there is nothing to release afterwards.
    env->GetStringRegion(text, 0, static_cast<jsize>(utf16.size()), reinterpret_cast<jchar*>(utf16.data()));
    return utf16ToUtf8(utf16);
}
#endif

void JniHelper::setTraceHook(TraceHook hook) {
    gTraceHook = std::move(hook);
}

void JniHelper::setCallHook(CallHook hook) {
    gCallHook = std::move(hook);
}

// Needs a hook to be set, since calling an empty std::function throws; invoke() checks this first.
void JniHelper::trace(const char* methodName, const Argument* arguments, size_t count) {
    std::string line = "host: ";
    line += methodName;
    line += '(';
    for (size_t i = 0; i < count; ++i) {
        const Argument& argument = arguments[i];
        if (i > 0)
            line += ", ";
        switch (argument.type) {
            case 'Z':
                line += argument.value.z ? "true" : "false";
                break;
            case 'B':
                line += std::to_string(argument.value.b);
                break;
            case 'S':
                line += std::to_string(argument.value.s);
                break;
            case 'I':
                line += std::to_string(argument.value.i);
                break;
            case 'J':
                line += std::to_string(argument.value.j);
                break;
            case 'F':
                line += shortestText(argument.value.f);
                break;
            case 'D':
                line += shortestText(argument.value.d);
                break;
            // Text arguments; a null one is written without quotes, so it differs from the text
            // "null".
            default:
                line += argument.isNull ? "null" : quoted(argument.text);
                break;
        }
    }
    line += ')';
    gTraceHook(line);
}

#ifdef ENGINE_WITH_JNI
bool JniHelper::invoke(const char* className, const char* methodName, char returnType,
                       const Argument* arguments, size_t count, Result& result) {
    // Both hooks run before the environment is looked up, so they see calls that never reach Java
    // too.
    if (gTraceHook)
        trace(methodName, arguments, count);
    if (gCallHook)
        gCallHook(methodName, arguments, count);
    JNIEnv* env = getEnv();
    if (!env)
        return false;

    std::string signature = "(";
    for (size_t i = 0; i < count; ++i) {
        if (arguments[i].type == 's') {
            signature += "Ljava/lang/String;";
        } else {
            signature += arguments[i].type;
        }
    }
    signature += returnType == 's' ? ")Ljava/lang/String;" : std::string(")") + returnType;

    // Room for the class, its look-up, the text arguments and a text result.
    if (env->PushLocalFrame(static_cast<jint>(count + 4)) != 0) {
        env->ExceptionClear();
        return false;
    }
    bool called = false;
    jclass target = findClass(env, className);
    jmethodID method = target ? env->GetStaticMethodID(target, methodName, signature.c_str()) : nullptr;
    bool ready = method && !env->ExceptionCheck();
    // The array has a fixed size, so count must not exceed kMaxArguments.
    jvalue values[kMaxArguments + 1];
    for (size_t i = 0; ready && i < count; ++i) {
        const Primitive& value = arguments[i].value;
        switch (arguments[i].type) {
            case 'Z':
                values[i].z = value.z ? JNI_TRUE : JNI_FALSE;
                break;
            case 'B':
                values[i].b = value.b;
                break;
            case 'S':
                values[i].s = value.s;
                break;
            case 'I':
                values[i].i = value.i;
                break;
            case 'J':
                values[i].j = value.j;
                break;
            case 'F':
                values[i].f = value.f;
                break;
            case 'D':
                values[i].d = value.d;
                break;
            default:
                values[i].l = arguments[i].isNull ? nullptr : newStringUTF8(env, arguments[i].text);
                // A string that could not be made leaves an exception pending; clearing ready ends
                // the loop and skips the call.
                ready = !env->ExceptionCheck();
                break;
        }
    }
    if (ready) {
        jobject text = nullptr;
        switch (returnType) {
            case 'Z':
                result.value.z = env->CallStaticBooleanMethodA(target, method, values) == JNI_TRUE;
                break;
            case 'I':
                result.value.i = env->CallStaticIntMethodA(target, method, values);
                break;
            case 'J':
                result.value.j = env->CallStaticLongMethodA(target, method, values);
                break;
            case 'F':
                result.value.f = env->CallStaticFloatMethodA(target, method, values);
                break;
            case 'D':
                result.value.d = env->CallStaticDoubleMethodA(target, method, values);
                break;
            case 's':
                text = env->CallStaticObjectMethodA(target, method, values);
                break;
            default:
                env->CallStaticVoidMethodA(target, method, values);
                break;
        }
        // After a throw the returned value means nothing, so callers may read result only when
        // invoke() returns true.
        called = !env->ExceptionCheck();
        if (called) {
            // For other return types text is still null and toUTF8() gives an empty string. The
            // conversion has to happen before the frame is popped, which frees the Java string.
            result.text = toUTF8(env, static_cast<jstring>(text));
        } else {
            ENGINE_LOG_ERROR("jni: %s.%s%s threw %s", className, methodName, signature.c_str(),
                             describePendingException(env).c_str());
        }
    }
    // Also clears the NoSuchMethodError of a missing method.
    env->ExceptionClear();
    env->PopLocalFrame(nullptr);
    return called;
}
#else
// Without JNI there is never a VM to call.
bool JniHelper::invoke(const char*, const char* methodName, char, const Argument* arguments, size_t count,
                       Result&) {
    // The hooks work as in a build with JNI, so a host's calls can be followed without a VM.
    if (gTraceHook)
        trace(methodName, arguments, count);
    if (gCallHook)
        gCallHook(methodName, arguments, count);
    return false;
}
#endif

}  // namespace engine
