package org.marel.game;

/**
 * The host activity as the bridge test sees it: the five static methods the
 * game calls, each counting its calls in a static field the test reads back.
 */
public class HostActivity {
    public static int showInterstitialCalls;
    public static int showAppLovinInterstitialCalls;
    public static int OpenMoreGameCalls;
    public static int openRateGameCalls;
    public static int BackButtonClickedCalls;

    public static void showInterstitial() { showInterstitialCalls++; }
    public static void showAppLovinInterstitial() { showAppLovinInterstitialCalls++; }
    public static void OpenMoreGame() { OpenMoreGameCalls++; }
    public static void openRateGame() { openRateGameCalls++; }
    public static void BackButtonClicked() { BackButtonClickedCalls++; }
}
