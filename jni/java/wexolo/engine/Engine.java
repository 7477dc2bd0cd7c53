package wexolo.engine;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The engine's natives in libwexolo: how a Java host makes the view and drives the game, one frame at a
 * time. Every method is called on one thread, the one that calls {@link #createView}; docs/host.md
 * gives the order. The host loads the library itself (System.loadLibrary("wexolo") or System.load).
 */
public final class Engine {
    private Engine() {}

    /** The game's native entry: makes the application object. Once, before {@link #createView}. */
    public static native void nativeEntry();

    /** Where the resources are read from and where the settings are written. Before {@link #createView}. */
    public static native void setPaths(String resourcesDir, String writableDir);

    /**
     * Makes the view over the host's GL context with a frame of the given size in pixels and launches
     * the game (its first frame runs at the next {@link #runFrame}). False when no view could be made.
     */
    public static native boolean createView(int frameWidthPixels, int frameHeightPixels);

    /** Runs one logic frame of 1/60 s: the input queued since the last one, the scene's update, a draw. */
    public static native void runFrame();

    /** Touches in frame pixels, origin top-left, y down; delivered at the next frame. */
    public static native void touchBegan(int id, float x, float y);

    public static native void touchMoved(int id, float x, float y);

    public static native void touchEnded(int id, float x, float y);

    public static native void touchCancelled(int id, float x, float y);

    /** The application left the foreground: the game pauses and the sound stops before this returns. */
    public static native void enteredBackground();

    /** The application is coming back: the game resumes before this returns. */
    public static native void willEnterForeground();

    /**
     * The phone's back key: presses the running screen's back button (help's close, stage select's
     * title button, the pause button in play, the pause panel's back to the game). False when the
     * screen has none now (the title, a fade): the host then handles the key itself.
     */
    public static native boolean backPressed();

    /**
     * The GL context the engine drew into is gone and a new one is current on this thread (a phone's
     * GLSurfaceView calls onSurfaceCreated again after the app was in the background): every texture,
     * program and buffer of the engine is made again in it before this returns. False, with an error
     * line, when there is no view or no current context.
     */
    public static native boolean restoreContext();

    /**
     * Tears the engine down: scenes, view, sound and the settings store, and forgets the listeners. The
     * last call of a run; a later {@link #createView} starts the game again from its title.
     */
    public static void end() {
        if (endEngine())
            customEventListeners.clear();
    }

    private static native boolean endEngine();

    /** Told of a custom event that the engine's event dispatcher dispatched, on the engine's thread. */
    public interface CustomEventListener {
        void onCustomEvent(String name);
    }

    private static final Map<String, List<CustomEventListener>> customEventListeners = new HashMap<>();

    /**
     * From now on, every dispatch of the custom event {@code name} also reaches {@code listener}. After
     * {@link #createView} and on its thread; otherwise the engine refuses with an error line, nothing is
     * kept and the result is false.
     */
    public static boolean addCustomEventListener(String name, CustomEventListener listener) {
        List<CustomEventListener> listeners = customEventListeners.get(name);
        if (listeners == null) {
            if (!listenToCustomEvent(name))
                return false;
            listeners = new ArrayList<>();
            customEventListeners.put(name, listeners);
        }
        listeners.add(listener);
        return true;
    }

    private static native boolean listenToCustomEvent(String name);

    /** Called by the engine when an event that {@link #listenToCustomEvent} asked for is dispatched. */
    private static void customEventDispatched(String name) {
        List<CustomEventListener> listeners = customEventListeners.get(name);
        if (listeners == null)
            return;
        for (CustomEventListener listener : new ArrayList<>(listeners))
            listener.onCustomEvent(name);
    }
}
