// The voice slot and the "play F" rule every scene plays its sounds by.
#include "app/Globals.h"
#include "kit/LevelFrame.h"
#include "kit/Sound.h"
#include "tests/kit/KitTest.h"

#include <gtest/gtest.h>
#include <map>

using testsupport::GameHarness;

namespace {

// The tests drive the kit's sound calls and read the result in three places: the trace, the audio
// engine, and the globals VocalSound (the id), VocalSoundFlag (slot taken) and MUSIC (the switch).
class SoundTest : public ::testing::Test {
protected:
    // A level that stays quiet for its first seconds.
    GameHarness h{kittest::startAt("CleanUp_Screen", 11)};
    void SetUp() override
    {
        // Lets the scene start and then drops what it traced, so effects()[0] is the first sound
        // the test itself plays.
        h.advance(0.1);
        h.trace().clear();
    }
    std::vector<eng::TraceEvent> effects() const { return h.events("effect"); }
};

TEST_F(SoundTest, StartSoundNeverStacksUntilStopped)
{
    kit::Start_Sound("Mask.mp3");
    kit::Start_Sound("Mask.mp3");
    // Another file is refused just like the same one: the flag holds the slot, whatever is playing
    // in it.
    kit::Start_Sound("Shower.mp3");
    ASSERT_EQ(effects().size(), 1u) << "a running tool sound is never restarted or stacked";
    // A copy, because effects() returns a temporary vector and a reference into it would dangle.
    const eng::TraceEvent e = effects()[0];
    EXPECT_EQ(e.str("file"), "Mask.mp3");
    EXPECT_TRUE(e.flag("loop"));
    EXPECT_EQ(VocalSound, e.integer("id"));
    EXPECT_EQ(VocalSoundFlag, 1);
    // The id in VocalSound is also the key of the audio engine's effect. This reference is read
    // before Stop_Sound, which removes the entry.
    const auto& played = h.audio().effects().at(unsigned(VocalSound));
    EXPECT_FLOAT_EQ(played.pitch, 1);
    EXPECT_FLOAT_EQ(played.pan, 0);
    EXPECT_FLOAT_EQ(played.gain, 1);

    kit::Stop_Sound();
    EXPECT_EQ(VocalSoundFlag, 0);
    EXPECT_EQ(kittest::stopTime(h, e.integer("id")), h.now());
    EXPECT_EQ(h.audio().effects().count(unsigned(e.integer("id"))), 0u);

    // The file refused above is accepted now, because the stop has cleared the flag.
    kit::Start_Sound("Shower.mp3");
    ASSERT_EQ(effects().size(), 2u);
    EXPECT_EQ(effects()[1].str("file"), "Shower.mp3");
}

TEST_F(SoundTest, SoundOffLeavesTheSlotFreeAndStopStillStops)
{
    // A made-up id that none of these calls returned, so any write to the slot would show.
    VocalSound = 77;
    // Only 1 counts as on: 2 and -1 silence all four ways of playing just as 0 does.
    for (int32_t off : {0, 2, -1}) {
        MUSIC = off;
        kit::Start_Sound("Mask.mp3");
        EXPECT_EQ(VocalSoundFlag, 0) << "MUSIC " << off;
        kit::Talk_Sound("Vocal_L1_1.mp3");
        kit::playEffect("Tap_1.mp3");
        kit::Vocal_Sound();
        EXPECT_TRUE(effects().empty()) << "MUSIC " << off;
        EXPECT_EQ(VocalSound, 77) << "sound off keeps the slot's id";
    }
    // Set by hand, since Start_Sound leaves the flag at 0 while sound is off. MUSIC is still -1
    // here from the loop's last round.
    VocalSoundFlag = 1;
    kit::Stop_Sound();
    EXPECT_EQ(VocalSoundFlag, 0);
    EXPECT_GE(kittest::stopTime(h, 77), 0) << "the stop request goes out with sound off too";

    MUSIC = 1;
    kit::Start_Sound("Mask.mp3");
    EXPECT_EQ(VocalSoundFlag, 1) << "switching sound on lets the next Start_Sound work";
    EXPECT_EQ(effects().size(), 1u);
}

TEST_F(SoundTest, TalkSoundKeepsTheIdButNotTheFlag)
{
    kit::Talk_Sound("Vocal_L1_3.mp3");
    ASSERT_EQ(effects().size(), 1u);
    EXPECT_FALSE(effects()[0].flag("loop"));
    EXPECT_EQ(VocalSound, effects()[0].integer("id"));
    EXPECT_EQ(VocalSoundFlag, 0);
    // VocalSound still holds the voice's id, yet the start goes through, so it is the flag that
    // decides and not the id.
    kit::Start_Sound("Mask.mp3");
    EXPECT_EQ(VocalSoundFlag, 1) << "a voice does not hold the slot against a tool sound";
}

TEST_F(SoundTest, PlayFDropsTheIdAndNeverLoops)
{
    VocalSound = 5;
    kit::playEffect("Tap_1.mp3");
    ASSERT_EQ(effects().size(), 1u);
    EXPECT_FALSE(effects()[0].flag("loop"));
    EXPECT_EQ(VocalSound, 5);
}

TEST_F(SoundTest, PraiseClipsAreOneToNineAndAboutEquallyLikely)
{
    // Nine clips give 1000 expected plays each; a clip drawn 1030 times adds 30 * 30 / 1000 = 0.9
    // to chi2.
    constexpr int kDraws = 9000;
    std::map<std::string, int> seen;
    for (int i = 0; i < kDraws; ++i)
        kit::Vocal_Sound();
    for (const auto& f : h.effectFiles())
        ++seen[f];
    // Nine different names here, and each of 1 to 9 found below, together rule out a number
    // outside that range.
    ASSERT_EQ(seen.size(), 9u);
    double chi2 = 0;
    for (int n = 1; n <= 9; ++n) {
        const std::string name = eng::format("Vocal_S_%d.mp3", n);
        // Must come before seen[name], which would insert a zero count for a missing clip.
        ASSERT_EQ(seen.count(name), 1u) << name;
        const double d = seen[name] - kDraws / 9.0;
        chi2 += d * d / (kDraws / 9.0);
    }
    // 8 degrees of freedom: 26.1 is the 0.1 % tail.
    EXPECT_LT(chi2, 26.1);
}

TEST(PraiseSound, CleaningLevelsSparkleBeforeTheirPraise)
{
    struct Case {
        const char* scene;
        bool sparkle;
    };
    for (const Case& c : {Case{"CleanUp_Screen", true}, Case{"Make_Human", true}, Case{"Fish_Screen", false},
                          Case{"Kiss_Screen", false}}) {
        GameHarness h(kittest::startAt(c.scene));
        h.advance(0.1);
        h.trace().clear();
        // Praise is asked of the level's stage and not of Vocal_Sound directly, because the
        // sparkle depends on the level.
        h.screen<LevelFrame>()->stage().praise();
        auto files = h.effectFiles();
        // Stops the test on a wrong count, since front() and back() need a list that is not empty.
        ASSERT_EQ(files.size(), c.sparkle ? 2u : 1u) << c.scene;
        if (c.sparkle) {
            EXPECT_EQ(files.front(), "Sparkle_S_1.mp3") << c.scene;
        }
        // rfind with position 0 matches only at the start of the name. The clip's number is
        // random, so only the prefix is checked.
        EXPECT_EQ(files.back().rfind("Vocal_S_", 0), 0u) << c.scene;
    }
}

constexpr double kFrame = 1.0 / 60;
using eng::AudioEngine;

// The music steps aside for every spoken clip while it plays; tool loops and
// other effects leave it alone, and with sound off nothing plays.

TEST(MusicDucking, SpokenClipsLowerTheMusicWhileTheyPlay)
{
    struct Case {
        const char* what;
        int32_t music;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*play)();
        bool ducks;
    };
    const Case cases[] = {
        {"dialogue line", 1, [] { kit::Talk_Sound("Vocal_L1_1.mp3"); }, true},
        {"praise", 1, [] { kit::Vocal_Sound(); }, true},
        {"announcement", 1, [] { kit::playVoice("Level_S3.mp3"); }, true},
        {"tool loop", 1, [] { kit::Start_Sound("Mask.mp3"); }, false},
        {"effect", 1, [] { kit::playEffect("Sparkle_S_7.mp3"); }, false},
        {"dialogue line, sound off", 0, [] { kit::Talk_Sound("Vocal_L1_1.mp3"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness g(kittest::startAt("CleanUp_Screen", 11));
        g.advance(0.1);
        MUSIC = c.music;
        // Makes sure that no voice of the scene's own is already lowering the music, which would
        // hide what the case does.
        ASSERT_EQ(g.audio().musicDuckDb(), 0);
        c.play();
        g.advance(AudioEngine::kDuckSeconds + kFrame);
        EXPECT_FLOAT_EQ(g.audio().musicDuckDb(), c.ducks ? AudioEngine::kDuckDb : 0);
        // The shortest spoken clip lasts 0.6 s: look again while each still plays.
        g.advance(0.3);
        EXPECT_FLOAT_EQ(g.audio().musicDuckDb(), c.ducks ? AudioEngine::kDuckDb : 0) << "held while it plays";
        // Every spoken clip is over within 1.5 s; then the music comes back.
        g.advance(1.5 + AudioEngine::kRestoreSeconds + kFrame);
        EXPECT_FLOAT_EQ(g.audio().musicDuckDb(), 0) << "back after the clip";
        // MUSIC is a global that outlives g, so the sound-off case would otherwise leave later
        // tests silent.
        MUSIC = 1;
    }
}

// After a line's voice is stopped the music comes back, evenly, over 0.3 s.
TEST_F(SoundTest, MusicComesBackEvenlyAfterTheVoice)
{
    kit::Talk_Sound("Vocal_L1_2.mp3");
    h.advance(0.5);
    ASSERT_FLOAT_EQ(h.audio().musicDuckDb(), AudioEngine::kDuckDb);
    kit::Stop_Sound();
    h.advance(AudioEngine::kRestoreSeconds / 2);
    // The tolerance is one frame's share of an even 0.3 s return, (1/60) / 0.3 = 1/18 of the full
    // depth, plus a little for rounding. kDuckDb is negative, hence the minus sign.
    EXPECT_NEAR(h.audio().musicDuckDb(), AudioEngine::kDuckDb / 2, -AudioEngine::kDuckDb * kFrame / 0.3 + 1e-4);
    h.advance(AudioEngine::kRestoreSeconds / 2 + kFrame);
    EXPECT_FLOAT_EQ(h.audio().musicDuckDb(), 0);
}

} // namespace
