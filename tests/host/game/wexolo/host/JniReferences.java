package wexolo.host;

/** The test probe library's natives (tests/host/probe), loaded from the path in -Dwexolo.probe. */
final class JniReferences {
    static {
        System.load(System.getProperty("wexolo.probe"));
    }

    private JniReferences() {}

    /**
     * Runs libwexolo's frames inside one native call, a touch at (x, y) frame pixels beginning on even
     * frames and ending on odd ones: {locals before, globals before, locals after, globals after, frames
     * that left an exception pending}, or null when it cannot.
     */
    static native long[] runFramesInOneNativeCall(String library, int frames, float x, float y);
}
