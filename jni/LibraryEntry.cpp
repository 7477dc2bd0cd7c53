// Where the Java VM enters the library: it keeps the VM and the host's class loader, so that the
// bridge's calls find the host's main class from the engine's thread.

#include <jni.h>

#include "Native/NativeInterface.h"
#include "engine/platform/JniHelper.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return engine::JniHelper::onLoad(vm, kHostClassName);
}
