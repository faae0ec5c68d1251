// The JNI face of libgame: the native methods of org.marel.game.MarelNative,
// each forwarding to the C entry point of the same name.
#include "host/GameEntry.h"

#include <atomic>
#include <jni.h>
#include <string>
#include <vector>

namespace {

/// Channels of the format the Java host opened (1 before it opened one).
std::atomic<int> g_audioChannels{1};

/// A Java string as UTF-8; empty for null.
std::string utf8(JNIEnv* env, jstring s)
{
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {}; // out of memory: the VM has an exception pending
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_marel_game_MarelNative_launch(JNIEnv* env, jclass, jstring assetDir,
                                                                  jstring dataDir, jint width, jint height)
{
    if (!assetDir || !dataDir) return JNI_FALSE;
    const std::string assets = utf8(env, assetDir), data = utf8(env, dataDir);
    if (env->ExceptionCheck()) return JNI_FALSE;
    return marel_launch(assets.c_str(), data.c_str(), width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_marel_game_MarelNative_frame(JNIEnv*, jclass, jfloat seconds)
{
    marel_frame(seconds);
}

JNIEXPORT void JNICALL Java_org_marel_game_MarelNative_touch(JNIEnv*, jclass, jint phase, jint id, jfloat x, jfloat y)
{
    marel_touch(phase, id, x, y);
}

JNIEXPORT void JNICALL Java_org_marel_game_MarelNative_key(JNIEnv*, jclass, jint keyCode)
{
    marel_key(keyCode);
}

JNIEXPORT void JNICALL Java_org_marel_game_MarelNative_background(JNIEnv*, jclass)
{
    marel_background();
}

JNIEXPORT void JNICALL Java_org_marel_game_MarelNative_foreground(JNIEnv*, jclass)
{
    marel_foreground();
}

JNIEXPORT void JNICALL Java_org_marel_game_MarelNative_shutdown(JNIEnv*, jclass)
{
    marel_shutdown();
}

JNIEXPORT void JNICALL Java_org_marel_game_MarelNative_seed(JNIEnv*, jclass, jint seed)
{
    marel_seed(static_cast<unsigned>(seed));
}

JNIEXPORT void JNICALL Java_org_marel_game_MarelNative_resize(JNIEnv*, jclass, jint width, jint height)
{
    marel_resize(width, height);
}

JNIEXPORT void JNICALL Java_org_marel_game_MarelNative_surfaceLost(JNIEnv*, jclass)
{
    marel_surface_lost();
}

JNIEXPORT jboolean JNICALL Java_org_marel_game_MarelNative_audioOpen(JNIEnv*, jclass, jint sampleRate, jint channels)
{
    const bool ok = marel_audio_open(sampleRate, channels) != 0;
    if (ok) g_audioChannels = channels;
    return ok ? JNI_TRUE : JNI_FALSE;
}

/// Fills `frames` frames of `out`, interleaved as opened; an array too short
/// for them is left alone. Called from the host's audio thread: the samples
/// are mixed into a buffer of our own and copied in, so the VM's array is
/// never held pinned while the mixer works.
JNIEXPORT void JNICALL Java_org_marel_game_MarelNative_audioRender(JNIEnv* env, jclass, jfloatArray out, jint frames)
{
    if (!out || frames <= 0) return;
    const jsize need = jsize(frames) * g_audioChannels.load();
    if (env->GetArrayLength(out) < need) return;
    thread_local std::vector<float> mix;
    mix.assign(size_t(need), 0.0f);
    marel_audio_render(mix.data(), frames);
    env->SetFloatArrayRegion(out, 0, need, mix.data());
}

} // extern "C"
