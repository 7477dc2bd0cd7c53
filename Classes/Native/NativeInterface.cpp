/*
 * Carries calls both ways between the game and its Java host. Outgoing functions have C linkage
 * and forward their arguments to a static method of the host class, found by name; most return
 * nothing, a few return the host's yes or no. Incoming calls exist only in builds with
 * ENGINE_WITH_JNI: each passes the engine thread check first, then returns a window dimension or
 * raises a custom event that game code can listen for. The file keeps no state between calls.
 */
#include "Native/NativeInterface.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/app/EngineThread.h"
#include "engine/platform/AndroidLog.h"
#include "engine/platform/JniHelper.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"

using engine::JniHelper;

namespace {

// The JNI signature of each call follows from the C++ types of its arguments, so every argument
// below is passed with exactly the type of the host method's parameter.
template <typename... Args>
void callHost(const char* method, const Args&... args) {
    JniHelper::callStaticVoidMethod(kHostClassName, method, args...);
}

template <typename... Args>
bool askHost(const char* method, const Args&... args) {
    return JniHelper::callStaticBooleanMethod(kHostClassName, method, args...);
}

#ifdef ENGINE_WITH_JNI
constexpr const char* kLogTag = "NativeInterface";
constexpr float kTweetEventDelay = 0.1f;

// Both incoming completion calls end here, the hint's at once and the tweet's after a delay.
void dispatchCustomEvent(const char* name) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
}
#endif

}  // namespace

