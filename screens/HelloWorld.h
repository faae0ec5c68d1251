#pragma once
#include "engine/director/EventDispatcher.h"
#include "engine/scene/GridHolder.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "kit/Blinks.h"
#include "kit/DesignSpace.h"
#include "screens/ParentalGate.h"

/// The title screen: waving water, two trees, drifting particles, the young
/// mermaid swaying her arms and blinking, the title dropping in, and four
/// buttons: play (to the level map), more games, rate, and the sound switch,
/// the one place where sound is turned off and on again. More games and rate
/// open a parental gate first; only a grown-up's hold on it calls the host.
/// The back key goes to the host activity (or closes an open gate).
class HelloWorld : public kit::Factories<HelloWorld, kit::DesignLayer> {
public:
    bool init() override;

    // Scheduled steps, each named by its schedule key.
    /// Plays the title jingle (sound on only) on the voice slot.
    void Load_Title(float);
    /// Brings the four buttons to their places.
    void load_btn(float);
    /// The title's wobble, every 3 s.
    void Jelly_Effect(float);
    /// The sound switch: music paused and MUSIC 0, or resumed and MUSIC 1.
    void sound_method();

    eng::Sprite* background() const { return Background; }
    eng::Sprite* water() const { return Water; }
    eng::Sprite* tree(int n) const { return n == 1 ? Tree : Tree2; }
    eng::ParticleSystem* particles() const { return Particles; }
    /// The character's back copy (the one on the layer) and its front copy.
    eng::Sprite* character() const { return Main_Char; }
    eng::Sprite* characterFront() const { return Char_Front; }
    eng::Sprite* leftShoulder() const { return L_Solder; }
    eng::Sprite* leftHand() const { return L_Hand; }
    eng::Sprite* leftFinger() const { return L_Finger; }
    eng::Sprite* rightShoulder() const { return R_Solder; }
    eng::Sprite* rightHand() const { return R_Hand; }
    eng::Sprite* rightFinger() const { return R_Finger; }
    eng::Sprite* eyes() const { return Main_Eyes; }
    eng::Sprite* eyelids() const { return Main_Close; }
    eng::Sprite* secondShoulder() const { return Sholder2; }
    eng::Sprite* secondHand() const { return Hand2; }
    eng::Sprite* title() const { return Title; }
    eng::Sprite* playButton() const { return Play_BTN; }
    eng::Sprite* moreButton() const { return More_BTN; }
    eng::Sprite* rateButton() const { return Rate_BTN; }
    eng::Sprite* soundButton() const { return Sound_BTN; }
    eng::GridHolder* waterWaves() const { return Water_Grid; }
    const ParentalGate& gate() const { return Gate; }

protected:
    void touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void backKey() override;
    void relaidOut() override;

private:
    void buildScenery();
    void buildCharacter();
    void buildTitleAndButtons();
    void buildWaves();
    /// Where a button of the bottom row comes to rest, clear of the edges.
    eng::Vec2 bottomRowAt(const eng::Sprite* button, float x) const;
    void showSoundState();
    /// Tap sound (sound on only) and the 0.2 s + 0.2 s pop of a button.
    void pressButton(eng::Sprite* button, const char* sound);

    kit::Blinks Eyes{*this};
    ParentalGate Gate{*this};
    eng::Sprite* Background = nullptr;
    eng::Sprite* Water = nullptr;
    eng::Sprite* Tree = nullptr;
    eng::Sprite* Tree2 = nullptr;
    eng::ParticleSystem* Particles = nullptr;
    eng::Sprite* Main_Char = nullptr;
    eng::Sprite* L_Solder = nullptr;
    eng::Sprite* L_Hand = nullptr;
    eng::Sprite* L_Finger = nullptr;
    eng::Sprite* Char_Front = nullptr;
    eng::Sprite* R_Solder = nullptr;
    eng::Sprite* R_Hand = nullptr;
    eng::Sprite* R_Finger = nullptr;
    eng::Sprite* Main_Eyes = nullptr;
    eng::Sprite* Main_Close = nullptr;
    eng::Sprite* Sholder2 = nullptr;
    eng::Sprite* Hand2 = nullptr;
    eng::Sprite* Title = nullptr;
    eng::Sprite* Play_BTN = nullptr;
    eng::Sprite* More_BTN = nullptr;
    eng::Sprite* Rate_BTN = nullptr;
    eng::Sprite* Sound_BTN = nullptr;
    eng::GridHolder* Water_Grid = nullptr;
};
