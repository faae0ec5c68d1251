// The host bridge against a real Java VM made in this process from the JDK's
// libjvm. Test hosts (java/) count their calls in static int fields named
// "<method>Calls", which the tests read back through JNI.
#include "app/AdCall_Jni.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/jni/JniHelper.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <jni.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

// The VM takes SIGSEGV (and SIGBUS, SIGFPE, SIGILL) on purpose, for implicit
// null checks and safepoint polls, so AddressSanitizer must leave those
// signals to it; and the VM keeps its allocations to the end of the process,
// so leak checking is off. Built into this executable so that it holds however
// the test is started; ASAN_OPTIONS in the environment still override it.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime looks this name up
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options()
{
    return MAREL_JVM_ASAN_OPTIONS;
}

namespace {

constexpr const char* kDefaultHost = "org/marel/game/HostActivity";
constexpr const char* kPartialHost = "org/marel/test/PartialHost";
constexpr const char* kThrowingHost = "org/marel/test/ThrowingHost";
constexpr const char* kMissingHost = "org/marel/test/NoSuchHost";

struct HostCall {
    void (*call)();
    const char* javaMethod;
};

// Every operation of the bridge and the Java method it must reach.
const HostCall kCalls[] = {
    {&AdCall_Jni::showFullScreenAd, "showInterstitial"},
    {&AdCall_Jni::showAppLovinInterstitial, "showAppLovinInterstitial"},
    {&AdCall_Jni::MoreGame, "OpenMoreGame"},
    {&AdCall_Jni::RateGame, "openRateGame"},
    {&AdCall_Jni::BackButtonClicked, "BackButtonClicked"},
};

// One VM per process (the JDK allows no second one), made before the first
// test and shared by all of them.
class JavaVmEnvironment : public ::testing::Environment {
public:
    static JavaVM* vm() { return s_vm; }

    void SetUp() override
    {
        std::string classPath = std::string("-Djava.class.path=") + MAREL_TEST_HOST_JAR;
        std::vector<JavaVMOption> options = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr}, // the VM reports JNI misuse
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("-XX:-UsePerfData"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = jint(options.size());
        args.options = options.data();
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        jint rc = JNI_CreateJavaVM(&s_vm, reinterpret_cast<void**>(&env), &args);
        // A failure here would make gtest skip every test; each test fails on
        // it instead (the JDK is a dependency of the build, not an option).
        if (rc != JNI_OK || !s_vm) {
            s_vm = nullptr;
            s_failure = "JNI_CreateJavaVM failed with " + std::to_string(rc);
        }
    }

