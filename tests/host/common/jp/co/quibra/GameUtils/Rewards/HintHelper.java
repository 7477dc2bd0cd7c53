package jp.co.quibra.GameUtils.Rewards;

/** The host's side of the hint reward: it tells the game whether the quota for a hint was met. */
public final class HintHelper {
    private HintHelper() {}

    public static native void hintNormCompleted(boolean achieved);
}
