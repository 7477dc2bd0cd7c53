// A test library beside libwexolo: it runs many of the library's frames inside one native call, as a
// host whose frame loop is native would, and counts the VM's JNI references with JVMTI, so that a
// reference left behind by a host call shows as growth. Loaded by wexolo.host.JniReferences.

#include <dlfcn.h>
#include <jni.h>
#include <jvmti.h>

namespace {

jvmtiEnv* gJvmti = nullptr;

struct ReferenceCounts {
    long local = 0;
    long global = 0;
};

jint JNICALL countJniRoot(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo*, jlong, jlong, jlong,
                          jlong*, jlong*, jint, void* data) {
    auto* counts = static_cast<ReferenceCounts*>(data);
    if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL)
        ++counts->local;
    if (kind == JVMTI_HEAP_REFERENCE_JNI_GLOBAL)
        ++counts->global;
    return 0;  // roots only
}

// False when JVMTI cannot count.
bool countReferences(ReferenceCounts& counts) {
    if (!gJvmti)
        return false;
    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = countJniRoot;
    counts = ReferenceCounts{};
    return gJvmti->FollowReferences(0, nullptr, nullptr, &callbacks, &counts) == JVMTI_ERROR_NONE;
}

using FrameNative = void (*)(JNIEnv*, jclass);
using TouchNative = void (*)(JNIEnv*, jclass, jint, jfloat, jfloat);

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    if (vm->GetEnv(reinterpret_cast<void**>(&gJvmti), JVMTI_VERSION_1_2) == JNI_OK) {
        jvmtiCapabilities capabilities{};
        capabilities.can_tag_objects = 1;
        if (gJvmti->AddCapabilities(&capabilities) != JVMTI_ERROR_NONE)
            gJvmti = nullptr;
    }
    return JNI_VERSION_1_6;
}

// Runs `frames` frames of the library at `library` in this one native call, with a touch at (x, y)
// frame pixels beginning on every even frame and ending on every odd one. Gives {local and global
// references before, the same after, frames that left an exception pending}, or null when the library
// or JVMTI is missing.
JNIEXPORT jlongArray JNICALL Java_wexolo_host_JniReferences_runFramesInOneNativeCall(
    JNIEnv* env, jclass engineClass, jstring library, jint frames, jfloat x, jfloat y) {
    const char* path = env->GetStringUTFChars(library, nullptr);
    void* handle = path ? dlopen(path, RTLD_NOW | RTLD_NOLOAD) : nullptr;
    env->ReleaseStringUTFChars(library, path);
    if (!handle)
        return nullptr;
    auto runFrame = reinterpret_cast<FrameNative>(dlsym(handle, "Java_wexolo_engine_Engine_runFrame"));
    auto began = reinterpret_cast<TouchNative>(dlsym(handle, "Java_wexolo_engine_Engine_touchBegan"));
    auto ended = reinterpret_cast<TouchNative>(dlsym(handle, "Java_wexolo_engine_Engine_touchEnded"));
    ReferenceCounts before, after;
    jlong pending = 0;
    if (runFrame && began && ended && countReferences(before)) {
        for (jint frame = 0; frame < frames; ++frame) {
            (frame % 2 == 0 ? began : ended)(env, engineClass, 0, x, y);
            runFrame(env, engineClass);
            if (env->ExceptionCheck()) {
                ++pending;
                env->ExceptionClear();
            }
        }
    }
    dlclose(handle);
    if (!runFrame || !began || !ended || !countReferences(after))
        return nullptr;
    const jlong values[5] = {before.local, before.global, after.local, after.global, pending};
    jlongArray result = env->NewLongArray(5);
    if (result)
        env->SetLongArrayRegion(result, 0, 5, values);
    return result;
}

}  // extern "C"