    static const std::string& failure() { return s_failure; }

private:
    static inline JavaVM* s_vm = nullptr;
    static inline std::string s_failure = "the Java VM environment never ran";
};

[[maybe_unused]] ::testing::Environment* const g_vmEnvironment =
    ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

class JniHostBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(JavaVmEnvironment::vm(), nullptr) << JavaVmEnvironment::failure();
        ASSERT_EQ(JavaVmEnvironment::vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
        eng::JniHelper::setJavaVM(JavaVmEnvironment::vm());
        AdCall_Jni::setHostActivityClass("");
        for (const char* host : {kDefaultHost, kPartialHost, kThrowingHost}) {
            for (const HostCall& c : kCalls)
                setCount(host, c.javaMethod, 0);
        }

        dataDir = std::filesystem::temp_directory_path() / ("marel-jni-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir);
        makeEngine();
    }

    void TearDown() override
    {
        eng::setLogTrace(nullptr);
        eng::setLogToStderr(true);
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
        AdCall_Jni::setHostActivityClass("");
        eng::JniHelper::setJavaVM(JavaVmEnvironment::vm());
        if (env && env->ExceptionCheck()) env->ExceptionClear(); // keep one failure from spilling over
    }

    void makeEngine()
    {
        eng::EngineConfig cfg;
        cfg.writablePath = dataDir.string();
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        eng::setLogTrace(&engine->trace());
        eng::setLogToStderr(false);
    }

    // <host>.<method>Calls, read through JNI.
    int count(const char* host, const std::string& method)
    {
        jclass cls = env->FindClass(host);
        EXPECT_NE(cls, nullptr) << host;
        if (!cls) {
            env->ExceptionClear();
            return -1;
        }
        jfieldID field = env->GetStaticFieldID(cls, (method + "Calls").c_str(), "I");
        EXPECT_NE(field, nullptr) << host << "." << method << "Calls";
        int value = field ? env->GetStaticIntField(cls, field) : -1;
        if (!field) env->ExceptionClear();
        env->DeleteLocalRef(cls);
        return value;
    }

    void setCount(const char* host, const std::string& method, int value)
    {
        jclass cls = env->FindClass(host);
        ASSERT_NE(cls, nullptr) << host;
        jfieldID field = env->GetStaticFieldID(cls, (method + "Calls").c_str(), "I");
        ASSERT_NE(field, nullptr) << host << "." << method << "Calls";
        env->SetStaticIntField(cls, field, value);
        env->DeleteLocalRef(cls);
    }

    std::vector<std::string> traced(const std::string& ev, const std::string& key) const
    {
        std::vector<std::string> out;
        for (const eng::TraceEvent& e : engine->trace().events())
            if (e.ev == ev) out.push_back(e.str(key));
        return out;
    }
    std::vector<std::string> hostEvents() const { return traced("host", "method"); }
    std::vector<std::string> logLines() const { return traced("log", "text"); }

    JNIEnv* env = nullptr;
    std::filesystem::path dataDir;
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(JniHostBridge, LoadHookHandsTheVmToTheHelper)
{
    eng::JniHelper::setJavaVM(nullptr);
    jint version = JNI_OnLoad(JavaVmEnvironment::vm(), nullptr);
    EXPECT_EQ(eng::JniHelper::javaVM(), JavaVmEnvironment::vm());
    // The VM must accept the version the hook announces.
    JNIEnv* e = nullptr;
    EXPECT_EQ(JavaVmEnvironment::vm()->GetEnv(reinterpret_cast<void**>(&e), version), JNI_OK);
    EXPECT_EQ(reinterpret_cast<JNIEnv*>(eng::JniHelper::env()), env);
}

TEST_F(JniHostBridge, EachCallReachesItsOwnHostMethodOnce)
{
    EXPECT_EQ(AdCall_Jni::hostActivityClass(), kDefaultHost);
    for (const HostCall& c : kCalls) {
        SCOPED_TRACE(c.javaMethod);
        for (const HostCall& other : kCalls)
            setCount(kDefaultHost, other.javaMethod, 0);
        engine->trace().clear();

        c.call();

        for (const HostCall& other : kCalls)
            EXPECT_EQ(count(kDefaultHost, other.javaMethod), other.call == c.call ? 1 : 0) << other.javaMethod;
        EXPECT_EQ(hostEvents(), std::vector<std::string>{c.javaMethod});
        EXPECT_TRUE(logLines().empty());
        EXPECT_FALSE(env->ExceptionCheck());
    }
}

TEST_F(JniHostBridge, HostLackingAMethodMakesThatCallANoOp)
{
    AdCall_Jni::setHostActivityClass(kPartialHost);
    struct Row {
        void (*call)();
        const char* javaMethod;
        bool hostHasIt; // as a static ()V method
    };
    const Row rows[] = {
        {&AdCall_Jni::showFullScreenAd, "showInterstitial", true},
        {&AdCall_Jni::showAppLovinInterstitial, "showAppLovinInterstitial", true},
        {&AdCall_Jni::MoreGame, "OpenMoreGame", true},
        {&AdCall_Jni::RateGame, "openRateGame", false},               // only openRateGame(String)
        {&AdCall_Jni::BackButtonClicked, "BackButtonClicked", false}, // only an instance method
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.javaMethod);
        engine->trace().clear();

        r.call();

        EXPECT_EQ(count(kPartialHost, r.javaMethod), r.hostHasIt ? 1 : 0);
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(hostEvents(), std::vector<std::string>{r.javaMethod});
        std::vector<std::string> logs = logLines();
        if (r.hostHasIt) {
            EXPECT_TRUE(logs.empty());
        } else {
            ASSERT_EQ(logs.size(), 1u) << "the failed lookup reports itself in one line";
            EXPECT_NE(logs[0].find(r.javaMethod), std::string::npos) << logs[0];
            EXPECT_NE(logs[0].find("NoSuchMethodError"), std::string::npos) << logs[0];
        }
    }
    // The default host was never touched.
    for (const Row& r : rows)
        EXPECT_EQ(count(kDefaultHost, r.javaMethod), 0) << r.javaMethod;
}

TEST_F(JniHostBridge, MissingHostClassMakesEveryCallANoOp)
{
    AdCall_Jni::setHostActivityClass(kMissingHost);
    for (const HostCall& c : kCalls) {
        SCOPED_TRACE(c.javaMethod);
        engine->trace().clear();

        c.call();

        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(hostEvents(), std::vector<std::string>{c.javaMethod});
        std::vector<std::string> logs = logLines();
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find(kMissingHost), std::string::npos) << logs[0];
    }
    for (const HostCall& c : kCalls)
        EXPECT_EQ(count(kDefaultHost, c.javaMethod), 0) << c.javaMethod;
}

TEST_F(JniHostBridge, ExceptionFromTheHostIsClearedAndLogged)
{
    for (const HostCall& c : kCalls) {
        SCOPED_TRACE(c.javaMethod);
        AdCall_Jni::setHostActivityClass(kThrowingHost);
        engine->trace().clear();

        c.call();

        EXPECT_FALSE(env->ExceptionCheck()) << "exception left pending after the host call";
        EXPECT_EQ(count(kThrowingHost, c.javaMethod), 1);
        std::vector<std::string> logs = logLines();
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("java.lang.IllegalStateException: host failed in " + std::string(c.javaMethod)),
                  std::string::npos)
            << logs[0];

        // The next call starts clean and works.
        AdCall_Jni::setHostActivityClass("");
        engine->trace().clear();
        setCount(kDefaultHost, "OpenMoreGame", 0);
        AdCall_Jni::MoreGame();
        EXPECT_EQ(count(kDefaultHost, "OpenMoreGame"), 1);
        EXPECT_TRUE(logLines().empty());
    }
}

