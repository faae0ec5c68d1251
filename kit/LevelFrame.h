#pragma once
#include "engine/director/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "kit/Blinks.h"
#include "kit/CompletionPopup.h"
#include "kit/DesignSpace.h"
#include "kit/Dialogue.h"
#include "kit/DialoguePlayer.h"
#include "kit/HintHand.h"
#include "kit/IdleMotion.h"
#include "kit/Particles.h"
#include "kit/SceneRegistry.h"
#include "kit/Sound.h"
#include "kit/ToolStage.h"

#include <cstdint>
#include <string>

/// What every level scene is built on: the design space, the opening steps in
/// their fixed order, the back key and back button, and the kit parts a level
/// owns (blinks, dialogue player, hint hand, level-complete popup). The names
/// the levels call (Talk_Show, Hand_Move_Action, LEVEL_COMPLETE ...) forward
/// to those parts.
///
/// A level is its nodes, its timeline and a few tables:
///  - look(): background, particles, swimmers, hint-hand timing, fanfare;
///  - dialogue(): its lines (voice clips; their text and seconds are in the
///    caption table), speaker mask, the right-hand sign and both speakers'
///    lip series;
///  - one kit::BlinkPair per character, started with startBlink().
/// buildCharacters() makes the nodes (layerPicture, holderPicture,
/// partPicture) and names the speakers' lips (setSpeakerLips); startSchedules()
/// starts swimmers, blinks and the opening (startDialogue); dialogueEnded() is
/// the ending after the last line, lineShown() lets a line start something of
/// its own.
///
/// The frame is also the stage a level's tool mechanic (ToolTasks,
/// kit::Chooser, kit::ServeTasks) plays on: the level owns the mechanic as a
/// member and hands it `*this` as its kit::ToolStage.
class LevelFrame : public kit::DesignLayer, protected kit::ToolStage {
public:
    static constexpr float kParkX = kit::kParkX, kParkY = kit::kParkY;

    eng::Sprite* backButton() const { return Back_BTN; }
    eng::Sprite* hintHand() const { return Hint.sprite(); }
    eng::Sprite* popupBackground() const { return Popup.background(); }
    eng::Sprite* popupFrame() const { return Popup.frame(); }
    eng::Button* homeButton() const { return Popup.homeButton(); }
    eng::Button* replayButton() const { return Popup.replayButton(); }
    eng::Button* nextButton() const { return Popup.nextButton(); }
    eng::Sprite* backgroundSprite() const { return Background; }
    eng::ParticleSystem* ambientParticles() const { return BG_Particles; }
    /// The last fish or cloud sent; null once it has crossed and gone.
    eng::Sprite* swimmer() const { return Swimmer; }
    eng::Sprite* talkPanel() const { return Talk.panel(); }
    eng::Sprite* speakerSign() const { return Talk.sign(); }
    eng::Label* caption() const { return Talk.caption(); }
    int32_t lineCounter() const { return Talk.lineCounter(); }
    uint8_t speakerFlag() const { return Talk.speakerFlag(); }
    const std::string& dialogueText(int slot) const { return Talk.text(slot); }

    // --- sound helpers (the voice slot and the "play F" rule live in kit/Sound)
    void Start_Sound(const std::string& file) { kit::Start_Sound(file); }
    void Stop_Sound() { kit::Stop_Sound(); }
    void Talk_Sound(const std::string& file) { kit::Talk_Sound(file); }
    void Vocal_Sound() { kit::Vocal_Sound(look().praiseSparkle); }

    // --- idle motion
    void SKEW_ACT(eng::Node* node) { kit::SKEW_ACT(node); }
    /// Sends the next fish or cloud across the screen.
    void Cloud_Method(float);

    // --- dialogue (kit::DialoguePlayer)
    /// Shows the line whose number is the line counter.
    void Talk_Show(float) { Talk.show(); }
    /// Ends the current line: the next one follows after a 1 s gap, or, after
    /// the last, the panel fades out and the level's ending runs.
    void Talk_Stop(float) { Talk.stop(); }

