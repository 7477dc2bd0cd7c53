#pragma once
// The bridge to the host application: static methods of the host's main class called through the
// engine's JNI utility, the screen codes reported to it, the analytics event names, and the native
// functions the host calls back. A method the host lacks (or no Java VM at all) makes its call a
// silent no-op; boolean calls then give false. Main thread only; the bridge keeps no state. The
// natives the host calls exist only where the engine is built with JNI.

#include <cstdint>

#ifdef ENGINE_WITH_JNI
#include <jni.h>
#endif

// The screen now shown, reported with onSceneEnter.
enum class GameSceneCode : int {
    Game = 0,
    Title = 1,
    Clear = 2,
    Help = 3,
    Pause = 4,  // the pause panel and the loading screen
    StageSelect = 5,
};

// Names passed to reportFlurryWithEvent when the screens' buttons are pressed.
namespace AnalyticsEvent {
constexpr char T_GAME_START[] = "T_GAME_START";
constexpr char T_HELP[] = "T_HELP";
constexpr char T_WORLD_RANKING[] = "T_WORLD_RANKING";
constexpr char T_QUIBRA_APPS[] = "T_QUIBRA_APPS";
constexpr char T_RECOMMEND_BUTTON[] = "T_RECOMMEND_BUTTON";
constexpr char T_SOUND_ON[] = "T_SOUND_ON";
constexpr char T_SOUND_OFF[] = "T_SOUND_OFF";
constexpr char T_TWITTER[] = "T_TWITTER";
constexpr char P_QUIBRA_APPS[] = "P_QUIBRA_APPS";
constexpr char E_TITLE_BUTTON[] = "E_TITLE_BUTTON";
constexpr char E_RETRY_BUTTON[] = "E_RETRY_BUTTON";
constexpr char E_OTHER_BUTTON[] = "E_OTHER_BUTTON";
constexpr char E_TWITTER[] = "E_TWITTER";
}  // namespace AnalyticsEvent

// Custom events dispatched for the host's rewarded actions.
inline constexpr const char* kHintQuotaMetEvent = "ShareDeHint";
inline constexpr const char* kTweetCompletedEvent = "XXXXX";

// The host's main class, the owner of every outgoing method.
inline constexpr const char* kHostClassName = "jp/co/quibra/Wexolo/Wexolo";

extern "C" {

// Outgoing calls; texts are UTF-8.
void setWindowSize(float width, float height);
void onSceneEnter(int sceneCode);
void rankingShowLeaderBoard(int leaderboard);
void rankingReportScore(int64_t score, int leaderboard);
void launchWebView(const char* pageKey);
void addWebViewJNI(const char* pageKey);
void closeWebViewJNI();
void launchTwitter(int number, int64_t longNumber, const char* text);
void launchTwitterWithMessage(const char* text);
void launchTwitterWithImage(const char* text, const char* path);
void showReviewPopup();
void reportFlurryWithGameCount(int playCount);
void reportFlurryWithEvent(const char* eventName);
void showWallAd();
void showInterstitialAdWithCount(int playCount);
void showInterstitialAdEveryTime();
void showExitAd();
// Always true; the host is not asked.
bool getIsNeedToDisplay();
void showIndicator();
void hideIndicator();
void showHintAlert(const char* text, int number);
void showPopAdInterstitialWithTag(const char* tag);
bool showPopAdReviewRequestWithTag(const char* tag);
void oauthLaunchTwitterWithMessage(const char* text);
void oauthLaunchTwitterWithImage(const char* text, const char* path);
bool getIsConnected();

#ifdef ENGINE_WITH_JNI
// Called by the host, on the engine's thread.
JNIEXPORT jfloat JNICALL Java_jp_co_quibra_Wexolo_Wexolo_windowSizeX(JNIEnv* env, jobject thiz);
JNIEXPORT jfloat JNICALL Java_jp_co_quibra_Wexolo_Wexolo_windowSizeY(JNIEnv* env, jobject thiz);
// Dispatches "ShareDeHint" before returning when the quota is met.
JNIEXPORT void JNICALL Java_jp_co_quibra_GameUtils_Rewards_HintHelper_hintNormCompleted(JNIEnv* env,
                                                                                        jobject thiz,
                                                                                        jboolean achieved);
// Dispatches "XXXXX" 0.1 s later from the scene running now; nothing if that scene goes first.
JNIEXPORT void JNICALL Java_jp_co_quibra_GameUtils_Rewards_TwitterRewardHelper_tweetCompleted(
    JNIEnv* env, jobject thiz, jboolean completed);
#endif

}  // extern "C"

inline void onSceneEnter(GameSceneCode code) {
    onSceneEnter(static_cast<int>(code));
}
