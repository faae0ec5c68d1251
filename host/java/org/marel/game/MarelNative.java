package org.marel.game;

/**
 * The game's native side, libgame, as the host activity sees it. Load the
 * library first (System.loadLibrary("game")); then call these from the one
 * thread that owns the GL surface (the renderer's thread), except audioRender,
 * which belongs to the audio thread. Touch points are in window pixels, y down.
 */
public final class MarelNative {
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;
    /** The Android back key, as the game knows it. */
    public static final int KEY_BACK = 6;

    private MarelNative() {}

    /**
     * Builds the engine and starts the game. assetDir holds the built-in assets,
     * dataDir is writable (settings file, "Archive/"). False when the game is
     * already running or the arguments are unusable.
     */
    public static native boolean launch(String assetDir, String dataDir, int width, int height);

    /** One frame of the given length in seconds. */
    public static native void frame(float seconds);

    public static native void touch(int phase, int id, float x, float y);

    /** A key released. */
    public static native void key(int keyCode);

    /** The activity went to the background (paused). */
    public static native void background();

    /** The activity is coming back to the foreground (resumed). */
    public static native void foreground();

    /** Saves the settings and releases the game; launch may be called again. */
    public static native void shutdown();

    /** Before launch: the random seed, so a run draws what a seeded headless run draws. */
    public static native void seed(int seed);

    /** The GL surface changed size (from GLSurfaceView.Renderer.onSurfaceChanged). */
    public static native void resize(int width, int height);

    /** The GL context was destroyed; the next frame uploads again in the new one. */
    public static native void surfaceLost();

    /**
     * The host's output format (an AudioTrack in float mode): rates 8000..192000,
     * 1 or 2 channels. False when refused.
     */
    public static native boolean audioOpen(int sampleRate, int channels);

    /**
     * Fills frames * channels interleaved samples in [-1, 1]; may be called from
     * the host's audio thread. Silence in the background and after shutdown.
     */
    public static native void audioRender(float[] out, int frames);
}
