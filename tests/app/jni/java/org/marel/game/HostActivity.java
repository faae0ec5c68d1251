package org.marel.game;

/**
 * The host activity as the bridge test sees it: the five static methods the
 * game calls, each counting its calls in a static field the test reads back.
 * The methods are synchronized: the game may call in from several threads at
 * once, and a plain ++ would lose counts.
 */
public class HostActivity {
    public static int showInterstitialCalls;
    public static int showAppLovinInterstitialCalls;
    public static int OpenMoreGameCalls;
    public static int openRateGameCalls;
    public static int BackButtonClickedCalls;

    public static synchronized void showInterstitial() { showInterstitialCalls++; }
    public static synchronized void showAppLovinInterstitial() { showAppLovinInterstitialCalls++; }
    public static synchronized void OpenMoreGame() { OpenMoreGameCalls++; }
    public static synchronized void openRateGame() { openRateGameCalls++; }
    public static synchronized void BackButtonClicked() { BackButtonClickedCalls++; }
}