extern "C" {

void setWindowSize(float width, float height) {
    callHost("setWindowSize", width, height);  // (FF)V
}

void onSceneEnter(int sceneCode) {
    callHost("onSceneEnter", sceneCode);  // (I)V
}

void rankingShowLeaderBoard(int leaderboard) {
    callHost("rankingShowLeaderBoard", leaderboard);  // (I)V
}

// The score goes as a 64-bit long and comes before the board number; swapping the two would turn
// the signature from (JI)V into (IJ)V.
void rankingReportScore(int64_t score, int leaderboard) {
    callHost("rankingReportScore", score, leaderboard);  // (JI)V
}

void launchWebView(const char* pageKey) {
    callHost("launchWebView", pageKey);  // (Ljava/lang/String;)V
}

// The host method has no JNI suffix; only the C++ name carries it, here and in closeWebViewJNI.
void addWebViewJNI(const char* pageKey) {
    callHost("addWebView", pageKey);  // (Ljava/lang/String;)V
}

void closeWebViewJNI() {
    callHost("closeWebView");  // ()V
}

void launchTwitter(int number, int64_t longNumber, const char* text) {
    callHost("launchTwitter", number, longNumber, text);  // (IJLjava/lang/String;)V
}

void launchTwitterWithMessage(const char* text) {
    callHost("launchTwitterWithMessage", text);  // (Ljava/lang/String;)V
}

void launchTwitterWithImage(const char* text, const char* path) {
    callHost("launchTwitterWithImage", text, path);  // (Ljava/lang/String;Ljava/lang/String;)V
}

void showReviewPopup() {
    callHost("showReviewPopup");  // ()V
}

void reportFlurryWithGameCount(int playCount) {
    callHost("reportFlurryWithGameCount", playCount);  // (I)V
}

void reportFlurryWithEvent(const char* eventName) {
    callHost("reportFlurryWithEvent", eventName);  // (Ljava/lang/String;)V
}

void showWallAd() {
    callHost("showWallAd");  // ()V
}

// The host knows this as showOptionalAd, so a search for the C++ name finds nothing on the Java
// side. The play count is passed on as it is; no decision on it is made here.
void showInterstitialAdWithCount(int playCount) {
    callHost("showOptionalAd", playCount);  // (I)V
}

// Also named differently on the host, and sent without a count.
void showInterstitialAdEveryTime() {
    callHost("showOptionalAdRank");  // ()V
}

void showExitAd() {
    callHost("showExitAd");  // ()V
}

// Answered here without asking the host, so the result is the same on every call.
bool getIsNeedToDisplay() {
    return true;
}

void showIndicator() {
    callHost("showIndicator");  // ()V
}

void hideIndicator() {
    callHost("hideIndicator");  // ()V
}

void showHintAlert(const char* text, int number) {
    callHost("showHintAlert", text, number);  // (Ljava/lang/String;I)V
}

void showPopAdInterstitialWithTag(const char* tag) {
    callHost("showPopAdInterstitialWithTag", tag);  // (Ljava/lang/String;)V
}

// Unlike the interstitial call above, this one hands the host's boolean back to the caller.
bool showPopAdReviewRequestWithTag(const char* tag) {
    return askHost("showPopAdReviewRequestWithTag", tag);  // (Ljava/lang/String;)Z
}

// Takes the same text as launchTwitterWithMessage but reaches a separate host method; the image
// variant below mirrors its counterpart in the same way.
void oauthLaunchTwitterWithMessage(const char* text) {
    callHost("oauthLaunchTwitterWithMessage", text);  // (Ljava/lang/String;)V
}

void oauthLaunchTwitterWithImage(const char* text, const char* path) {
    callHost("oauthLaunchTwitterWithImage", text, path);  // (Ljava/lang/String;Ljava/lang/String;)V
}

// Asked anew on each call, as nothing is cached here; each use costs a trip through JNI.
bool getIsConnected() {
    return askHost("getIsConnected");  // ()Z
}

#ifdef ENGINE_WITH_JNI
// The exported name spells out the Java package, class and method, so renaming either side alone
// breaks the link. When the thread check fails, the director is not touched and the host gets 0,
// which it must not take for a real width.
JNIEXPORT jfloat JNICALL Java_jp_co_quibra_Wexolo_Wexolo_windowSizeX(JNIEnv*, jobject) {
    if (!engine::EngineThread::check("windowSizeX"))
        return 0.0f;
    float width = engine::Director::getInstance()->getWinSize().width;
    engine::androidLogPrint(engine::ANDROID_LOG_DEBUG, kLogTag, "windowSizeX");
    engine::androidLogPrint(engine::ANDROID_LOG_DEBUG, kLogTag, "windowSizeX %f", width);
    return width;
}

JNIEXPORT jfloat JNICALL Java_jp_co_quibra_Wexolo_Wexolo_windowSizeY(JNIEnv*, jobject) {
    if (!engine::EngineThread::check("windowSizeY"))
        return 0.0f;
    float height = engine::Director::getInstance()->getWinSize().height;
    engine::androidLogPrint(engine::ANDROID_LOG_DEBUG, kLogTag, "windowSizeY");
    engine::androidLogPrint(engine::ANDROID_LOG_DEBUG, kLogTag, "windowSizeY %f", height);
    return height;
}

// The event goes out only when achieved is true; otherwise the call leaves just a log line, and
// listeners hear nothing of the failure.
JNIEXPORT void JNICALL Java_jp_co_quibra_GameUtils_Rewards_HintHelper_hintNormCompleted(JNIEnv*, jobject,
                                                                                        jboolean achieved) {
    if (!engine::EngineThread::check("hintNormCompleted"))
        return;
    if (!achieved) {
        engine::androidLogPrint(engine::ANDROID_LOG_DEBUG, kLogTag,
                                "ヒントを得るためのノルマをこなしていない");
        return;
    }
    engine::androidLogPrint(engine::ANDROID_LOG_DEBUG, kLogTag, "ヒントを得るためのノルマ達成");
    dispatchCustomEvent(kHintQuotaMetEvent);
}

JNIEXPORT void JNICALL
Java_jp_co_quibra_GameUtils_Rewards_TwitterRewardHelper_tweetCompleted(JNIEnv*, jobject, jboolean completed) {
    if (!engine::EngineThread::check("tweetCompleted"))
        return;
    if (!completed) {
        engine::androidLogPrint(engine::ANDROID_LOG_DEBUG, kLogTag, "ツイートのノルマをこなしていない");
        return;
    }
    engine::androidLogPrint(engine::ANDROID_LOG_DEBUG, kLogTag, "ツイート完了");
    // Dispatched from a later frame of this scene, so it dies with the scene.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Without a running scene there is nothing to carry the delayed action, so the completion is
    // dropped and no event follows.
    if (!scene)
        return;
    // The sequence waits 0.1 s and then runs the callback. The lambda captures nothing, so it
    // depends on no object that could be gone by then.
    scene->runAction(engine::Sequence::create(
        engine::DelayTime::create(kTweetEventDelay),
        engine::CallFunc::create([] { dispatchCustomEvent(kTweetCompletedEvent); })));
}
#endif

}  // extern "C"
