// The dialogue sequencer, run on a small conversation of its own so that the
// timing rules are checked apart from any level's table.
#include "app/Globals.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "kit/DialoguePlayer.h"
#include "kit/LevelFrame.h"
#include "tests/kit/KitTest.h"

#include <gtest/gtest.h>
#include <set>

using kittest::kFrame;
using testsupport::GameHarness;

namespace {

// A step due at time t runs in the first frame at or after t, so it can show up to one frame late;
// the extra 1e-6 takes up rounding in the summed clock.
constexpr double kTol = kFrame + 1e-6;
constexpr float kStartSeconds = 3;

// Picture 1 is left out of both talking lists because it is the closed mouth each pair rests on. A
// rest picture seen while its speaker talks is therefore a failure, not a talking frame.
const kit::LipSeries kLeftLips{"BP_C1_Lips_%d.png", {2, 3}, 0.3f};
const kit::LipSeries kRightLips{"Witch_Lips_%d.png", {2, 3, 4}, 0.2f};

// Lines 1 and 3 are the right-hand speaker's.
const kit::Dialogue kTalk{
    {
        {"Vocal_L1_1.mp3"}, // 2 s
        {"Vocal_L6_1.mp3"}, // 1.5 s
        {"Vocal_L1_4.mp3"}, // 3 s
        {"Vocal_L8_3.mp3"}, // 1 s
    },
    0b1010,
    "Talk_Sign_4.png",
    kLeftLips,
    kRightLips,
};

// The probe's hooks have no harness at hand, so they read the time from the running engine's
// trace. The tests subtract t0, which comes from h.now(), so the two must stay the same clock.
double virtualNow()
{
    return eng::Engine::get()->trace().now();
}

} // namespace

// A scene that is nothing but two pairs of lips and the conversation above.
class TalkProbe : public LevelScene<TalkProbe> {
public:
    // Line number, counted from 1, and virtual time for each call of the lineShown hook.
    std::vector<std::pair<int, double>> shown;
    // Stays -1 until the dialogueEnded hook runs.
    double endedAt = -1;
    eng::Sprite* leftLips = nullptr;
    eng::Sprite* rightLips = nullptr;

protected:
    Look look() const override { return {"Play_BG_2.png", "BG_Bubble.plist", kit::Swimmers{}}; }
    void buildCharacters() override
    {
        leftLips = layerPicture("BP_C1_Lips_1.png", {300, 400});
        rightLips = layerPicture("Witch_Lips_1.png", {700, 400});
        // The left pair goes first. It speaks the lines whose bit in the mask is clear, and
        // swapping the two would animate the silent speaker.
        setSpeakerLips(leftLips, rightLips);
    }
    void startSchedules() override { startDialogue(kStartSeconds); }
    // Hands out a pointer to a file-level constant, so the conversation outlives every probe scene
    // that reads it.
    const kit::Dialogue* dialogue() const override { return &kTalk; }
    void lineShown(int line) override { shown.push_back({line, virtualNow()}); }
    void dialogueEnded() override { endedAt = virtualNow(); }
};

namespace {

// Line k is shown at kShowAt[k] and stopped kTalk.lines[k - 1].seconds() later.
constexpr double kShowAt[] = {0, 3, 3 + 2 + 1, 6 + 1.5 + 1, 8.5 + 3 + 1};
constexpr double kEndAt = 12.5 + 1;

// Puts the probe scene in place of a real level and measures all times from t0, the moment just
// before the probe is created.
class DialogueTest : public ::testing::Test {
protected:
    GameHarness h{kittest::startAt("Fish_Screen", 2)};
    TalkProbe* talk = nullptr;
    double t0 = 0;

    // Also called by hand to start a second round on the same harness, so it must reset all that a
    // round reads: t0, the probe pointer and the trace.
    void SetUp() override
    {
        h.advance(0.1);
        t0 = h.now();
        eng::Engine::get()->director().replaceScene(TalkProbe::createScene());
        // The switch takes effect in the next frame, so the probe can only be fetched after this
        // step.
        h.step();
        talk = h.screen<TalkProbe>();
        ASSERT_NE(talk, nullptr);
        // voiceId and stopTime return the first match in the trace. Events kept from an earlier
        // scene or round would be taken for this one's.
        h.trace().clear();
    }
    /// Runs to `t` seconds after the probe scene was created.
    void at(double t) { h.advanceTo(t0 + t); }
    // Takes the line number from 1 and gives -1 while that line's clip has not been played.
    int64_t voiceId(int line) { return kittest::effectId(h, kTalk.lines[size_t(line - 1)].voice); }
};

TEST_F(DialogueTest, LinesKeepTheirSecondsAndOneSecondGapsWithSoundOnOrOff)
{
    for (int32_t music : {1, 0}) {
        SCOPED_TRACE(music ? "sound on" : "sound off");
        // The second round needs a fresh probe, as the first has already talked to its end.
        // Without the trace cleared in SetUp, the voices of the first round would break the check
        // for -1 below.
        if (music == 0) SetUp();
        MUSIC = music;
        // Two seconds past the ending, so that a surplus line would be counted too.
        at(kEndAt + 2);
        ASSERT_EQ(talk->shown.size(), 4u);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(talk->shown[size_t(k - 1)].first, k);
            EXPECT_NEAR(talk->shown[size_t(k - 1)].second - t0, kShowAt[k], kTol) << "line " << k;
            const int64_t id = voiceId(k);
            // With sound off only the voice checks are skipped; the times at which lines are shown
            // are held to the same table in both rounds.
            if (music != 1) {
                EXPECT_EQ(id, -1) << "no voice with sound off";
                continue;
            }
            ASSERT_GE(id, 0) << "line " << k;
            const auto voices = kittest::timesOf(h, "effect", "file", kTalk.lines[size_t(k - 1)].voice);
            EXPECT_NEAR(voices.at(0) - t0, kShowAt[k], kTol);
            EXPECT_NEAR(kittest::stopTime(h, id) - t0, kShowAt[k] + kTalk.lines[size_t(k - 1)].seconds(), kTol);
        }
        EXPECT_NEAR(talk->endedAt - t0, kEndAt, kTol) << "the ending comes at the same moment either way";
    }
}

