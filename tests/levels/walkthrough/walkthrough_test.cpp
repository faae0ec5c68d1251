// The levels the child plays, each from its walkthrough script (and with the
// sound off): every step on time, the talk that follows, the level complete,
// the popup and home. One table, a row per level.
#include "app/Globals.h"
#include "levels/CleanUp_Screen.h"
#include "levels/Dinner_Screen.h"
#include "levels/Make_Human.h"
#include "levels/Meet_Man.h"
#include "tests/kit/KitTest.h"
#include "tests/levels/LevelTest.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using kittest::kFrame;
using kittest::pictureOf;
using testsupport::GameHarness;

namespace {

// Events land on whole frames, so one frame of slack is allowed; the tiny extra keeps rounding in
// the sums from failing a time that is exactly one frame off.
constexpr double kTol = kFrame + 1e-6;

/// The conversation after the tasks: line k is shown for seconds[k - 1],
/// then a 1 s gap.
struct Talk {
    // Seconds into the run. The start of each later line is worked out from this one, so a change
    // here shifts the whole talk.
    double firstLine;
    const char* voice; ///< the lines' voices, "%d" the line
    // Its size sets how many lines playTalk checks. princeSpeaks is read with the same index and
    // no bounds check, so the two lists must be equally long.
    std::vector<double> seconds;
    std::vector<bool> princeSpeaks;
    std::vector<std::pair<int, const char*>> texts; ///< captions of some lines, word for word
    // The closed mouths both must show once the last line is over.
    const char* princeLipsAtRest;
    const char* mermaidLipsAtRest;
    /// The prince's lips (true) or the mermaid's.
    std::function<const eng::Sprite*(const LevelFrame*, bool prince)> lips;
};

// Hides the level's class behind LevelFrame so that one table can hold every level. The cast is
// unchecked: T must be the class that the row's own start function creates.
template <class T> std::function<const eng::Sprite*(const LevelFrame*, bool)> lipsOf()
{
    return [](const LevelFrame* f, bool prince) {
        const auto* s = static_cast<const T*>(f);
        return prince ? s->princeLips() : s->mermaidLips();
    };
}

/// How often an effect plays over the run with the sound on.
struct Count {
    const char* file;
    // Both limits are inclusive, so equal numbers demand an exact count, and kAny as the upper one
    // leaves it open.
    size_t atLeast, atMost;
};

// One level's script and what is expected of it. The rows of kWalks fill these fields by position,
// so a new field must go in at the same place in each row.
struct Walk {
    const char* name;
    const char* scene;
    const char* script;
    std::function<LevelFrame*(GameHarness&, int32_t music)> start;
    std::function<int32_t(const LevelFrame*)> taskStep;
    /// Every change of Task_Step, from the walkthrough script's timings.
    std::vector<leveltest::Change> steps;
    // Allowed error for the steps alone. The rows set it a little above one frame, because their
    // step times are rounded decimals.
    double stepTol;
    /// When the level is complete ("COMP_LVL_1_KEY" stored as 1); a level
    /// that talks first is complete 1 s after its last line.
    double completeAt;
    // When this is set, completeAt in the row is not read: the time comes from the end of the
    // talk, and such rows leave it at 0.
    std::optional<Talk> talk;
    // When the scene switches back to Level_Screen, in seconds into the run.
    double homeAt;
    /// With the sound on: one "Sparkle_S_1.mp3" as each step ends.
    bool praisePerStep;
    /// Looping effects that must all be stopped by the end.
    std::vector<const char*> loops;
    // Checked only with the sound on, since a silent run must play no effect at all.
    std::vector<Count> counts;
    /// The level's own state once the popup is in.
    std::function<void(const LevelFrame*)> endState;
};

// Returns the level as its base class, which gives the start functions of all rows the same
// signature.
template <class T> LevelFrame* startLevel(GameHarness& h, const char* script, int32_t music)
{
    return leveltest::startWalkthrough<T>(h, script, music);
}

// The same unchecked cast as in lipsOf: T has to match the row's start function.
template <class T> std::function<int32_t(const LevelFrame*)> stepOf()
{
    return [](const LevelFrame* f) { return static_cast<const T*>(f)->taskStep(); };
}

// Builds the changes for levels whose step goes up by one each time. The first change leads to
// step 2, so {6.45, 7.5, 13.4} becomes 2 at 6.45 s, 3 at 7.5 s and 4 at 13.4 s. The dinner's steps
// jump about and are written out instead.
std::vector<leveltest::Change> countingUp(std::vector<double> at)
{
    std::vector<leveltest::Change> out;
    for (size_t k = 0; k < at.size(); ++k)
        out.push_back({at[k], int32_t(k + 2)});
    return out;
}

// One id for each time the effect was started, in order. A loop can start several times in a
// level, and each start has its own stop to look up.
std::vector<int64_t> idsOf(const GameHarness& h, const std::string& file)
{
    std::vector<int64_t> out;
    for (const auto& e : h.events("effect"))
        if (e.str("file") == file) out.push_back(e.integer("id"));
    return out;
}

/// Times "COMP_LVL_1_KEY" was stored as 1 (the first launch seeds it with 0).
std::vector<double> completions(const GameHarness& h)
{
    std::vector<double> out;
    for (const auto& e : h.events("store"))
        if (e.str("key") == "COMP_LVL_1_KEY" && e.integer("value") == 1) out.push_back(e.t);
    return out;
}

// Stands for "no upper limit" in a Count.
constexpr size_t kAny = 1000;
constexpr double kTrayFade = 2; // level 6: from the last task to the first line

// The cases keep pointers to these rows, so the table has to live as long as the tests run.
const Walk kWalks[] = {
    {"CleanUp",
     "CleanUp_Screen",
     "cleanup_screen.txt",
     [](GameHarness& h, int32_t music) { return startLevel<CleanUp_Screen>(h, "cleanup_screen.txt", music); },
     stepOf<CleanUp_Screen>(),
     countingUp({2.75, 5.433, 10.533, 15.433, 22.333}),
     kTol + 0.01,
     24.333,
     std::nullopt,
     28.5,
     true,
     {"Mask.mp3"},
     {{"Mask.mp3", 3, kAny}, {"Well_Done.mp3", 1, 1}, {"Slide.mp3", 1, kAny}},
     [](const LevelFrame* f) {
         // The row's start function made a CleanUp_Screen, so the cast back from the base class
         // holds.
         const auto* s = static_cast<const CleanUp_Screen*>(f);
         for (int i = 1; i <= 5; ++i) {
             EXPECT_EQ(s->tools().stain(i)->getOpacity(), 0) << i;
             EXPECT_EQ(s->tools().piece(i)->getTag(), kit::ToolTasks::kPieceOnPlate) << i;
         }
         EXPECT_EQ(s->faceStain()->getOpacity(), 0);
         EXPECT_EQ(s->tailStain()->getOpacity(), 0);
         EXPECT_EQ(s->tools().sprayCount(), 200);
     }},
    {"MakeHuman",
     "Make_Human",
     "make_human.txt",
     [](GameHarness& h, int32_t music) { return startLevel<Make_Human>(h, "make_human.txt", music); },
     stepOf<Make_Human>(),
     countingUp({6.7, 8.45, 9.95, 25.267, 28.950}),
     kTol + 0.01,
     30.950,
     std::nullopt,
     34.1,
     true,
     {"Shower.mp3", "Bubble_SFX.mp3", "Mask.mp3"},
     {{"Shower.mp3", 1, kAny},
      {"Bubble_SFX.mp3", 5, 5},
      {"Mask.mp3", 1, kAny},
      {"Well_Done.mp3", 1, 1},
      {"Slide.mp3", 1, kAny}},
     [](const LevelFrame* f) {
         const auto* s = static_cast<const Make_Human*>(f);
         // Flakes must end up on the plate, while spots stay where they are, marked as treated and
         // faded out.
         for (int i = 1; i <= 5; ++i) {
             EXPECT_EQ(s->flake(i)->getTag(), kit::ToolTasks::kPieceOnPlate) << i;
             EXPECT_EQ(s->spot(i)->getTag(), kit::ToolTasks::kSpotTreated) << i;
             EXPECT_EQ(s->spot(i)->getOpacity(), 0) << i;
         }
         EXPECT_EQ(s->legStain()->getOpacity(), 0);
         EXPECT_EQ(s->legs()->getOpacity(), 255);
         EXPECT_EQ(s->tail()->getOpacity(), 0);
         EXPECT_EQ(s->tools().sprayCount(), 200);
     }},
    // Tool 1 reaches its target at 1.45 s, tool 2 at 7.5 s, tool 3 at 8.4 s.
    {"MeetMan",
     "Meet_Man",
     "meet_man.txt",
     [](GameHarness& h, int32_t music) { return startLevel<Meet_Man>(h, "meet_man.txt", music); },
     stepOf<Meet_Man>(),
     countingUp({6.45, 7.5, 13.4}),
     kTol + 0.02,
     0,
     Talk{13.4 + kTrayFade,
          "Vocal_L6_%d.mp3",
          {1.5, 3, 4, 3.5, 3.5, 3.5, 2, 3.5, 3.5},
          {true, false, true, true, false, true, false, true, false},
          {{2, "Hi! I am a mermaid from the sea."}, {8, "It's nice to meet you. Will you come to dinner with me?"}},
          "MM_C1_Lips_1.png",
          "MM_C2_Lips_1.png",
          lipsOf<Meet_Man>()},
     57,
     false,
     {"Bubble_SFX.mp3", "Mask.mp3"},
     {{"Bubble_SFX.mp3", 1, kAny}, {"Mask.mp3", 1, kAny}, {"Well_Done.mp3", 1, 1}},
     {}},
    // The chooser's steps (10·k + 1 while row k is open), then the servings.
    {"DinnerScreen",
     "Dinner_Screen",
     "dinner_screen.txt",
     [](GameHarness& h, int32_t music) { return startLevel<Dinner_Screen>(h, "dinner_screen.txt", music); },
     stepOf<Dinner_Screen>(),
     {{1.0, 11},
      {6.5, 2},
      {7.0, 21},
      {12.0, 3},
      {12.5, 31},
      {17.5, 4},
      {18.0, 41},
      {23.0, 5},
      {23.5, 51},
      {28.5, 6},
      {29.0, 61},
      {34.0, 7},
      {37.15, 8},
      {40.15, 9},
      {43.10, 10},
      {46.15, 11}},
     kTol + 0.01,
     0,
     Talk{46.15 + 2,
          "Vocal_L7_%d.mp3",
          {1.5, 3.5, 1.5, 3.5, 3.5, 1.5, 3},
          {true, false, true, false, true, true, false},
          {{1, "You look so beautiful!"},
           {2, "Thank you so much! And you are so handsome."},
           {3, "Do you like this food?"},
           {4, "Yum! It's so tasty. Thank you for dinner."},
           {5, "I have loved you since the moment I saw you."},
           {6, "I love you."},
           {7, "Oh! I love you too, Charlie."}},
          "DS_C1_Lips_1.png",
          "DS_C2_Lips_1.png",
          lipsOf<Dinner_Screen>()},
     77,
     false,
     {},
     {{"Sparkle_S_2.mp3", 1, 1},
      {"Sparkle_S_3.mp3", 1, 1},
      {"Sparkle_S_4.mp3", 1, 1},
      {"Sparkle_S_5.mp3", 1, 1},
      {"Sparkle_S_6.mp3", 1, 1},
      {"Well_Done.mp3", 1, 1},
      {"Sparkle_S_7.mp3", 1, 1},
      {"Tap_6.mp3", 6, 6},
      {"Crush_S.mp3", 2, 2},
      {"Shower.mp3", 2, 2}},
     [](const LevelFrame* f) {
         // The table cloth and the drink are looked at after the popup is in, so this also shows
         // that serving and talking did not reset the choices.
         const auto* s = static_cast<const Dinner_Screen*>(f);
         EXPECT_EQ(pictureOf(s->tableCloth()), "DS_Table_Cloth_3.png") << "the last choice stays";
         EXPECT_EQ(pictureOf(s->drink(2)), "DS_Table_Drink_3.png");
     }},
};

// Points into kWalks instead of copying the row with all its lists and functions.
struct Case {
    const Walk* walk;
    int32_t music;
};

// GoogleTest finds this by the argument's type and uses it in failure messages; without it the
// case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.walk->name << (c.music == 1 ? " sound on" : " sound off");
}

