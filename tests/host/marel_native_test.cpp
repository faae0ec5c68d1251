// libgame played from Java: a real Java VM made in this process loads the
// library with System.load, and org.marel.test.EmbeddedGame drives it through
// the native methods of org.marel.game.MarelNative only. What the game does
// shows where an Android activity would see it: the host activity's static
// methods (counted by the test's HostActivity) and the settings file.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <jni.h>
#include <string>
#include <unistd.h>
#include <vector>

// See tests/app/jni: the VM owns SIGSEGV and friends and keeps its memory to
// the end, so AddressSanitizer leaves those signals alone and skips leak checks.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime looks this name up
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options()
{
    return MAREL_JVM_ASAN_OPTIONS;
}

namespace {

constexpr const char* kDriver = "org/marel/test/EmbeddedGame";
constexpr const char* kHost = "org/marel/game/HostActivity";
// A 4:3 window shows the design 1:1; touches are in window pixels, y down.
constexpr int kWidth = 1024, kHeight = 768;
// The title's rate button stands at design (262, 60).
constexpr float kRateX = 262, kRateY = kHeight - 60;
// The grown-ups' gate that rate opens: the spot to hold, at design (512, 329).
constexpr float kSpotX = 512, kSpotY = kHeight - 329;
// The splash hands over to the title at 8 s; its buttons are in by 11 s.
constexpr double kSplashSeconds = 8, kTitleReadySeconds = 12;

class MarelNativeFromJava : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string classPath = std::string("-Djava.class.path=") + MAREL_NATIVE_CLASS_PATH;
        std::vector<JavaVMOption> options = {
            {const_cast<char*>(classPath.c_str()), nullptr},  {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},          {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("-XX:-UsePerfData"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = jint(options.size());
        args.options = options.data();
        if (JNI_CreateJavaVM(&s_vm, reinterpret_cast<void**>(&s_env), &args) != JNI_OK) s_vm = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(s_vm, nullptr) << "no Java VM";
        env = s_env;
        driver = env->FindClass(kDriver);
        ASSERT_NE(driver, nullptr) << kDriver;
        if (!s_loaded) {
            call("load", "(Ljava/lang/String;)V", env->NewStringUTF(MAREL_LIBGAME));
            s_loaded = true;
        }
    }

    void TearDown() override
    {
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
        }
        call("shutdown", "()V");
    }

    /// Calls a static void method of the driver; a Java exception fails the test.
    template <class... A> void call(const char* name, const char* signature, A... args)
    {
        jmethodID m = env->GetStaticMethodID(driver, name, signature);
        ASSERT_NE(m, nullptr) << name;
        env->CallStaticVoidMethod(driver, m, args...);
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            FAIL() << "EmbeddedGame." << name << " threw";
        }
    }
    bool launch()
    {
        jmethodID m = env->GetStaticMethodID(driver, "launch", "(Ljava/lang/String;Ljava/lang/String;II)Z");
        return m && env->CallStaticBooleanMethod(driver, m, env->NewStringUTF(MAREL_TEST_ASSET_DIR),
                                                 env->NewStringUTF(dir.path().c_str()), kWidth, kHeight);
    }
    void run(double seconds) { call("run", "(D)V", jdouble(seconds)); }

    /// HostActivity.<method>Calls
    int hostCalls(const char* method)
    {
        jclass host = env->FindClass(kHost);
        if (!host) return -1;
        jfieldID f = env->GetStaticFieldID(host, (std::string(method) + "Calls").c_str(), "I");
        return f ? env->GetStaticIntField(host, f) : -1;
    }
    std::string settingsText() const
    {
        std::ifstream in(dir.path() + "settings.dat");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static inline JavaVM* s_vm = nullptr;
    static inline JNIEnv* s_env = nullptr;
    static inline bool s_loaded = false;
    JNIEnv* env = nullptr;
    jclass driver = nullptr;
    /// The game's data folder for one test.
    struct DataDir {
        std::filesystem::path where =
            std::filesystem::temp_directory_path() / ("marel-native-" + std::to_string(::getpid()));
        DataDir() { std::filesystem::create_directories(where); }
        ~DataDir()
        {
            std::error_code ignored;
            std::filesystem::remove_all(where, ignored);
        }
        std::string path() const { return where.string() + "/"; }
    } dir;
};

TEST_F(MarelNativeFromJava, LaunchFramesBackgroundTouchesBackKeyAndShutdown)
{
    ASSERT_TRUE(launch());
    EXPECT_FALSE(launch()) << "a second launch is refused while the game runs";

    // Frames in the background leave the game where it was: still on the
    // splash, where the back key means nothing to the host.
    run(kSplashSeconds / 2);
    call("background", "()V");
    run(2 * kTitleReadySeconds);
    call("foreground", "()V");
    call("back", "()V");
    run(0.1);
    EXPECT_EQ(hostCalls("BackButtonClicked"), 0) << "the game ran on in the background";

    // On the title the back key goes to the host, and so does the rate
    // button once a grown-up has held two fingers on its gate for 3 s.
    run(kTitleReadySeconds - kSplashSeconds / 2);
    call("back", "()V");
    run(0.1);
    EXPECT_EQ(hostCalls("BackButtonClicked"), 1);
    call("tap", "(FF)V", jfloat(kRateX), jfloat(kRateY));
    EXPECT_EQ(hostCalls("openRateGame"), 0) << "not on one press";
    call("fingerDown", "(IFF)V", jint(0), jfloat(kSpotX), jfloat(kSpotY));
    call("fingerDown", "(IFF)V", jint(1), jfloat(kSpotX + 10), jfloat(kSpotY));
    run(3.2);
    call("fingerUp", "(IFF)V", jint(1), jfloat(kSpotX + 10), jfloat(kSpotY));
    call("fingerUp", "(IFF)V", jint(0), jfloat(kSpotX), jfloat(kSpotY));
    EXPECT_EQ(hostCalls("openRateGame"), 1);
    EXPECT_EQ(hostCalls("OpenMoreGame"), 0);

    call("shutdown", "()V");
    EXPECT_NE(settingsText().find("ONE_TIME_LOAD_KEY 1\n"), std::string::npos) << settingsText();
    EXPECT_TRUE(launch()) << "after shutdown the game can be launched again";
}

// The five calls an Android host needs for drawing and sound: a seed before
// launch, size and surface changes, and the mix pulled from the audio thread
// into a float array, as an AudioTrack in float mode takes it.
TEST_F(MarelNativeFromJava, SeedSurfaceAndSoundFromJava)
{
    call("seed", "(I)V", jint(7));
    ASSERT_TRUE(launch());
    jmethodID open = env->GetStaticMethodID(driver, "audioOpen", "(II)Z");
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(env->CallStaticBooleanMethod(driver, open, jint(4000), jint(2))) << "a rate out of range";
    EXPECT_TRUE(env->CallStaticBooleanMethod(driver, open, jint(48000), jint(2)));
    call("resize", "(II)V", jint(1280), jint(800));
    call("surfaceLost", "()V"); // no context was ever current here: nothing to lose
    jmethodID pull = env->GetStaticMethodID(driver, "pullWhilePlaying", "(IID)D");
    ASSERT_NE(pull, nullptr);
    // The music of the splash, 40 buffers of 1024 frames (0.85 s).
    const double energy = env->CallStaticDoubleMethod(driver, pull, jint(40), jint(1024), jdouble(2));
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_GT(energy, 1.0) << "no sound reached the Java array";
}

} // namespace
