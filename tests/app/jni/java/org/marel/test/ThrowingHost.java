package org.marel.test;

/** A host whose every method counts its call and then throws. */
public class ThrowingHost {
    public static int showInterstitialCalls;
    public static int showAppLovinInterstitialCalls;
    public static int OpenMoreGameCalls;
    public static int openRateGameCalls;
    public static int BackButtonClickedCalls;

    private static void fail(String method) {
        throw new IllegalStateException("host failed in " + method);
    }

    public static void showInterstitial() { showInterstitialCalls++; fail("showInterstitial"); }
    public static void showAppLovinInterstitial() { showAppLovinInterstitialCalls++; fail("showAppLovinInterstitial"); }
    public static void OpenMoreGame() { OpenMoreGameCalls++; fail("OpenMoreGame"); }
    public static void openRateGame() { openRateGameCalls++; fail("openRateGame"); }
    public static void BackButtonClicked() { BackButtonClickedCalls++; fail("BackButtonClicked"); }
}
