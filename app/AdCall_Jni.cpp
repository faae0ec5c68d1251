#include "app/AdCall_Jni.h"

#include "engine/core/Engine.h"
#include "engine/platform/jni/JniHelper.h"

// Set by the build (CMake cache variable MAREL_HOST_ACTIVITY_CLASS).
#ifndef MAREL_HOST_ACTIVITY_CLASS
#error "MAREL_HOST_ACTIVITY_CLASS must name the host activity's JNI class path"
#endif

namespace {

constexpr const char* kDefaultHostClass = MAREL_HOST_ACTIVITY_CLASS;
// Every host method takes nothing and returns nothing.
constexpr const char* kNoArgsNoResult = "()V";

std::string& currentHostClass()
{
    static std::string path = kDefaultHostClass;
    return path;
}

// Shows the call in the trace, then calls the host's static method when the
// host has it. A missing host or method is logged by the lookup and otherwise
// ignored; an exception from the host is cleared and logged by the call.
void callHost(const char* javaMethod)
{
    if (eng::Engine* engine = eng::Engine::get()) engine->trace().emit("host", {{"method", std::string(javaMethod)}});

    eng::JniHelper::StaticMethod method;
    if (!eng::JniHelper::findStaticMethod(method, currentHostClass(), javaMethod, kNoArgsNoResult)) return;
    eng::JniHelper::callStaticVoidMethod(method);
    eng::JniHelper::releaseClass(method);
}

std::function<void()>& backButtonHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void AdCall_Jni::showFullScreenAd()
{
    callHost("showInterstitial");
}
void AdCall_Jni::showAppLovinInterstitial()
{
    callHost("showAppLovinInterstitial");
}
void AdCall_Jni::MoreGame()
{
    callHost("OpenMoreGame");
}
void AdCall_Jni::RateGame()
{
    callHost("openRateGame");
}
void AdCall_Jni::BackButtonClicked()
{
    if (const auto& hook = backButtonHook()) {
        if (eng::Engine* engine = eng::Engine::get())
            engine->trace().emit("host", {{"method", std::string("BackButtonClicked")}});
        hook();
        return;
    }
    callHost("BackButtonClicked");
}

void AdCall_Jni::setBackButtonHook(std::function<void()> hook)
{
    backButtonHook() = std::move(hook);
}

void AdCall_Jni::setHostActivityClass(const std::string& classPath)
{
    currentHostClass() = classPath.empty() ? std::string(kDefaultHostClass) : classPath;
}

const std::string& AdCall_Jni::hostActivityClass()
{
    return currentHostClass();
}
