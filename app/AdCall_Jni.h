#pragma once
#include <functional>
#include <string>

/// Calls into the Android host activity: ads, the "more games" page, the store
/// rating page and the back button. Each call looks up a static Java method
/// ("()V") on the host activity class and calls it; when the host (or the
/// method) is missing, the call does nothing more. Every call also shows in
/// the trace as a "host" event, so desktop and headless runs can see them.
class AdCall_Jni {
public:
    static void showFullScreenAd();         ///< Java: showInterstitial
    static void showAppLovinInterstitial(); ///< Java: showAppLovinInterstitial
    static void MoreGame();                 ///< Java: OpenMoreGame
    static void RateGame();                 ///< Java: openRateGame
    static void BackButtonClicked();        ///< Java: BackButtonClicked

    /// The JNI class path of the host activity ("org/marel/game/HostActivity"
    /// unless the build sets MAREL_HOST_ACTIVITY_CLASS). Tests point it at a
    /// variant host; an empty path restores the build's default.
    static void setHostActivityClass(const std::string& classPath);
    static const std::string& hostActivityClass();

    /// A host with no Java activity (the desktop program) learns of the
    /// title's back key here: with a hook set, BackButtonClicked calls it in
    /// place of Java (the trace event stays). An empty function removes it.
    /// Set and called on the game's thread.
    static void setBackButtonHook(std::function<void()> hook);
};
