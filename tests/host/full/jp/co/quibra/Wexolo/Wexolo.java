package jp.co.quibra.Wexolo;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The host's main class as the game sees it: every static method the game may call, each writing its
 * call down with the arguments exactly as Java received them, and the two natives the host may call.
 */
public final class Wexolo {
    /** One call the game made: the method and its arguments, boxed (Float, Integer, Long, String). */
    public static final class Call {
        public final String method;
        public final Object[] arguments;

        public Call(String method, Object... arguments) {
            this.method = method;
            this.arguments = arguments;
        }

        /** "name(a, b)", the arguments in Java's own text. */
        @Override
        public String toString() {
            StringBuilder text = new StringBuilder(method).append('(');
            for (int i = 0; i < arguments.length; ++i)
                text.append(i > 0 ? ", " : "").append(arguments[i]);
            return text.append(')').toString();
        }

        public boolean is(String method, Object... arguments) {
            return this.method.equals(method) && Arrays.equals(this.arguments, arguments);
        }
    }

    /** Told of each call as it arrives, inside the game's frame. */
    public interface CallObserver {
        void onCall(Call call);
    }

    private static final List<Call> calls = new ArrayList<>();
    private static CallObserver observer;

    private Wexolo() {}

    /** Returns the window width in design units. */
    public static native float windowSizeX();

    /** Returns the window height in design units. */
    public static native float windowSizeY();

    /** Every call since the last take, in order. */
    public static List<Call> takeCallList() {
        List<Call> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    /** Every call since the last take, one "name(args)" per line. */
    public static String takeCalls() {
        StringBuilder text = new StringBuilder();
        for (Call call : takeCallList())
            text.append(call).append('\n');
        return text.toString();
    }

    public static void setObserver(CallObserver newObserver) {
        observer = newObserver;
    }

    private static void note(String method, Object... arguments) {
        Call call = new Call(method, arguments);
        calls.add(call);
        if (observer != null)
            observer.onCall(call);
    }

    public static void setWindowSize(float width, float height) {
        note("setWindowSize", width, height);
    }

    public static void onSceneEnter(int code) {
        note("onSceneEnter", code);
    }

    public static void rankingShowLeaderBoard(int leaderboard) {
        note("rankingShowLeaderBoard", leaderboard);
    }

    public static void rankingReportScore(long score, int leaderboard) {
        note("rankingReportScore", score, leaderboard);
    }

    public static void launchWebView(String key) {
        note("launchWebView", key);
    }

    public static void addWebView(String key) {
        note("addWebView", key);
    }

    public static void closeWebView() {
        note("closeWebView");
    }

    public static void launchTwitter(int number, long longNumber, String text) {
        note("launchTwitter", number, longNumber, text);
    }

    public static void launchTwitterWithMessage(String text) {
        note("launchTwitterWithMessage", text);
    }

    public static void launchTwitterWithImage(String text, String path) {
        note("launchTwitterWithImage", text, path);
    }

    public static void showReviewPopup() {
        note("showReviewPopup");
    }

    public static void reportFlurryWithGameCount(int count) {
        note("reportFlurryWithGameCount", count);
    }

    public static void reportFlurryWithEvent(String name) {
        note("reportFlurryWithEvent", name);
    }

    public static void showWallAd() {
        note("showWallAd");
    }

    public static void showOptionalAd(int count) {
        note("showOptionalAd", count);
    }

    public static void showOptionalAdRank() {
        note("showOptionalAdRank");
    }

    public static void showExitAd() {
        note("showExitAd");
    }

    public static void showIndicator() {
        note("showIndicator");
    }

    public static void hideIndicator() {
        note("hideIndicator");
    }

    public static void showHintAlert(String text, int number) {
        note("showHintAlert", text, number);
    }

    public static void showPopAdInterstitialWithTag(String tag) {
        note("showPopAdInterstitialWithTag", tag);
    }

    /** True for the tag "yes" only, so that the answer is seen to come from here. */
    public static boolean showPopAdReviewRequestWithTag(String tag) {
        note("showPopAdReviewRequestWithTag", tag);
        return tag.equals("yes");
    }

    public static void oauthLaunchTwitterWithMessage(String text) {
        note("oauthLaunchTwitterWithMessage", text);
    }

    public static void oauthLaunchTwitterWithImage(String text, String path) {
        note("oauthLaunchTwitterWithImage", text, path);
    }

    public static boolean getIsConnected() {
        note("getIsConnected");
        return true;
    }
}
