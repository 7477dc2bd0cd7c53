#pragma once
// Every outgoing bridge call with the host method it reaches and its arguments, as the engine's trace
// hook sees the call and as a host that has the method receives it.

#include <functional>

#include "Native/NativeInterface.h"

namespace wexolo_test {

struct HostCallCase {
    const char* label;
    std::function<void()> call;
    const char* traced;    // what the trace hook sees: the host method, the arguments as passed
    const char* received;  // what the host method writes down: found by its name and JNI signature
};

// Each C function reaches its own host method with every argument, in order and with its type
// (integers whole, 64-bit values beyond 32 bits intact, floats with their fraction, texts quoted).
inline const HostCallCase kHostCalls[] = {
    {"setWindowSize", [] { setWindowSize(320.0f, 568.5f); }, "host: setWindowSize(320, 568.5)",
     "setWindowSize(320.0, 568.5)"},
    {"onSceneEnter", [] { onSceneEnter(5); }, "host: onSceneEnter(5)", "onSceneEnter(5)"},
    {"onSceneEnter by code", [] { onSceneEnter(GameSceneCode::Pause); }, "host: onSceneEnter(4)",
     "onSceneEnter(4)"},
    {"rankingShowLeaderBoard", [] { rankingShowLeaderBoard(1); }, "host: rankingShowLeaderBoard(1)",
     "rankingShowLeaderBoard(1)"},
    {"rankingReportScore", [] { rankingReportScore(5000000000LL, 1); },
     "host: rankingReportScore(5000000000, 1)", "rankingReportScore(5000000000, 1)"},
    {"launchWebView", [] { launchWebView("quibra_appinfo"); }, "host: launchWebView(\"quibra_appinfo\")",
     "launchWebView(quibra_appinfo)"},
    {"addWebViewJNI", [] { addWebViewJNI("page"); }, "host: addWebView(\"page\")", "addWebView(page)"},
    {"closeWebViewJNI", [] { closeWebViewJNI(); }, "host: closeWebView()", "closeWebView()"},
    {"launchTwitter", [] { launchTwitter(7, -5000000000LL, "t"); },
     "host: launchTwitter(7, -5000000000, \"t\")", "launchTwitter(7, -5000000000, t)"},
    {"launchTwitterWithMessage", [] { launchTwitterWithMessage("クリア"); },
     "host: launchTwitterWithMessage(\"クリア\")", "launchTwitterWithMessage(クリア)"},
    {"launchTwitterWithImage", [] { launchTwitterWithImage("text", "/w/result.png"); },
     "host: launchTwitterWithImage(\"text\", \"/w/result.png\")",
     "launchTwitterWithImage(text, /w/result.png)"},
    {"showReviewPopup", [] { showReviewPopup(); }, "host: showReviewPopup()", "showReviewPopup()"},
    {"reportFlurryWithGameCount", [] { reportFlurryWithGameCount(12); },
     "host: reportFlurryWithGameCount(12)", "reportFlurryWithGameCount(12)"},
    {"reportFlurryWithEvent", [] { reportFlurryWithEvent(AnalyticsEvent::E_TWITTER); },
     "host: reportFlurryWithEvent(\"E_TWITTER\")", "reportFlurryWithEvent(E_TWITTER)"},
    {"showWallAd", [] { showWallAd(); }, "host: showWallAd()", "showWallAd()"},
    {"showInterstitialAdWithCount", [] { showInterstitialAdWithCount(3); }, "host: showOptionalAd(3)",
     "showOptionalAd(3)"},
    {"showInterstitialAdEveryTime", [] { showInterstitialAdEveryTime(); }, "host: showOptionalAdRank()",
     "showOptionalAdRank()"},
    {"showExitAd", [] { showExitAd(); }, "host: showExitAd()", "showExitAd()"},
    {"showIndicator", [] { showIndicator(); }, "host: showIndicator()", "showIndicator()"},
    {"hideIndicator", [] { hideIndicator(); }, "host: hideIndicator()", "hideIndicator()"},
    {"showHintAlert", [] { showHintAlert("hint", -2); }, "host: showHintAlert(\"hint\", -2)",
     "showHintAlert(hint, -2)"},
    {"showPopAdInterstitialWithTag", [] { showPopAdInterstitialWithTag("tag"); },
     "host: showPopAdInterstitialWithTag(\"tag\")", "showPopAdInterstitialWithTag(tag)"},
    {"showPopAdReviewRequestWithTag", [] { showPopAdReviewRequestWithTag("review"); },
     "host: showPopAdReviewRequestWithTag(\"review\")", "showPopAdReviewRequestWithTag(review)"},
    {"oauthLaunchTwitterWithMessage", [] { oauthLaunchTwitterWithMessage("m"); },
     "host: oauthLaunchTwitterWithMessage(\"m\")", "oauthLaunchTwitterWithMessage(m)"},
    {"oauthLaunchTwitterWithImage", [] { oauthLaunchTwitterWithImage("m", "/p.png"); },
     "host: oauthLaunchTwitterWithImage(\"m\", \"/p.png\")", "oauthLaunchTwitterWithImage(m, /p.png)"},
    {"getIsConnected", [] { getIsConnected(); }, "host: getIsConnected()", "getIsConnected()"},
};

}  // namespace wexolo_test
