package jp.co.quibra.Wexolo;

/** A stand-in for the host's main class: each static method the game calls writes its call down. */
public final class Wexolo {
    private static final StringBuilder calls = new StringBuilder();

    private Wexolo() {}

    /** Every call since the last take, one "name(args)" per line. */
    public static String takeCalls() {
        String taken = calls.toString();
        calls.setLength(0);
        return taken;
    }

    private static void note(String call) {
        calls.append(call).append('\n');
    }

    public static void setWindowSize(float width, float height) {
        note("setWindowSize(" + width + ", " + height + ")");
    }

    public static void onSceneEnter(int code) {
        note("onSceneEnter(" + code + ")");
    }

    public static void rankingShowLeaderBoard(int leaderboard) {
        note("rankingShowLeaderBoard(" + leaderboard + ")");
    }

    public static void rankingReportScore(long score, int leaderboard) {
        note("rankingReportScore(" + score + ", " + leaderboard + ")");
    }

    public static void launchWebView(String key) {
        note("launchWebView(" + key + ")");
    }

    public static void addWebView(String key) {
        note("addWebView(" + key + ")");
    }

    public static void closeWebView() {
        note("closeWebView()");
    }

    public static void launchTwitter(int number, long longNumber, String text) {
        note("launchTwitter(" + number + ", " + longNumber + ", " + text + ")");
    }

    public static void launchTwitterWithMessage(String text) {
        note("launchTwitterWithMessage(" + text + ")");
    }

    public static void launchTwitterWithImage(String text, String path) {
        note("launchTwitterWithImage(" + text + ", " + path + ")");
    }

    public static void showReviewPopup() {
        note("showReviewPopup()");
    }

    public static void reportFlurryWithGameCount(int count) {
        note("reportFlurryWithGameCount(" + count + ")");
    }

    public static void reportFlurryWithEvent(String name) {
        note("reportFlurryWithEvent(" + name + ")");
    }

    public static void showWallAd() {
        note("showWallAd()");
    }

    public static void showOptionalAd(int count) {
        note("showOptionalAd(" + count + ")");
    }

    public static void showOptionalAdRank() {
        note("showOptionalAdRank()");
    }

    public static void showExitAd() {
        note("showExitAd()");
    }

    public static void showIndicator() {
        note("showIndicator()");
    }

    public static void hideIndicator() {
        note("hideIndicator()");
    }

    public static void showHintAlert(String text, int number) {
        note("showHintAlert(" + text + ", " + number + ")");
    }

    public static void showPopAdInterstitialWithTag(String tag) {
        note("showPopAdInterstitialWithTag(" + tag + ")");
    }

    /** True for the tag "yes" only, so that the answer is seen to come from here. */
    public static boolean showPopAdReviewRequestWithTag(String tag) {
        note("showPopAdReviewRequestWithTag(" + tag + ")");
        return tag.equals("yes");
    }

    public static void oauthLaunchTwitterWithMessage(String text) {
        note("oauthLaunchTwitterWithMessage(" + text + ")");
    }

    public static void oauthLaunchTwitterWithImage(String text, String path) {
        note("oauthLaunchTwitterWithImage(" + text + ", " + path + ")");
    }

    public static boolean getIsConnected() {
        note("getIsConnected()");
        return true;
    }
}
