package org.marel.test;

import org.marel.game.MarelNative;

/**
 * Plays libgame the way the Android activity does, through MarelNative only,
 * on a clock of 1/60 s frames.
 */
public final class EmbeddedGame {
    static final float FRAME = 1f / 60;

    private EmbeddedGame() {}

    public static void load(String libraryPath) { System.load(libraryPath); }

    public static boolean launch(String assetDir, String dataDir, int width, int height)
    {
        return MarelNative.launch(assetDir, dataDir, width, height);
    }

    /** Frames until the given seconds have passed. */
    public static void run(double seconds)
    {
        long frames = Math.round(seconds / FRAME);
        for (long i = 0; i < frames; ++i) MarelNative.frame(FRAME);
    }

    /** A finger down and up one frame later, in window pixels. */
    public static void tap(float x, float y)
    {
        MarelNative.touch(MarelNative.TOUCH_BEGAN, 0, x, y);
        MarelNative.frame(FRAME);
        MarelNative.touch(MarelNative.TOUCH_ENDED, 0, x, y);
        MarelNative.frame(FRAME);
    }

    /** One finger `id` down (or up) where it is, in window pixels. */
    public static void fingerDown(int id, float x, float y) { MarelNative.touch(MarelNative.TOUCH_BEGAN, id, x, y); }
    public static void fingerUp(int id, float x, float y) { MarelNative.touch(MarelNative.TOUCH_ENDED, id, x, y); }

    public static void back() { MarelNative.key(MarelNative.KEY_BACK); }
    public static void background() { MarelNative.background(); }
    public static void foreground() { MarelNative.foreground(); }
    public static void shutdown() { MarelNative.shutdown(); }
}