    // --- hint hand (kit::HintHand)
    /// Loops the hand from design (x1, y1) to design (x2, y2).
    void Hand_Move_Action(float x1, float y1, float x2, float y2) { Hint.slide(x1, y1, x2, y2); }
    /// Pulses the hand at design (x, y).
    void Hand_Scale_Action(float x, float y) { Hint.pulse(x, y); }
    /// Stops the hand, restores its scale and parks it.
    void Stop_Hand_Arrow() { Hint.stop(); }

    // --- level complete (kit::CompletionPopup)
    /// Ends the level: input off, fanfare, progress stored, popup in.
    void LEVEL_COMPLETE() { Popup.show(look().completeSound); }
    /// A particle burst from `file` at `node`'s position, above the popup.
    void Posi_Part(eng::Node* node, const std::string& file) { kit::burst(*this, node, file); }
    void Home_Click(eng::Button* button) { Popup.homeClick(button); }
    void Replay_Click(eng::Button* button) { Popup.replayClick(button); }

protected:
    using HandSlide = kit::HintHand::Slide;

    /// What differs between the eight frames.
    struct Look {
        const char* background; ///< full-screen picture
        const char* particles;  ///< "BG_Bubble.plist" under the sea, "BG_Heart.plist" on land
        kit::Swimmers swimmers = kit::kFishSwimmers;
        HandSlide handSlide = HandSlide::Quick;
        const char* completeSound = "Sparkle_S_1.mp3"; ///< first sound of LEVEL_COMPLETE
        bool praiseSparkle = false;                    ///< Vocal_Sound plays "Sparkle_S_1.mp3" first
        /// Design ranges whose pictures stand together on a wider screen
        /// (a character and what lies on her); static storage.
        std::span<const kit::KeepTogether> keepTogether = {};
        /// The bars' colour on screens narrower than 4:3 or wider than 21:9.
        eng::Color3B bars = kit::kDefaultBars;
    };

    /// Runs the opening steps; returns false only when the base layer fails.
    bool initFrame();

    // Building blocks of the characters.
    /// A picture on the layer at design point `at`, at the pictures' scale.
    eng::Sprite* layerPicture(const char* file, eng::Vec2 at, int z = 0);
    /// A character's holder: its full body picture on the layer, scaled, kept
    /// at opacity 0 so that only its children show.
    eng::Sprite* holderPicture(const char* file, eng::Vec2 at, int z);
    /// A body part: a picture under `parent` at `at` in the parent's own units.
    eng::Sprite* partPicture(eng::Node* parent, const char* file, eng::Vec2 at, eng::Vec2 anchor = {0.5f, 0.5f},
                             int z = 0, bool mirrored = false);

    // Hooks, in the order initFrame calls them.
    virtual Look look() const = 0;
    virtual void initState() {}       ///< counters and flags of the level
    virtual void buildCharacters() {} ///< characters and props
    virtual void startSchedules() {}  ///< swimmers, blinks, the opening
    /// The scene's conversation (null: no talk panel, no Talk_Show).
    virtual const kit::Dialogue* dialogue() const { return nullptr; }
    /// Runs at the start of Talk_Show for line `line` (1-based).
    virtual void lineShown(int line) {}
    /// The level's ending, run by Talk_Stop after the last line.
    virtual void dialogueEnded() {}
    /// A level's own touch rules, run after the touch point is stored and
    /// before the back-button rule (activity levels).
    virtual void levelTouchBegan(eng::Touch*) {}
    virtual void levelTouchMoved(eng::Touch*) {}
    virtual void levelTouchEnded(eng::Touch*) {}
    /// Whether the level's own rules took the touch that just began (a tool
    /// taken or held, a desk or button of its tray); a touch nothing takes
    /// gets a small answer from the scene.
    virtual bool levelTookTouch() const { return false; }
    /// A new scene of this same level (the popup's replay).
    virtual eng::Scene* createSameLevel() const = 0;

