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
#include "kit/tools/ToolStage.h"

#include <cstdint>
#include <string>

/// What every level scene is built on: the design space, the opening steps in
/// their fixed order, the back key and back button, and the kit parts a level
/// owns (blinks, dialogue player, hint hand, level-complete popup). A level
/// reaches the hint hand, its bursts and its praise through the stage face
/// (kit::ToolStage), the same as its tool mechanics; the sound helpers and
/// idle motion are kit's own functions; LEVEL_COMPLETE ends the level.
///
/// A level is its nodes, its timeline and a few tables:
///  - look(): background, particles, swimmers, hint-hand timing, fanfare;
///  - dialogue(): its lines (voice clips; their text and seconds are in the
///    caption table), speaker mask, the right-hand sign and both speakers'
///    lip series;
///  - one kit::BlinkPair per character, started with startBlink().
/// buildCharacters() makes the nodes (characters with kit::buildRig, props
/// with layerPicture and partPicture) and names the speakers' lips
/// (setSpeakerLips); startSchedules() starts swimmers, blinks and the opening
/// (startDialogue); dialogueEnded() is the ending after the last line,
/// lineShown() lets a line start something of its own.
///
/// The frame is also the stage a level's tool mechanics (kit::ToolTasks,
/// kit::Chooser, kit::ServeTasks) play on: the level owns them as members and
/// hands them `*this` as their kit::ToolStage.
class LevelFrame : public kit::DesignLayer, protected kit::ToolStage {
public:
    static constexpr float kParkX = kit::kParkX, kParkY = kit::kParkY;

    eng::Sprite* backButton() const { return Back_BTN; }
    eng::Sprite* hintHand() const { return m_hint.sprite(); }
    eng::Sprite* popupBackground() const { return m_popup.background(); }
    eng::Sprite* popupFrame() const { return m_popup.frame(); }
    eng::Button* homeButton() const { return m_popup.homeButton(); }
    eng::Button* replayButton() const { return m_popup.replayButton(); }
    eng::Button* nextButton() const { return m_popup.nextButton(); }
    eng::Sprite* backgroundSprite() const { return Background; }
    eng::ParticleSystem* ambientParticles() const { return BG_Particles; }
    /// The last fish or cloud sent; null once it has crossed and gone.
    eng::Sprite* swimmer() const { return Swimmer; }
    eng::Sprite* talkPanel() const { return m_talk.panel(); }
    eng::Sprite* speakerSign() const { return m_talk.sign(); }
    eng::Label* caption() const { return m_talk.caption(); }
    int32_t lineCounter() const { return m_talk.lineCounter(); }
    uint8_t speakerFlag() const { return m_talk.speakerFlag(); }
    const std::string& dialogueText(int slot) const { return m_talk.text(slot); }
    /// The frame as the stage of its tool mechanics: hint hand, bursts, praise.
    kit::ToolStage& stage() { return *this; }
    kit::CompletionPopup& popup() { return m_popup; }

    /// Sends the next fish or cloud across the screen.
    void Cloud_Method(float);
    /// Ends the level: input off, fanfare, progress stored, popup in.
    void LEVEL_COMPLETE() { m_popup.show(look().completeSound); }

protected:
    using HandSlide = kit::HintHand::Slide;

    /// What differs between the eight frames.
    struct Look {
        const char* background; ///< full-screen picture
        const char* particles;  ///< "BG_Bubble.plist" under the sea, "BG_Heart.plist" on land
        kit::Swimmers swimmers = kit::kFishSwimmers;
        HandSlide handSlide = HandSlide::Quick;
        const char* completeSound = "Sparkle_S_1.mp3"; ///< first sound of LEVEL_COMPLETE
        bool praiseSparkle = false;                    ///< praise() plays "Sparkle_S_1.mp3" first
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
    /// A prop's piece: a picture under `parent` at `at` in the parent's own
    /// units. (Characters are rigs: kit::buildRig.)
    eng::Sprite* partPicture(eng::Node* parent, const char* file, eng::Vec2 at, eng::Vec2 anchor = {0.5f, 0.5f},
                             int z = 0, bool mirrored = false);

    // Hooks, in the order initFrame calls them.
    virtual Look look() const = 0;
    virtual void initState() {}       ///< counters and flags of the level
    virtual void buildCharacters() {} ///< characters and props
    virtual void startSchedules() {}  ///< swimmers, blinks, the opening
    /// The scene's conversation (null: no talk panel, no lines).
    virtual const kit::Dialogue* dialogue() const { return nullptr; }
    /// Runs as line `line` (1-based) is shown.
    virtual void lineShown(int line) {}
    /// The level's ending, run as the last line ends.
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
    void startBlink(const kit::BlinkPair& eyes, eng::Sprite* eye) { m_eyes.start(eyes, eye); }
    /// The lips nodes of the left-hand and right-hand speakers.
    void setSpeakerLips(eng::Sprite* left, eng::Sprite* right) { m_talk.setSpeakerLips(left, right); }
    /// Shows the first line after `delaySeconds`.
    void startDialogue(float delaySeconds) { m_talk.start(delaySeconds); }

    // The design space's touch and key hooks: the level's rules, then the
    // back-button rule; the back key leaves for the level map.
    void touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override { levelTouchMoved(touch); }
    void touchEnded(eng::Touch* touch) override { levelTouchEnded(touch); }
    void backKey() override;
    /// The back button keeps clear of the edges on the new shape too.
    void relaidOut() override;

    /// Plays the tap, pops the button and leaves for the level map.
    void leaveByBackButton();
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
    void hintSlide(eng::Vec2 from, eng::Vec2 to) override { m_hint.slide(from.x, from.y, to.x, to.y); }
    void hintPulse(eng::Vec2 at) override { m_hint.pulse(at.x, at.y); }
    void hintPath(const std::vector<eng::Vec2>& points, bool rub) override { m_hint.path(points, rub); }
    void hintPark() override { m_hint.stop(); }
    void burst(eng::Node* at, const char* file) override { kit::burst(*this, at ? at : Background, file); }
    void praise() override { kit::Vocal_Sound(look().praiseSparkle); }

    // Frame fields (non-owning: the node tree owns every node).
    eng::Sprite* Background = nullptr;
    eng::Sprite* Swimmer = nullptr;
    eng::Sprite* Back_BTN = nullptr;
    eng::ParticleSystem* BG_Particles = nullptr;
    eng::EventListenerTouchOneByOne* m_touchListener = nullptr;
    eng::EventListenerKeyboard* m_keyListener = nullptr;

    // The kit parts the level owns.
    kit::Blinks m_eyes{*this};
    kit::DialoguePlayer m_talk{*this};
    kit::HintHand m_hint{*this};
    kit::CompletionPopup m_popup{*this};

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
