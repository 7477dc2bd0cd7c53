package wexolo.test;

/** Static methods that the engine's JNI tests call; each call is written down for the test to read back. */
public final class JniProbe {
    private static String lastCall = "";
    private static int calls;

    private JniProbe() {}

    public static String lastCall() {
        return lastCall;
    }

    public static int calls() {
        return calls;
    }

    public static void reset() {
        lastCall = "";
        calls = 0;
    }

    private static void note(String call) {
        lastCall = call;
        ++calls;
    }

    public static void record(int i, long j, float f, double d, boolean z, String s) {
        note("record(" + i + ", " + j + ", " + f + ", " + d + ", " + z + ", " + s + ")");
    }

    public static void small(byte b, short s) {
        note("small(" + b + ", " + s + ")");
    }

    public static void tick() {
        note("tick()");
    }

    /** The text's UTF-16 length and its code points in hexadecimal. */
    public static void codePoints(String s) {
        StringBuilder out = new StringBuilder("codePoints(" + s.length() + ":");
        s.codePoints().forEach(c -> out.append(' ').append(Integer.toHexString(c)));
        note(out.append(")").toString());
    }

    public static boolean isConnected() {
        return true;
    }

    public static int twice(int v) {
        return 2 * v;
    }

    public static long negate(long v) {
        return -v;
    }

    public static float half(float v) {
        return v / 2;
    }

    public static double third(double v) {
        return v / 3;
    }

    public static String echo(String s) {
        return s;
    }

    public static String nothing() {
        return null;
    }

    public static void fail() {
        throw new IllegalStateException("the probe fails on purpose");
    }

    /** Java threads alive now; a native thread that stayed attached would be one of them. */
    public static int liveThreads() {
        return Thread.getAllStackTraces().size();
    }
}
