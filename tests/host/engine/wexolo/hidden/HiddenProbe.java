package wexolo.hidden;

/** Kept off the VM's class path: only a class loader that was handed over can find it. */
public final class HiddenProbe {
    private HiddenProbe() {}

    public static int answer() {
        return 42;
    }
}
