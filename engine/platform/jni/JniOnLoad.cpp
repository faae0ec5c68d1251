// The library's load hook: the Java VM calls it when the host activity loads
// libgame (System.loadLibrary("game")). It only hands the VM to JniHelper.
#include "engine/platform/jni/JniHelper.h"

#include <jni.h>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    eng::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
