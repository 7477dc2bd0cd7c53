// The engine's natives, by which a Java host drives the game: the Java class wexolo.engine.Engine
// (jni/java). Every call belongs to one thread, the one that made the view; docs/host.md gives the
// order a host keeps.

#include <jni.h>

#include <string>

#include "Door/GameDoor.h"
#include "HostPlatform.h"
#include "Native/NativeMain.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/EngineThread.h"
#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/GLView.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/EventDispatcher.h"

namespace {

using engine::GLView;

// Written with slashes, the form in which JNI looks classes up.
constexpr const char* kEngineClassName = "wexolo/engine/Engine";

// True when the view exists and this is its thread; otherwise one error line, and the call is ignored.
bool engineReady(const char* call) {
    return engine::EngineThread::check(call);
}

// Null both when the call is refused and when the director has no view, so callers need just one
// test.
GLView* viewFor(const char* call) {
    return engineReady(call) ? engine::Director::getInstance()->getOpenGLView() : nullptr;
}

// Hands the touch to the view's queue instead of dispatching it here; `call` serves only to name
// the native in an error line.
void queueTouch(const char* call, GLView::TouchPhase phase, jint id, jfloat x, jfloat y) {
    if (GLView* view = viewFor(call))
        view->queueTouch(phase, id, x, y);
}

// A phone's GL view stops calling frames while the activity is paused, so the change cannot wait for
// the next one: the music would play on in the background.
void deliverLifecycle(const char* call, GLView::Lifecycle change) {
    if (!engineReady(call))
        return;
    engine::Application* application = engine::Application::getInstance();
    if (change == GLView::Lifecycle::EnterBackground) {
        application->deliverEnterBackground();
    } else {
        application->deliverEnterForeground();
    }
}

}  // namespace

extern "C" {

// Must run before createView(), which refuses to go on while there is no Application instance.
JNIEXPORT void JNICALL Java_wexolo_engine_Engine_nativeEntry(JNIEnv*, jclass) {
    wexolo_main();
}

JNIEXPORT void JNICALL Java_wexolo_engine_Engine_setPaths(JNIEnv* env, jclass, jstring resources,
                                                          jstring writable) {
    if (engine::EngineThread::isBound()) {
        ENGINE_LOG_ERROR("engine: setPaths after createView; ignored");
        return;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(engine::JniHelper::toUTF8(env, resources));
    files->setWritablePath(engine::JniHelper::toUTF8(env, writable));
}

JNIEXPORT jboolean JNICALL Java_wexolo_engine_Engine_createView(JNIEnv*, jclass, jint frameWidth,
                                                                jint frameHeight) {
    engine::Application* application = engine::Application::getInstance();
    if (!application) {
        ENGINE_LOG_ERROR("engine: createView before the native entry made the application");
        return JNI_FALSE;
    }
    if (engine::EngineThread::isBound()) {
        ENGINE_LOG_ERROR("engine: createView called twice; the first view stays");
        return JNI_FALSE;
    }
    if (frameWidth <= 0 || frameHeight <= 0) {
        ENGINE_LOG_ERROR("engine: createView with a frame of %d x %d pixels", frameWidth, frameHeight);
        return JNI_FALSE;
    }
    GLView* view = wexolo_jni::openHostView(frameWidth, frameHeight);
    if (!view)
        return JNI_FALSE;
    engine::EngineThread::bind();
    engine::Director::getInstance()->setOpenGLView(view);
    wexolo_jni::openHostAudio();
    return application->deliverLaunch() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_wexolo_engine_Engine_runFrame(JNIEnv*, jclass) {
    if (engineReady("runFrame"))
        engine::Director::getInstance()->mainLoop();
}

JNIEXPORT void JNICALL Java_wexolo_engine_Engine_touchBegan(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    queueTouch("touchBegan", GLView::TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_wexolo_engine_Engine_touchMoved(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    queueTouch("touchMoved", GLView::TouchPhase::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_wexolo_engine_Engine_touchEnded(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    queueTouch("touchEnded", GLView::TouchPhase::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_wexolo_engine_Engine_touchCancelled(JNIEnv*, jclass, jint id, jfloat x,
                                                                jfloat y) {
    queueTouch("touchCancelled", GLView::TouchPhase::Cancelled, id, x, y);
}

JNIEXPORT void JNICALL Java_wexolo_engine_Engine_enteredBackground(JNIEnv*, jclass) {
    deliverLifecycle("enteredBackground", GLView::Lifecycle::EnterBackground);
}

JNIEXPORT void JNICALL Java_wexolo_engine_Engine_willEnterForeground(JNIEnv*, jclass) {
    deliverLifecycle("willEnterForeground", GLView::Lifecycle::EnterForeground);
}

// The screen's own back button answers at once; false leaves the key to the host (to the home screen).
JNIEXPORT jboolean JNICALL Java_wexolo_engine_Engine_backPressed(JNIEnv*, jclass) {
    if (!engineReady("backPressed"))
        return JNI_FALSE;
    return GameDoor::back() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_wexolo_engine_Engine_restoreContext(JNIEnv*, jclass) {
    if (!engineReady("restoreContext"))
        return JNI_FALSE;
    return engine::Director::getInstance()->restoreGLContext() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_wexolo_engine_Engine_endEngine(JNIEnv*, jclass) {
    if (!engineReady("end"))
        return JNI_FALSE;
    engine::Director::getInstance()->end();
    engine::UserDefault::destroyInstance();
    wexolo_jni::closeHostPlatform();
    // A phone re-creates its activity (rotation, theme, locale) in the same process: the next
    // createView launches the game again from its title.
    engine::Application::getInstance()->forgetLaunch();
    engine::EngineThread::unbind();
    return JNI_TRUE;
}

JNIEXPORT jboolean JNICALL Java_wexolo_engine_Engine_listenToCustomEvent(JNIEnv* env, jclass, jstring name) {
    if (!engineReady("addCustomEventListener"))
        return JNI_FALSE;
    std::string event = engine::JniHelper::toUTF8(env, name);
    auto* listener = engine::EventListenerCustom::create(event, [event](engine::EventCustom*) {
        engine::JniHelper::callStaticVoidMethod(kEngineClassName, "customEventDispatched", event);
    });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    return JNI_TRUE;
}

}  // extern "C"