TEST_F(JniHostBridge, WithoutVmEveryCallIsAQuietTracedNoOp)
{
    eng::JniHelper::setJavaVM(nullptr);
    for (const HostCall& c : kCalls)
        c.call();

    std::vector<std::string> expected;
    for (const HostCall& c : kCalls)
        expected.push_back(c.javaMethod);
    EXPECT_EQ(hostEvents(), expected);
    EXPECT_TRUE(logLines().empty()) << "no VM is the desktop's normal case, not worth a log line";
    EXPECT_EQ(eng::JniHelper::env(), nullptr);
    eng::JniHelper::StaticMethod m;
    EXPECT_FALSE(eng::JniHelper::findStaticMethod(m, kDefaultHost, "OpenMoreGame", "()V"));
    EXPECT_EQ(m.classRef, nullptr);
    for (const HostCall& c : kCalls)
        EXPECT_EQ(count(kDefaultHost, c.javaMethod), 0) << c.javaMethod;
}

TEST_F(JniHostBridge, WithoutEngineCallsStillReachTheHost)
{
    eng::setLogTrace(nullptr);
    engine.reset();
    ASSERT_EQ(eng::Engine::get(), nullptr);
    for (const HostCall& c : kCalls)
        c.call();
    for (const HostCall& c : kCalls)
        EXPECT_EQ(count(kDefaultHost, c.javaMethod), 1) << c.javaMethod;
}

// Main-thread use is the rule, but a call from a thread the VM does not know
// must attach it, reach the host, and detach it again when the thread ends.
TEST_F(JniHostBridge, CallFromANewThreadAttachesAndDetachesIt)
{
    JavaVM* vm = JavaVmEnvironment::vm();
    jclass threadClass = env->FindClass("java/lang/Thread");
    ASSERT_NE(threadClass, nullptr);
    jmethodID activeCount = env->GetStaticMethodID(threadClass, "activeCount", "()I");
    ASSERT_NE(activeCount, nullptr);
    auto threadsInMainGroup = [&] {
        jint n = env->CallStaticIntMethod(threadClass, activeCount);
        EXPECT_FALSE(env->ExceptionCheck());
        return n;
    };
    jint threadsBefore = threadsInMainGroup();

    jint stateBefore = JNI_OK, stateAfter = JNI_EDETACHED;
    std::thread worker([&] {
        void* e = nullptr;
        stateBefore = vm->GetEnv(&e, JNI_VERSION_1_6);
        AdCall_Jni::MoreGame();
        stateAfter = vm->GetEnv(&e, JNI_VERSION_1_6);
    });
    worker.join();

    EXPECT_EQ(stateBefore, JNI_EDETACHED);
    EXPECT_EQ(stateAfter, JNI_OK);
    EXPECT_EQ(count(kDefaultHost, "OpenMoreGame"), 1);
    EXPECT_EQ(threadsInMainGroup(), threadsBefore) << "worker still attached";
    env->DeleteLocalRef(threadClass);
}

// The host may call in from threads of its own while the engine's thread
// keeps tracing and logging: every event arrives whole, none is lost, and
// every call reaches the host. (A separate ThreadSanitizer build runs this.)
TEST_F(JniHostBridge, CallsFromManyThreadsWhileTheEngineTraces)
{
    constexpr int kThreads = 4, kCallsEach = 25, kEngineEvents = 200;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([] {
            for (int k = 0; k < kCallsEach; ++k) {
                AdCall_Jni::MoreGame();
                eng::log("host thread call %d", k);
            }
        });
    }
    for (int k = 0; k < kEngineEvents; ++k) {
        engine->trace().emit("effect", {{"file", std::string("Tap_3.mp3")}, {"id", int64_t(k)}});
        if (k % 10 == 0) eng::log("engine frame %d", k);
    }
    for (std::thread& t : threads)
        t.join();

    EXPECT_EQ(count(kDefaultHost, "OpenMoreGame"), kThreads * kCallsEach);
    EXPECT_EQ(hostEvents(), std::vector<std::string>(size_t(kThreads * kCallsEach), "OpenMoreGame"));
    EXPECT_EQ(traced("effect", "file"), std::vector<std::string>(size_t(kEngineEvents), "Tap_3.mp3"));
    size_t hostLines = 0, engineLines = 0;
    for (const std::string& l : logLines()) {
        hostLines += l.rfind("host thread call ", 0) == 0;
        engineLines += l.rfind("engine frame ", 0) == 0;
    }
    EXPECT_EQ(hostLines, size_t(kThreads * kCallsEach));
    EXPECT_EQ(engineLines, size_t(kEngineEvents / 10));
}

} // namespace
