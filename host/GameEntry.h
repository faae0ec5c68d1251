#pragma once
// The game as a library: what a host (the Android activity's native side, the
// web page, our desktop and headless programs) calls. Every call but
// marel_audio_render comes from one thread, the one that launched the game; a
// call from any other thread is refused with a log line. Touch points are in
// window pixels, y down.
#ifdef __cplusplus
extern "C" {
#endif

/// Before launch: the random seed (as `--seed`), so that a library run draws
/// what a headless run with that seed draws.
void marel_seed(unsigned seed);

/// Builds the engine and launches the game. `assetDir` holds the built-in
/// assets, `dataDir` is writable (settings file, "Archive/"; made when
/// missing). The host makes a GLES 2 context current on this thread first;
/// without one the game runs and sounds but draws nothing. Returns 1 on
/// success; 0 (with a log line) when already launched, when a folder is
/// unusable, the assets are absent or the size is not positive.
int marel_launch(const char* assetDir, const char* dataDir, int windowWidth, int windowHeight);
void marel_background(void);
void marel_foreground(void);
/// phase: 0 began, 1 moved, 2 ended, 3 cancelled.
void marel_touch(int phase, int id, float x, float y);
/// Key released (6 = back).
void marel_key(int keyCode);
/// One frame of `seconds` (at most 0.25 s counts; negative or non-finite
/// frames are ignored): the game's logic, then the frame drawn into the
/// current context's default framebuffer at the size last given.
void marel_frame(float seconds);
/// The surface changed size; the scene is laid out again for it.
void marel_resize(int width, int height);
/// The GL context was destroyed; the next frame runs in the one current then
/// and uploads again what it needs.
void marel_surface_lost(void);

/// After launch: the host's output format. 1 = ok, 0 = refused (rates
/// 8000..192000 Hz, 1 or 2 channels). May be called again when the device
/// changes.
int marel_audio_open(int sampleRate, int channels);
/// Fills `frames` * channels interleaved samples in [-1, 1] with the game's
/// mix. May be called from the host's audio thread. Silence while in the
/// background and after shutdown; before a successful open the channel count
/// is unknown and only the first `frames` samples are written (silence).
void marel_audio_render(float* out, int frames);

/// Flushes the settings and releases everything; launch may be called again.
void marel_shutdown(void);

#ifdef __cplusplus
}
#endif
