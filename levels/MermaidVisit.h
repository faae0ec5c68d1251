#pragma once
#include "engine/actions/Action.h"
#include "kit/LevelFrame.h"
#include "kit/Rig.h"

/// What levels 3 and 4 share: someone waits on the right (character 1 of the
/// game's names) while the young mermaid (character 2) swims in from off the
/// left edge; they talk, she swims back out there and the popup comes up.
///
/// `T` is the level; `HostRows` the table of the one who waits (its rows Tail,
/// Eyes and Lips, its kHolderPicture and parts(), and kBlink, how it
/// blinks). The level gives its mermaid's look (T::kMermaidLook) and its
/// lines, and may add to both characters (charactersBuilt) and to the idle
/// motion (hostIdle).
template <class T, class HostRows> class MermaidVisit : public LevelScene<T> {
public:
    eng::Sprite* mermaidHolder() const { return Mermaid.holder; }
    eng::Sprite* mermaidBody() const { return Mermaid[YM::Body]; }
    eng::Sprite* mermaidFace() const { return Mermaid[YM::Face]; }
    eng::Sprite* mermaidEyes() const { return Mermaid[YM::Eyes]; }
    eng::Sprite* mermaidLips() const { return Mermaid[YM::Lips]; }
    eng::Sprite* mermaidTail() const { return Mermaid[YM::Tail]; }
    eng::Sprite* mermaidHand(bool left) const { return left ? Mermaid[YM::LHand] : Mermaid[YM::RHand]; }

protected:
    using YM = kit::YoungMermaid;

    LevelFrame::Look look() const override
    {
        return {"Play_BG_2.png",
                "BG_Bubble.plist",
                kit::kFishSwimmers,
                LevelFrame::HandSlide::Quick,
                "Sparkle_S_1.mp3",
                false,
                {},
                {42, 116, 176}};
    }

    void buildCharacters() override
    {
        Host = kit::buildRig(*this, HostRows::kHolderPicture, kHostAt, kHolderZ, HostRows::parts());
        Mermaid = kit::buildRig(*this, YM::kHolderPicture, kMermaidStart, kHolderZ, YM::parts(T::kMermaidLook));
        charactersBuilt();
        this->setSpeakerLips(Mermaid[YM::Lips], Host[HostRows::Lips]);
        kit::SKEW_ACT(Host[HostRows::Tail]);
        kit::SKEW_ACT(Mermaid[YM::Tail]);
        hostIdle();
        Mermaid[YM::LHand]->runAction(kit::rock(kHandDegrees, kHandSeconds));
        Mermaid[YM::RHand]->runAction(kit::rock(-kHandDegrees, kHandSeconds));
    }

    void startSchedules() override
    {
        Mermaid.holder->runAction(eng::MoveTo::create(kArriveSeconds, this->D(kMermaidAt)));
        this->startSwimmers();
        this->startBlink(HostRows::kBlink, Host[HostRows::Eyes]);
        this->startBlink(YM::kBlinkSecond, Mermaid[YM::Eyes]);
        this->startDialogue(kDialogueStartSeconds);
    }

    void dialogueEnded() override
    {
        // She swims back the way she came, still facing her host.
        using namespace eng;
        Mermaid.holder->runAction(Sequence::create(
            DelayTime::create(kLeaveDelaySeconds),
            MoveTo::create(kLeaveSeconds, {kMermaidStart.x * this->getSX(), Mermaid.holder->getPositionY()}),
            DelayTime::create(kPopupDelaySeconds), CallFunc::create([this] { this->LEVEL_COMPLETE(); })));
    }

    /// The host's own idle motion, after both tails sway and before the
    /// mermaid's hands rock.
    virtual void hostIdle() {}
    /// Runs once both characters are built, before anything moves.
    virtual void charactersBuilt() {}

    /// The young mermaid's hands rock this much (degrees) each way.
    static constexpr float kHandSeconds = 2, kHandDegrees = 2;

    kit::Rig Host;    ///< rows of HostRows
    kit::Rig Mermaid; ///< rows of kit::YoungMermaid

private:
    // The host stays on the right; the young mermaid swims in from off the
    // left edge, and back out there when the talk is over.
    static constexpr eng::Vec2 kHostAt{812, 384};
    static constexpr eng::Vec2 kMermaidStart{-300, 384};
    static constexpr eng::Vec2 kMermaidAt{212, 384};
    static constexpr float kArriveSeconds = 2;
    static constexpr float kLeaveDelaySeconds = 1, kLeaveSeconds = 5, kPopupDelaySeconds = 1;
    static constexpr float kDialogueStartSeconds = 3;
    static constexpr int kHolderZ = 1; // both characters above the background
};