TEST_F(DialogueTest, AVoiceStillPlayingIsCutOffWhenItsLineEnds)
{
    // One second into a two-second line, so the voice is still among the playing effects.
    at(kShowAt[1] + 1);
    const int64_t id = voiceId(1);
    ASSERT_GE(id, 0);
    EXPECT_EQ(VocalSound, id);
    EXPECT_EQ(h.audio().effects().count(unsigned(id)), 1u);
    // The line has just used up its 2 s. Its effect must be gone from the audio's table by now,
    // and the global flag must read 0.
    at(kShowAt[1] + 2 + kTol);
    EXPECT_EQ(h.audio().effects().count(unsigned(id)), 0u);
    EXPECT_EQ(VocalSoundFlag, 0);
}

TEST_F(DialogueTest, SignAndLipsFollowTheSpeaker)
{
    struct Expect {
        bool right;
        const char* sign;
        eng::Vec2 signAt;
    };
    const Expect byLine[] = {{},
                             {true, "Talk_Sign_4.png", {630, 150}},
                             {false, "Talk_Sign_1.png", {140, 150}},
                             {true, "Talk_Sign_4.png", {630, 150}},
                             {false, "Talk_Sign_1.png", {140, 150}}};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(eng::format("line %d", k));
        const Expect& e = byLine[k];
        // One frame after the line is due, when the switch of sign and lips has surely run.
        at(kShowAt[k] + kFrame);
        EXPECT_EQ(talk->speakerFlag(), e.right ? 1 : 0);
        EXPECT_EQ(kittest::pictureOf(talk->speakerSign()), e.sign);
        EXPECT_EQ(talk->speakerSign()->getPosition(), e.signAt);
        eng::Sprite* speaking = e.right ? talk->rightLips : talk->leftLips;
        eng::Sprite* silent = e.right ? talk->leftLips : talk->rightLips;
        const kit::LipSeries& lips = e.right ? kRightLips : kLeftLips;
        EXPECT_EQ(silent->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(kittest::pictureOf(silent), (e.right ? kLeftLips : kRightLips).restPicture());
        // The speaker's mouth goes through its talking frames only.
        std::set<std::string> frames;
        const double end = t0 + kShowAt[k] + kTalk.lines[size_t(k - 1)].seconds() - kFrame;
        // Stops stepping short of the line's end. One frame more could catch the mouth closing and
        // add the rest picture to the set.
        while (h.now() + kFrame < end) {
            h.step();
            frames.insert(kittest::pictureOf(speaking));
        }
        std::set<std::string> talking;
        for (int f : lips.talkFrames)
            talking.insert(lips.picture(f));
        // Comparing whole sets checks two things at once: each talking frame was seen, and no
        // other picture was.
        EXPECT_EQ(frames, talking);
        // Line over: both mouths closed and still, whoever spoke.
        at(kShowAt[k] + kTalk.lines[size_t(k - 1)].seconds() + kTol);
        for (auto* l : {talk->leftLips, talk->rightLips})
            EXPECT_EQ(l->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(kittest::pictureOf(talk->leftLips), "BP_C1_Lips_1.png");
        EXPECT_EQ(kittest::pictureOf(talk->rightLips), "Witch_Lips_1.png");
    }
}

TEST_F(DialogueTest, PanelStaysUpFromTheFirstLineToTheLastThenAllIsHidden)
{
    EXPECT_EQ(talk->talkPanel()->getOpacity(), 0);
    EXPECT_EQ(talk->speakerSign()->getOpacity(), 0);
    EXPECT_EQ(talk->talkPanel()->getLocalZOrder(), 10);
    EXPECT_EQ(talk->talkPanel()->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_EQ(talk->talkPanel()->getPosition(), talk->D(512, 0));
    for (double t : {3.6, 5.5, 7.0, 8.0, 10.0, 12.6}) {
        at(t);
        EXPECT_EQ(talk->talkPanel()->getOpacity(), 255) << "t " << t;
    }
    // The fade-out begins at 13.5 and takes half a second.
    at(kEndAt + 0.5 + kTol);
    EXPECT_EQ(talk->talkPanel()->getOpacity(), 0);
    EXPECT_EQ(talk->speakerSign()->getOpacity(), 0);
    // The counter rests one past the last line, which is how the end of a four-line talk reads.
    EXPECT_EQ(talk->lineCounter(), 5);
    EXPECT_FALSE(talk->isScheduled("Talk_Show"));
    at(kEndAt + 20);
    EXPECT_EQ(talk->shown.size(), 4u) << "Talk_Show never runs again";
    EXPECT_EQ(talk->lineCounter(), 5);
}

TEST_F(DialogueTest, CaptionShowsEachLineAndFadesBetweenThem)
{
    eng::Label* caption = talk->caption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getParent(), talk->talkPanel());
    EXPECT_EQ(caption->getPosition(), eng::Vec2(377, 91));
    EXPECT_EQ(caption->getString(), std::string(kTalk.lines[0].text())) << "made with the text of line 1";
    EXPECT_EQ(caption->getOpacity(), 0);
    EXPECT_FLOAT_EQ(caption->getFontSize(), 30);
    EXPECT_EQ(caption->getDimensions(), eng::Size(600, 0));
    EXPECT_EQ(caption->getAlignment(), eng::TextHAlignment::CENTER);
    EXPECT_EQ(caption->getTextColor(), eng::Color4B::WHITE);
    EXPECT_TRUE(caption->hasFont()) << "arial.ttf";
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(eng::format("line %d", k));
        const double end = kShowAt[k] + kTalk.lines[size_t(k - 1)].seconds();
        at(kShowAt[k] + 0.25);
        EXPECT_EQ(caption->getString(), std::string(kTalk.lines[size_t(k - 1)].text()));
        if (k == 1) {
            EXPECT_GT(caption->getOpacity(), 0);
            EXPECT_LT(caption->getOpacity(), 255);
        } else {
            EXPECT_EQ(caption->getOpacity(), 255) << "it replaces the line before without a blank";
        }
        if (end > kShowAt[k] + 0.5 + kTol) { // a half-second line starts fading out as it is fully in
            at(kShowAt[k] + 0.5 + kTol);
            EXPECT_EQ(caption->getOpacity(), 255);
            EXPECT_EQ(talk->speakerSign()->getOpacity(), 255);
        }
        at(end + 0.5 + kTol);
        // The line stays on the panel until the next replaces it; the last goes.
        const uint8_t left = k == 4 ? 0 : 255;
        EXPECT_EQ(caption->getString(), std::string(kTalk.lines[size_t(k - 1)].text()));
        EXPECT_EQ(caption->getOpacity(), left);
        EXPECT_EQ(talk->speakerSign()->getOpacity(), left);
    }
}

