#pragma once
#include "engine/director/EventDispatcher.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "kit/Dialogue.h"
#include "kit/IdleMotion.h"
#include "kit/Sound.h"

#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

/// What every level scene is built on: the design-space rule (sx, sy), the
/// opening steps in their fixed order, the back key and back button, the touch
/// point, the sound helpers, the idle motions, the dialogue sequencer, the hint
/// hand and the level-complete popup.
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
class LevelFrame : public eng::Layer {
public:
    /// Design point (5000000, 5000000): where nodes out of play wait.
    static constexpr float kParkX = 5000000, kParkY = 5000000;

    float getSX() const { return sx; }
    float getSY() const { return sy; }
    /// Design point to layer position.
    eng::Vec2 D(float x, float y) const { return {x * sx, y * sy}; }
    eng::Vec2 D(eng::Vec2 p) const { return D(p.x, p.y); }
    /// Gives a node scale (sx, sy).
    void scaled(eng::Node* n) const { n->setScale(sx, sy); }
    eng::Vec2 parkPosition() const { return D(kParkX, kParkY); }

    eng::Vec2 getTouchPoint() const { return touchPoint; }
    eng::Sprite* backButton() const { return Back_BTN; }
    eng::Sprite* hintHand() const { return Hint_Hand; }
    eng::Sprite* popupBackground() const { return Popup_BG; }
    eng::Sprite* popupFrame() const { return LC_Frame; }
    eng::Button* homeButton() const { return Home_BTN; }
    eng::Button* replayButton() const { return Replay_BTN; }
    eng::Sprite* backgroundSprite() const { return Background; }
    eng::ParticleSystem* ambientParticles() const { return BG_Particles; }
    /// The last fish or cloud sent; null once it has crossed and gone.
    eng::Sprite* swimmer() const { return Swimmer; }
    eng::Sprite* talkPanel() const { return Talk_Panel; }
    eng::Sprite* speakerSign() const { return Talk_Sign; }
    eng::Label* caption() const { return Talk_Label; }
    int32_t lineCounter() const { return Line_Count; }
    uint8_t speakerFlag() const { return Speaker_Flag; }
    const std::string& dialogueText(int slot) const { return Talk_Text.at(size_t(slot)); }

    // --- sound helpers (the voice slot and the "play F" rule live in kit/Sound)
    void Start_Sound(const std::string& file) { kit::Start_Sound(file); }
    void Stop_Sound() { kit::Stop_Sound(); }
    void Talk_Sound(const std::string& file) { kit::Talk_Sound(file); }
    void Vocal_Sound() { kit::Vocal_Sound(look().praiseSparkle); }

    // --- idle motion
    void SKEW_ACT(eng::Node* node) { kit::SKEW_ACT(node); }
    /// Sends the next fish or cloud across the screen.
    void Cloud_Method(float);

    // --- dialogue
    /// Shows the line whose number is the line counter.
    void Talk_Show(float);
    /// Ends the current line: the next one follows after a 1 s gap, or, after
    /// the last, the panel fades out and the level's ending runs.
    void Talk_Stop(float);

    // --- hint hand
    /// Loops the hand from design (x1, y1) to design (x2, y2).
    void Hand_Move_Action(float x1, float y1, float x2, float y2);
    /// Pulses the hand at design (x, y).
    void Hand_Scale_Action(float x, float y);
    /// Stops the hand, restores its scale and parks it.
    void Stop_Hand_Arrow();

    // --- level complete
    /// Ends the level: input off, fanfare, progress stored, popup in.
    void LEVEL_COMPLETE();
    /// A particle burst from `file` at `node`'s position, above the popup.
    void Posi_Part(eng::Node* node, const std::string& file);
    /// Click handlers of the popup buttons: to the level map, or a new copy of
    /// this level, through a 1 s fade. Each button works once (tag 1 → 2).
    void Home_Click(eng::Button* button);
    void Replay_Click(eng::Button* button);

protected:
    /// How the hint hand slides from a tool to its target.
    enum class HandSlide {
        Quick, ///< 1 s slide, jump back
        Slow,  ///< 2 s slide, 0.2 s wait, jump back (cleaning and transformation levels)
    };

    /// What differs between the eight frames.
    struct Look {
        const char* background; ///< full-screen picture
        const char* particles;  ///< "BG_Bubble.plist" under the sea, "BG_Heart.plist" on land
        kit::Swimmers swimmers = kit::kFishSwimmers;
        HandSlide handSlide = HandSlide::Quick;
        const char* completeSound = "Sparkle_S_1.mp3"; ///< first sound of LEVEL_COMPLETE
        bool praiseSparkle = false;                    ///< Vocal_Sound plays "Sparkle_S_1.mp3" first
    };

    /// Runs the opening steps; returns false only when the base layer fails.
    bool initFrame();

