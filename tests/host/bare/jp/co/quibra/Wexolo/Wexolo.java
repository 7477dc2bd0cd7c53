package jp.co.quibra.Wexolo;

import java.util.ArrayList;
import java.util.List;

/**
 * An older host's main class: none of the static methods the game calls. Each name is here once more
 * with another signature, and writes its call down, so that a call that reached it by name alone is
 * seen; a correct bridge finds nothing to call.
 */
public final class Wexolo {
    private static final List<String> calls = new ArrayList<>();

    private Wexolo() {}

    public static native float windowSizeX();

    public static native float windowSizeY();

    /** Every call since the last take, one name per line. */
    public static String takeCalls() {
        StringBuilder text = new StringBuilder();
        for (String call : calls)
            text.append(call).append('\n');
        calls.clear();
        return text.toString();
    }

    private static void note(String method) {
        calls.add(method);
    }

    public static void setWindowSize(double width, double height) { note("setWindowSize"); }
    public static void onSceneEnter(long code) { note("onSceneEnter"); }
    public static void rankingShowLeaderBoard(long leaderboard) { note("rankingShowLeaderBoard"); }
    public static void rankingReportScore(int score, int leaderboard) { note("rankingReportScore"); }
    public static void launchWebView(Object key) { note("launchWebView"); }
    public static void addWebView(Object key) { note("addWebView"); }
    public static void closeWebView(int unused) { note("closeWebView"); }
    public static void launchTwitter(int number, int notLong, String text) { note("launchTwitter"); }
    public static void launchTwitterWithMessage(Object text) { note("launchTwitterWithMessage"); }
    public static void launchTwitterWithImage(String text) { note("launchTwitterWithImage"); }
    public static int showReviewPopup() { note("showReviewPopup"); return 0; }
    public static void reportFlurryWithGameCount(long count) { note("reportFlurryWithGameCount"); }
    public static void reportFlurryWithEvent(Object name) { note("reportFlurryWithEvent"); }
    public static int showWallAd() { note("showWallAd"); return 0; }
    public static void showOptionalAd(long count) { note("showOptionalAd"); }
    public static int showOptionalAdRank() { note("showOptionalAdRank"); return 0; }
    public static int showExitAd() { note("showExitAd"); return 0; }
    public static int showIndicator() { note("showIndicator"); return 0; }
    public static int hideIndicator() { note("hideIndicator"); return 0; }
    public static void showHintAlert(String text, long number) { note("showHintAlert"); }
    public static void showPopAdInterstitialWithTag(Object tag) { note("showPopAdInterstitialWithTag"); }
    public static void showPopAdReviewRequestWithTag(String tag) { note("showPopAdReviewRequestWithTag"); }
    public static void oauthLaunchTwitterWithMessage(Object text) { note("oauthLaunchTwitterWithMessage"); }
    public static void oauthLaunchTwitterWithImage(String text) { note("oauthLaunchTwitterWithImage"); }
    public static void getIsConnected() { note("getIsConnected"); }
}