TEST_F(DialogueTest, TextsFillSlotsOneToN)
{
    // Slots -1, 0, 5 and 6 lie outside the four lines and must give an empty text instead of
    // reaching past the table.
    for (int slot = -1; slot <= 6; ++slot) {
        const std::string expected = slot >= 1 && slot <= 4 ? std::string(kTalk.lines[size_t(slot - 1)].text()) : "";
        EXPECT_EQ(talk->dialogueText(slot), expected) << "slot " << slot;
    }
}

TEST_F(DialogueTest, ALongConversationKeepsEveryCaption)
{
    // Thirty-three lines: more than any level has, and past the speaker mask's bits.
    kit::Dialogue longTalk{{}, 0b10, "Talk_Sign_4.png", kLeftLips, kRightLips};
    // Odd and even lines use different clips, so a slot that is off by one is compared with the
    // other clip's text.
    for (int k = 1; k <= 33; ++k)
        longTalk.lines.push_back({k % 2 ? "Vocal_L7_7.mp3" : "Vocal_L6_2.mp3"});
    // The player keeps to the table it is pointed at, and longTalk is declared first so that it is
    // destroyed after the player. The conversation is never started here.
    kit::DialoguePlayer player(*talk);
    player.setDialogue(&longTalk);
    for (int k = 1; k <= 33; ++k) {
        EXPECT_FALSE(player.text(k).empty()) << "line " << k;
        EXPECT_EQ(player.text(k), std::string(longTalk.lines[size_t(k - 1)].text())) << "line " << k;
    }
    EXPECT_EQ(player.text(34), "");
    EXPECT_TRUE(longTalk.rightSpeaks(1));
    EXPECT_FALSE(longTalk.rightSpeaks(33)) << "past the mask: the left-hand speaker";
}

TEST_F(DialogueTest, LeavingMidLineCancelsTheRestAndStopsTheVoice)
{
    at(kShowAt[2] + 0.5);
    const int64_t id = voiceId(2);
    ASSERT_GE(id, 0);
    // The key replaces the probe scene, so nothing after this may read through talk.
    h.key(eng::kKeyBack);
    EXPECT_GE(kittest::stopTime(h, id), 0) << "the level map's creation stops the voice";
    at(kEndAt + 2);
    EXPECT_EQ(voiceId(3), -1);
    EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{"Level_Screen@0.5"}));
}

} // namespace