    // Building blocks of the characters.
    /// A picture on the layer at design point `at`, scaled (sx, sy).
    eng::Sprite* layerPicture(const char* file, eng::Vec2 at, int z = 0);
    /// A character's holder: its full body picture on the layer, scaled, kept
    /// at opacity 0 so that only its children show.
    eng::Sprite* holderPicture(const char* file, eng::Vec2 at, int z);
    /// A body part: a picture under `parent` at `at` in the parent's own units.
    eng::Sprite* partPicture(eng::Node* parent, const char* file, eng::Vec2 at, eng::Vec2 anchor = {0.5f, 0.5f},
                             int z = 0, bool mirrored = false);

    /// The heart that fills from the bottom (levels 6 and 8): the empty heart
    /// behind, and a fill that shows only inside the heart's outline as it
    /// rises. All three start hidden; design points, anchor shared by all.
    struct HeartMeterLayout {
        eng::Vec2 at;        ///< the heart
        eng::Vec2 fillStart; ///< the fill before it rises
        eng::Vec2 anchor;
        int backZ, clipZ;
    };
    struct HeartMeter {
        eng::Sprite* back;
        eng::Sprite* mask; ///< the clip's stencil, not in the node tree
        eng::ClippingNode* clip;
        eng::Sprite* fill;
    };
    HeartMeter buildHeartMeter(const HeartMeterLayout& layout);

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
    /// A new scene of this same level (the popup's replay).
    virtual eng::Scene* createSameLevel() const = 0;

    /// The swimmer schedule: Cloud_Method every 4..8 s (drawn once).
    void startSwimmers();
    /// Starts one character's blink cycle on `eye` (the eye node or the eyelid).
    void startBlink(const kit::BlinkPair& eyes, eng::Sprite* eye);
    /// Blink members of the scenes forward here; `slot` is the order of startBlink.
    void Eye_Close(size_t slot);
    void Eye_Open(size_t slot);
    /// The lips nodes of the left-hand and right-hand speakers.
    void setSpeakerLips(eng::Sprite* left, eng::Sprite* right);
    /// Schedules the first Talk_Show.
    void startDialogue(float delaySeconds);

    /// Touch handlers; the frame's part stores the touch point, runs the
    /// back-button rule, logs the point at the end.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onKeyReleased(int keyCode, eng::Event* event);

    /// Plays the tap, pops the button and leaves for the level map.
    void Back_Button_Rule();
    void storeTouchPoint(eng::Touch* touch);

    // Frame fields (non-owning: the node tree owns every node).
    eng::Vec2 touchPoint;
    eng::Size visibleSize;
    float sx = 1, sy = 1;
    int32_t Tool_Drag = 0;
    int32_t Task_Step = 1;
    eng::Sprite* Background = nullptr;
    eng::Sprite* Swimmer = nullptr;

    // Dialogue.
    eng::Sprite* Talk_Panel = nullptr;
    eng::Sprite* Talk_Sign = nullptr;
    eng::Label* Talk_Label = nullptr;
    eng::Sprite* Left_Lips = nullptr;
    eng::Sprite* Right_Lips = nullptr;
    int32_t Line_Count = 1;
    float Line_Time = 0;
    uint8_t Speaker_Flag = 1;
    std::array<std::string, kit::kDialogueSlots> Talk_Text;

    // Kit nodes.
    eng::Sprite* Back_BTN = nullptr;
    eng::ParticleSystem* BG_Particles = nullptr;
    eng::Sprite* Hint_Hand = nullptr;
    eng::Sprite* Popup_BG = nullptr;
    eng::Sprite* LC_Frame = nullptr;
    eng::Button* Replay_BTN = nullptr;
    eng::Button* Home_BTN = nullptr;
    eng::EventListenerTouchOneByOne* TouchListener = nullptr;
    eng::EventListenerKeyboard* KeyListener = nullptr;

private:
    struct Blink {
        kit::BlinkPair eyes;
        eng::Sprite* eye;
    };
    std::vector<Blink> m_blinks;

    void storeTexts();
    void buildTalkPanel();
    void buildKitNodes();
    void leaveTo(eng::Scene* scene, float fadeSeconds);
};

/// The two factories every level class has: `createScene()` (a new scene
/// holding one fresh layer) and `create()` (null when initialisation fails).
template <class T> class LevelScene : public LevelFrame {
public:
    static T* create()
    {
        T* layer = new (std::nothrow) T();
        if (!layer) return nullptr;
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }
    static eng::Scene* createScene()
    {
        eng::Scene* scene = eng::Scene::create();
        if (T* layer = create()) scene->addChild(layer);
        return scene;
    }
    bool init() override { return initFrame(); }

protected:
    eng::Scene* createSameLevel() const override { return T::createScene(); }
};
