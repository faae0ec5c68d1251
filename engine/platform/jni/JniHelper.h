#pragma once
#include <string>

namespace eng {

/// The game's door to the Java side on Android. It keeps the process's Java VM
/// (handed over by `JNI_OnLoad`, or by a host or test that created the VM),
/// finds static methods and calls them.
///
/// JNI types stay out of this header so that the rest of the game builds
/// without the JDK: the handles below are the JNI pointers (`JavaVM*`,
/// `JNIEnv*`, `jclass`, `jmethodID`) behind opaque types; only code that
/// includes <jni.h> itself converts them back (see `JniHelper.cpp`).
///
/// With no VM set (desktop and headless builds) every lookup fails quietly.
/// The VM is normally set once, at load time; any thread may then call in.
class JniHelper {
public:
    struct Vm;     ///< stands for JavaVM
    struct Env;    ///< stands for JNIEnv
    struct Class;  ///< stands for the object behind a jclass
    struct Method; ///< stands for the struct behind a jmethodID

    /// A static method found by `findStaticMethod`. `classRef` is a JNI local
    /// reference owned by the caller: release it with `releaseClass` once the
    /// call is made. Valid only on the thread that looked it up.
    struct StaticMethod {
        Env* env = nullptr;
        Class* classRef = nullptr;
        Method* methodId = nullptr;
        std::string name; ///< "classPath.method", for log lines
    };

    /// `vm` is the process's JavaVM* (null: no Java host). The VM outlives the
    /// library, so nothing is released here.
    static void setJavaVM(void* vm);
    static void* javaVM();

    /// The JNIEnv* of the calling thread, attaching the thread to the VM when
    /// it is not yet attached (it is detached again when the thread ends).
    /// Null when no VM is set or attaching fails.
    static Env* env();

    /// Looks up the static method `name` with JNI `signature` on the class
    /// with slash-separated path `classPath` ("org/marel/game/HostActivity").
    /// Returns false, with `out` cleared, when there is no VM, no such class
    /// or no such method; a missing class or method is logged in one line and
    /// the Java error it raised is cleared.
    static bool findStaticMethod(StaticMethod& out, const std::string& classPath, const std::string& name,
                                 const std::string& signature);

    /// Calls a found static void method with no arguments. An exception thrown
    /// by the Java side is cleared and logged at once, so the next JNI call
    /// starts clean; returns false when that happened.
    static bool callStaticVoidMethod(const StaticMethod& method);

    /// Deletes the local class reference of `method` (no-op when already
    /// released) and clears `method`.
    static void releaseClass(StaticMethod& method);

    /// "ExceptionType: message" of the Java exception pending on `env`, which
    /// it clears; "" when none is pending.
    static std::string takePendingException(Env* env);
};

} // namespace eng
