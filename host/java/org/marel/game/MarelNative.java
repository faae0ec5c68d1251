package org.marel.game;

/**
 * The game's native side, libgame, as the host activity sees it. Load the
 * library first (System.loadLibrary("game")); then call these from the one
 * thread that owns the GL surface. Touch points are in window pixels, y down.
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
}