// Each level twice, with sound and without: four rows give eight cases.
std::vector<Case> cases()
{
    std::vector<Case> out;
    // This must stay a reference. With a copy, &w would point at a loop variable that is gone
    // after each turn.
    for (const Walk& w : kWalks) {
        for (int32_t music : {1, 0})
            out.push_back({&w, music});
    }
    return out;
}

class LevelWalkthrough : public ::testing::TestWithParam<Case> {};

/// Plays the conversation's lines and checks each while it is up; `lastEnds`
/// is when the last one ends.
void playTalk(GameHarness& h, const LevelFrame* s, const Talk& talk, int32_t music, double& lastEnds)
{
    // Always the start of the line being checked.
    double at = talk.firstLine;
    lastEnds = at;
    for (int line = 1; line <= int(talk.seconds.size()); ++line) {
        SCOPED_TRACE(line);
        const double seconds = talk.seconds[size_t(line - 1)];
        // By 0.6 s the panel and caption must be fully in, and even the shortest line, 1.5 s, is
        // still running.
        h.advanceTo(at + 0.6);
        EXPECT_EQ(s->lineCounter(), line);
        EXPECT_EQ(s->caption()->getString(), s->dialogueText(line));
        EXPECT_EQ(s->caption()->getOpacity(), 255);
        EXPECT_EQ(s->talkPanel()->getOpacity(), 255);
        const bool prince = talk.princeSpeaks[size_t(line - 1)];
        EXPECT_EQ(s->speakerFlag(), prince ? 1 : 0);
        EXPECT_EQ(pictureOf(s->speakerSign()), prince ? "Talk_Sign_5.png" : "Talk_Sign_1.png");
        EXPECT_NEAR(s->speakerSign()->getPositionX(), prince ? 630 : 140, 0.01);
        EXPECT_GT(talk.lips(s, prince)->getNumberOfRunningActions(), 0u) << "the speaker's lips move";
        EXPECT_EQ(talk.lips(s, !prince)->getNumberOfRunningActions(), 0u) << "the other's rest";
        if (music == 1) {
            const std::string voice = eng::format(talk.voice, line);
            const auto voiced = kittest::timesOf(h, "effect", "file", voice);
            // A failure here leaves only this function, so the caller has to ask HasFatalFailure
            // before it goes on.
            ASSERT_EQ(voiced.size(), 1u);
            EXPECT_NEAR(voiced[0], at, kTol + 0.01);
            // Two frames past the end, so that the stop has been recorded, yet still inside the 1
            // s gap before the next line.
            h.advanceTo(at + seconds + 2 * kFrame);
            EXPECT_NEAR(kittest::stopTime(h, kittest::effectId(h, voice)), at + seconds, kTol + 0.01)
                << "cut at line end";
        }
        at += seconds + 1;
    }
    for (const auto& [line, text] : talk.texts)
        EXPECT_EQ(s->dialogueText(line), text) << line;
    // The loop also added a gap after the last line, which is taken off again. For Meet_Man that
    // is 52.4 - 1 = 51.4 s.
    lastEnds = at - 1;
    h.advanceTo(lastEnds + 0.6);
    EXPECT_EQ(s->talkPanel()->getOpacity(), 0);
}

