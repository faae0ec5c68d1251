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
    public static void seed(int seed) { MarelNative.seed(seed); }
    public static void resize(int width, int height) { MarelNative.resize(width, height); }
    public static void surfaceLost() { MarelNative.surfaceLost(); }
    public static boolean audioOpen(int rate, int channels) { return MarelNative.audioOpen(rate, channels); }

    /**
     * Pulls the mix as an AudioTrack's feeding thread would, from a thread of
     * its own, for the given number of buffers while the game's frames run
     * here; returns the energy heard.
     */
    public static double pullWhilePlaying(int buffers, int frames, double seconds) throws InterruptedException
    {
        final double[] energy = {0};
        Thread audio = new Thread(() -> {
            float[] out = new float[frames * 2];
            for (int i = 0; i < buffers; ++i) {
                MarelNative.audioRender(out, frames);
                for (float v : out) energy[0] += v * v;
            }
        });
        audio.start();
        run(seconds);
        audio.join();
        return energy[0];
    }
    public static void background() { MarelNative.background(); }
    public static void foreground() { MarelNative.foreground(); }
    public static void shutdown() { MarelNative.shutdown(); }
}
