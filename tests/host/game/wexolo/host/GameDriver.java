package wexolo.host;

import java.nio.file.Path;

import jp.co.quibra.Wexolo.Wexolo;
import wexolo.engine.Engine;

/** Plays the game as a device host does: one view of a phone's pixels, frames and touches on one thread. */
final class GameDriver {
    private final int frameWidth;
    private final int frameHeight;
    private float pixelsPerUnit;
    private float windowHeight;
    private long frames;

    /** A phone of frameWidth x frameHeight pixels. */
    GameDriver(int frameWidth, int frameHeight) {
        this.frameWidth = frameWidth;
        this.frameHeight = frameHeight;
    }

    /** The native entry, the paths, the view: the launch as a host makes it. */
    boolean launch(Path resources, Path data) {
        Engine.nativeEntry();
        Engine.setPaths(resources.toString(), data.toString());
        if (!Engine.createView(frameWidth, frameHeight))
            return false;
        pixelsPerUnit = frameWidth / Wexolo.windowSizeX();
        windowHeight = Wexolo.windowSizeY();
        return true;
    }

    void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            Engine.runFrame();
            ++frames;
        }
    }

    long framesRun() {
        return frames;
    }

    /** Window units (origin lower left) to frame pixels (origin top left), the window centred on the frame. */
    float pixelX(float x) {
        return x * pixelsPerUnit;
    }

    float pixelY(float y) {
        float overhang = (windowHeight * pixelsPerUnit - frameHeight) / 2;
        return frameHeight + overhang - y * pixelsPerUnit;
    }

    /** A finger down on (x, y) window units, lifted two frames later. */
    void tap(float x, float y) {
        Engine.touchBegan(0, pixelX(x), pixelY(y));
        runFrames(2);
        Engine.touchEnded(0, pixelX(x), pixelY(y));
        runFrames(1);
    }

    void end() {
        Engine.end();
    }
}