TEST_P(LevelWalkthrough, PlaysFromTheFirstFrameToThePopupAndHome)
{
    const Walk& w = *GetParam().walk;
    const int32_t music = GetParam().music;
    GameHarness h(kittest::startAt(w.scene, 7));
    LevelFrame* s = w.start(h, music);
    ASSERT_NE(s, nullptr);

    // Every step when the script makes it, in order; the voice slot stays
    // unused while the sound is off.
    bool slotUsedWhileOff = false;
    // Half a second before the talk or the completion, which is still after the last step. In
    // CleanUp that is 23.833 s against a last step at 22.333 s.
    const double stepsUntil = (w.talk ? w.talk->firstLine : w.completeAt) - 0.5;
    // The second function gathers with |=, so a voice slot used only briefly still shows at the
    // end.
    const auto seen = leveltest::changesUntil(
        h, stepsUntil, [&] { return w.taskStep(s); }, [&] { slotUsedWhileOff |= music != 1 && VocalSoundFlag != 0; });
    EXPECT_FALSE(slotUsedWhileOff);
    // Must stop the test on a mismatch, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(seen.size(), w.steps.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].value, w.steps[i].value) << "change " << i + 1;
        EXPECT_NEAR(seen[i].at, w.steps[i].at, w.stepTol) << "change " << i + 1;
    }

    double completeAt = w.completeAt;
    if (w.talk) {
        double lastEnds = 0;
        playTalk(h, s, *w.talk, music, lastEnds);
        // After a fatal failure in playTalk, lastEnds still holds the start of the first line, and
        // every time derived from it would be wrong.
        if (HasFatalFailure()) return;
        completeAt = lastEnds + 1;
        EXPECT_EQ(pictureOf(w.talk->lips(s, true)), w.talk->princeLipsAtRest);
        EXPECT_EQ(pictureOf(w.talk->lips(s, false)), w.talk->mermaidLipsAtRest);
    }
    // Nothing stored two frames before, exactly one store two frames after: together these pin the
    // moment from both sides.
    h.advanceTo(completeAt - 2 * kFrame);
    EXPECT_TRUE(completions(h).empty());
    h.advanceTo(completeAt + 2 * kFrame);
    const auto stored = completions(h);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NEAR(stored[0], completeAt, kTol + 0.01);
    EXPECT_EQ(COMP_LVL_1, 1);

    h.advanceTo(w.homeAt - kFrame);
    EXPECT_EQ(s->popupBackground()->getOpacity(), 255);
    EXPECT_EQ(s->popupFrame()->getPosition(), s->D(512, 384));
    // A row may leave endState empty, as MeetMan does, and calling an empty std::function throws.
    if (w.endState) w.endState(s);
    // From here on only recorded events and the table are used, not s, because its scene has been
    // replaced.
    h.advanceTo(w.homeAt + 1.1);
    EXPECT_EQ(kittest::sceneSwitches(h).back(), "Level_Screen@1.0");
    EXPECT_NEAR(h.events("scene").back().t, w.homeAt, kTol);

    // The silent run ends here. All timings above were held to the same table, so sound cannot
    // change the pace of a level.
    if (music != 1) {
        EXPECT_TRUE(h.effectFiles().empty());
        return;
    }
    if (w.praisePerStep) {
        const auto praise = kittest::timesOf(h, "effect", "file", "Sparkle_S_1.mp3");
        ASSERT_EQ(praise.size(), seen.size());
        for (size_t k = 0; k < praise.size(); ++k)
            EXPECT_NEAR(praise[k], seen[k].at, kTol) << k;
    }
    for (const char* loop : w.loops) {
        const auto ids = idsOf(h, loop);
        // Without this check, a loop that never started would pass the test below with nothing to
        // look at.
        EXPECT_FALSE(ids.empty()) << loop;
        for (int64_t id : ids)
            EXPECT_GE(kittest::stopTime(h, id), 0) << loop << " " << id << " stopped";
    }
    const auto played = h.effectFiles();
    for (const Count& c : w.counts) {
        const auto n = size_t(std::count(played.begin(), played.end(), c.file));
        EXPECT_GE(n, c.atLeast) << c.file;
        EXPECT_LE(n, c.atMost) << c.file;
    }
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique,
// hence "CleanUpSoundOn" here and the spaced form only in PrintTo.
INSTANTIATE_TEST_SUITE_P(Levels, LevelWalkthrough, ::testing::ValuesIn(cases()), [](const auto& info) {
    return std::string(info.param.walk->name) + (info.param.music == 1 ? "SoundOn" : "SoundOff");
});

} // namespace
