package jp.co.quibra.GameUtils.Rewards;

/** The host's side of the tweet reward: it tells the game whether the tweet was sent. */
public final class TwitterRewardHelper {
    private TwitterRewardHelper() {}

    public static native void tweetCompleted(boolean completed);
}