    /// The swimmer schedule: Cloud_Method every 4..8 s (drawn once).
    void startSwimmers();
    /// Starts one character's blink cycle on `eye` (the eye node or the eyelid).
    void startBlink(const kit::BlinkPair& eyes, eng::Sprite* eye) { Eyes.start(eyes, eye); }
    /// Blink members of the scenes forward here; `slot` is the order of startBlink.
    void Eye_Close(size_t slot) { Eyes.close(slot); }
    void Eye_Open(size_t slot) { Eyes.open(slot); }
    /// The lips nodes of the left-hand and right-hand speakers.
    void setSpeakerLips(eng::Sprite* left, eng::Sprite* right) { Talk.setSpeakerLips(left, right); }
    /// Schedules the first Talk_Show.
    void startDialogue(float delaySeconds) { Talk.start(delaySeconds); }

    // The design space's touch and key hooks: the level's rules, then the
    // back-button rule; the back key leaves for the level map.
    void touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override { levelTouchMoved(touch); }
    void touchEnded(eng::Touch* touch) override { levelTouchEnded(touch); }
    void backKey() override;
    /// The back button keeps clear of the edges on the new shape too.
    void relaidOut() override;

    /// Plays the tap, pops the button and leaves for the level map.
    void Back_Button_Rule();
    /// The answer to a touch nothing took: a character under the finger
    /// sways and blinks (and giggles, at most every 2 s and never over a voice); the
    /// background gives a few bubbles (sea) or sparkles (land) there.
    void answerTouch();

    // --- the stage of the level's tool mechanic (kit::ToolStage)
    kit::StageScale stageScale() const override { return kit::StageScale(layout()); }
    eng::Vec2 stageTouch() const override { return touchPoint; }
    void addToStage(eng::Node* node, int z) override { addChild(node, z); }
    void stageOnce(std::function<void(float)> step, float seconds, const char* key) override
    {
        scheduleOnce(std::move(step), seconds, key);
    }
    void stageEvery(std::function<void(float)> step, float seconds, const char* key) override
    {
        schedule(std::move(step), seconds, key);
    }
    void stageUnschedule(const char* key) override { unschedule(key); }
    void holdInput(bool held) override;
    void hintSlide(eng::Vec2 from, eng::Vec2 to) override { Hint.slide(from.x, from.y, to.x, to.y); }
    void hintPulse(eng::Vec2 at) override { Hint.pulse(at.x, at.y); }
    void hintPath(const std::vector<eng::Vec2>& points, bool rub) override { Hint.path(points, rub); }
    void hintPark() override { Hint.stop(); }
    void burst(eng::Node* at, const char* file) override { Posi_Part(at ? at : Background, file); }
    void praise() override { Vocal_Sound(); }

    // Frame fields (non-owning: the node tree owns every node).
    eng::Sprite* Background = nullptr;
    eng::Sprite* Swimmer = nullptr;
    eng::Sprite* Back_BTN = nullptr;
    eng::ParticleSystem* BG_Particles = nullptr;
    eng::EventListenerTouchOneByOne* TouchListener = nullptr;
    eng::EventListenerKeyboard* KeyListener = nullptr;

    // The kit parts the level owns.
    kit::Blinks Eyes{*this};
    kit::DialoguePlayer Talk{*this};
    kit::HintHand Hint{*this};
    kit::CompletionPopup Popup{*this};

private:
    eng::Node* m_swaying = nullptr; ///< the character now swaying, or null
    bool m_giggleResting = false;
};

/// The factories every level class has (`create()`, `createScene()`), its
/// init, and the popup's replay as a new scene of the same class.
template <class T> class LevelScene : public kit::Factories<T, LevelFrame> {
public:
    bool init() override { return LevelFrame::initFrame(); }

protected:
    eng::Scene* createSameLevel() const override
    {
        // By name, so the new copy carries the same trace name; a level the
        // registry does not know (a test's own) is made directly.
        const eng::Node* scene = this->getParent();
        if (scene && kit::scenes().has(scene->getName())) return kit::scenes().create(scene->getName());
        return T::createScene();
    }
};
