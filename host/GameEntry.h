#pragma once
// The game as a library: what a host (the Android activity's native side, or
// any other embedder) calls. All calls come from one thread. Touch points are
// in window pixels, y down.
#ifdef __cplusplus
extern "C" {
#endif

/// Builds the engine and launches the game. `assetDir` holds the built-in
/// assets, `dataDir` is writable (settings file, "Archive/"). Returns 1 on
/// success, 0 when already launched or the arguments are unusable.
int marel_launch(const char* assetDir, const char* dataDir, int windowWidth, int windowHeight);
void marel_background(void);
void marel_foreground(void);
/// phase: 0 began, 1 moved, 2 ended, 3 cancelled.
void marel_touch(int phase, int id, float x, float y);
/// Key released (6 = back).
void marel_key(int keyCode);
/// One frame of `seconds`.
void marel_frame(float seconds);
/// Flushes the settings and releases everything.
void marel_shutdown(void);

#ifdef __cplusplus
}
#endif
