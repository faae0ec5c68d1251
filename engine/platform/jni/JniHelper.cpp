/*
 * Finds and calls static Java methods through one process-wide VM pointer. A call goes through
 * findStaticMethod(), callStaticVoidMethod() and releaseClass(), all on the same thread, because
 * the JNIEnv and the local class reference in a StaticMethod belong to that thread. Each step that
 * can raise a Java exception takes it off the environment before going on, since most JNI calls
 * are not allowed while one is pending.
 */
#include "engine/platform/jni/JniHelper.h"

#include "engine/base/Log.h"

#include <atomic>
#include <jni.h>

namespace eng {

namespace {

// Oldest version that has everything used here; Android supports it everywhere.
constexpr jint kJniVersion = JNI_VERSION_1_6;

// Atomic because one thread may set the VM while others read it.
std::atomic<JavaVM*> g_vm{nullptr};

// The raw() and wrap() helpers only change the pointer's type; they create and release no JNI
// reference.
JNIEnv* raw(JniHelper::Env* env)
{
    return reinterpret_cast<JNIEnv*>(env);
}
JniHelper::Env* wrap(JNIEnv* env)
{
    return reinterpret_cast<JniHelper::Env*>(env);
}
jclass raw(JniHelper::Class* c)
{
    return reinterpret_cast<jclass>(c);
}
jmethodID raw(JniHelper::Method* m)
{
    return reinterpret_cast<jmethodID>(m);
}

// A thread attached by `env()` is detached again when it ends; threads that
// were attached by the VM or by Java code are left alone.
class AttachedThread {
public:
    ~AttachedThread()
    {
        // m_vm is still null on a thread that env() did not attach, so such a thread is not
        // detached here.
        if (m_vm) m_vm->DetachCurrentThread();
    }
    void attachedTo(JavaVM* vm) { m_vm = vm; }

private:
    JavaVM* m_vm = nullptr;
};
thread_local AttachedThread t_attached;

// Android's jni.h declares the first parameter as JNIEnv**, the JDK's as void**.
jint attach(JavaVM* vm, JNIEnv** env)
{
#ifdef __ANDROID__
    return vm->AttachCurrentThread(env, nullptr);
#else
    return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
#endif
}

// Throwable.toString() ("java.lang.IllegalStateException: message") of `ex`,
// with no exception pending on `env`.
std::string describe(JNIEnv* env, jthrowable ex)
{
    std::string text = "(unprintable Java exception)";
    jclass cls = env->GetObjectClass(ex);
    // Each step runs only if the one before gave a result; otherwise the fallback text stands.
    jmethodID toString = cls ? env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
    jstring str = toString ? static_cast<jstring>(env->CallObjectMethod(ex, toString)) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear(); // toString itself failed: keep the fallback text
    } else if (str) {
        if (const char* chars = env->GetStringUTFChars(str, nullptr)) {
            text = chars;
            env->ReleaseStringUTFChars(str, chars);
        } else {
            env->ExceptionClear(); // out of memory
        }
    }
    // Deleted by hand because a native thread that does not return to Java keeps its local
    // references until it detaches.
    if (str) env->DeleteLocalRef(str);
    if (cls) env->DeleteLocalRef(cls);
    return text;
}

} // namespace

void JniHelper::setJavaVM(void* vm)
{
    g_vm.store(static_cast<JavaVM*>(vm));
}

void* JniHelper::javaVM()
{
    return g_vm.load();
}

JniHelper::Env* JniHelper::env()
{
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    // GetEnv is tried first so that a thread already attached keeps its environment and is not
    // marked for detaching.
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (rc == JNI_OK) return wrap(env);
    if (rc != JNI_EDETACHED) {
        log("JniHelper: no JNI environment for this thread (GetEnv returned %d)", int(rc));
        return nullptr;
    }
    rc = attach(vm, &env);
    if (rc != JNI_OK || !env) {
        log("JniHelper: cannot attach this thread to the Java VM (%d)", int(rc));
        return nullptr;
    }
    // Reached only when this call did the attaching, so the detach at thread end undoes our own
    // attach and nobody else's.
    t_attached.attachedTo(vm);
    return wrap(env);
}

std::string JniHelper::takePendingException(Env* env)
{
    JNIEnv* e = raw(env);
    if (!e || !e->ExceptionCheck()) return {};
    jthrowable ex = e->ExceptionOccurred();
    // Cleared after the reference is taken, as it could not be fetched later, and before
    // describe(), which calls into Java.
    e->ExceptionClear();
    std::string text = ex ? describe(e, ex) : std::string("(unknown Java exception)");
    if (ex) e->DeleteLocalRef(ex);
    return text;
}

bool JniHelper::findStaticMethod(StaticMethod& out, const std::string& classPath, const std::string& name,
                                 const std::string& signature)
{
    // Reset first, so every failure below leaves `out` empty. Release an earlier lookup before
    // reusing `out`: its class reference is overwritten here, not deleted.
    out = {};
    Env* handle = env();
    JNIEnv* e = raw(handle);
    if (!e) return false;

    // Someone else's unchecked exception would make the lookups below
    // undefined; say so and start clean.
    std::string stale = takePendingException(handle);
    if (!stale.empty()) log("JniHelper: cleared a Java exception left pending: %s", stale.c_str());

    jclass cls = e->FindClass(classPath.c_str());
    if (!cls) {
        std::string why = takePendingException(handle);
        log("JniHelper: class %s not found (%s)", classPath.c_str(), why.c_str());
        return false;
    }
    jmethodID id = e->GetStaticMethodID(cls, name.c_str(), signature.c_str());
    if (!id) {
        std::string why = takePendingException(handle);
        log("JniHelper: static method %s%s not found on %s (%s)", name.c_str(), signature.c_str(), classPath.c_str(),
            why.c_str());
        // The caller gets an empty `out` and could not release this reference.
        e->DeleteLocalRef(cls);
        return false;
    }
    out.env = handle;
    // From here the caller owns the reference and gives it back through releaseClass().
    out.classRef = reinterpret_cast<Class*>(cls);
    out.methodId = reinterpret_cast<Method*>(id);
    out.name = classPath + "." + name;
    return true;
}

bool JniHelper::callStaticVoidMethod(const StaticMethod& method)
{
    JNIEnv* e = raw(method.env);
    if (!e || !method.classRef || !method.methodId) return false;
    // No arguments are passed and no result is read, so the method must have been looked up with
    // the signature "()V".
    e->CallStaticVoidMethod(raw(method.classRef), raw(method.methodId));
    std::string thrown = takePendingException(method.env);
    if (thrown.empty()) return true;
    log("JniHelper: %s threw %s", method.name.c_str(), thrown.c_str());
    return false;
}

void JniHelper::releaseClass(StaticMethod& method)
{
    if (JNIEnv* e = raw(method.env); e && method.classRef) e->DeleteLocalRef(raw(method.classRef));
    // Clearing the handle makes a second release do nothing and a later call return false.
    method = {};
}

} // namespace eng
