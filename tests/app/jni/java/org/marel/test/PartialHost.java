package org.marel.test;

/**
 * A host that lacks two of the game's methods in the form the game calls:
 * "openRateGame" exists only with another signature, and "BackButtonClicked"
 * only as an instance method. Their counters must stay at zero.
 */
public class PartialHost {
    public static int showInterstitialCalls;
    public static int showAppLovinInterstitialCalls;
    public static int OpenMoreGameCalls;
    public static int openRateGameCalls;
    public static int BackButtonClickedCalls;

    public static void showInterstitial() { showInterstitialCalls++; }
    public static void showAppLovinInterstitial() { showAppLovinInterstitialCalls++; }
    public static void OpenMoreGame() { OpenMoreGameCalls++; }
    public static void openRateGame(String store) { openRateGameCalls++; }
    public void BackButtonClicked() { BackButtonClickedCalls++; }
}
