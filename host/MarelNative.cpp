// The JNI face of libgame: the native methods of org.marel.game.MarelNative,
// each forwarding to the C entry point of the same name.
#include "host/GameEntry.h"

#include <jni.h>
#include <string>

namespace {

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

} // extern "C"
