#pragma once
#include "engine/core/Engine.h"
#include "kit/Rig.h"
#include "kit/tools/TrayLevel.h"

#include <array>

/// Level 5: the young mermaid becomes a human. With the five tools of the
/// tray, in order, the child pours the potion over her (she rises while her
/// tail fades and legs appear), picks five flakes off the legs onto the plate,
/// rubs a stain off them, puts cream on five spots, one spot per take of the
/// tube, and sprays the legs; she sinks back and the popup comes up. The tray
/// and its five tasks are the table at the top of the .cpp; the pour and the
/// cream are the level's own rules on the tray's Custom kind.
class Make_Human : public kit::TrayLevel<Make_Human> {
public:
    Make_Human();

    /// The pour: the bottle over the target and tilted, input off.
    void T1_Pause();
    /// The potion runs while she rises, her tail fades and her legs appear.
    void T1_Resume(float);
    void T1_Act(float);
    /// Cream on spot Spot_Index: the tube set on it and tilted, input off.
    void T4_Pause();
    /// The cream grows on the spot.
    void T4_Act(float);
    /// Spot and cream fade, the tube is back on the tray; counts the spots.
    void T4_Resume(float);
    void T_4_Check(int counted) { Tools.check(4, counted); }
    /// After the spray: input off while she sinks back.
    void T5_Pause();
    /// Input on again, and the level is complete.
    void T5_Resume(float);

    int32_t spotIndex() const { return Spot_Index; }
    /// False while an automatic sequence (or the popup) holds input off.
    bool touchesOn() const { return !eng::Engine::get()->events().isPaused(m_touchListener); }

    eng::Sprite* holder() const { return Mermaid.holder; }
    eng::Sprite* body() const { return Mermaid[CM::Body]; }
    eng::Sprite* face() const { return Mermaid[CM::Face]; }
    eng::Sprite* eyes() const { return Mermaid[CM::Eyes]; }
    eng::Sprite* lips() const { return Mermaid[CM::Lips]; }
    eng::Sprite* tail() const { return Mermaid[CM::Tail]; }
    eng::Sprite* legs() const { return Mermaid[CM::Legs]; }
    eng::Sprite* legStain() const { return Mermaid[CM::LegDust]; }
    eng::Sprite* dress() const { return Mermaid[CM::Dress]; }
    eng::Sprite* hair() const { return Mermaid[CM::Hair]; }
    eng::Sprite* shoulder(bool left) const { return left ? Mermaid[CM::LSolder] : Mermaid[CM::RSolder]; }
    eng::Sprite* hand(bool left) const { return left ? Mermaid[CM::LHand] : Mermaid[CM::RHand]; }
    /// The spot where the cream is put (the tray's stains), the flake (the
    /// tray's pieces) and the cream, i = 1..5.
    eng::Sprite* spot(int i) const { return Tools.stain(i); }
    eng::Sprite* flake(int i) const { return Tools.piece(i); }
    eng::Sprite* cream(int i) const { return Cream.at(size_t(i - 1)); }
    eng::Sprite* bottleOverlay() const { return Tool1_Over; }
    /// The hidden probes under the background whose boxes and opacity count.
    eng::Sprite* pourTarget() const { return Pour_Target; }
    eng::Sprite* legStainTarget() const { return Leg_Dust_Target; }
    eng::Sprite* legTarget() const { return Leg_Target; }
    /// The potion's stream, kept from T1_Act to T1_Resume (null otherwise).
    eng::ParticleSystem* liquid() const { return Liquid; }

protected:
    // On a wider screen what lies on her stays on her, the plate keeps the
    // place where the tweezers drop what they carry, and the desks their tray.
    static constexpr kit::KeepTogether kKeepTogether[] = {{300, 724, 512}, {60, 299, 150}, kit::kRightTrayGroup};
    Look look() const override
    {
        return {"Play_BG_6.png", "BG_Bubble.plist", kit::kFishSwimmers, HandSlide::Slow, "Sparkle_S_5.mp3", true,
                kKeepTogether,   {52, 152, 200}};
    }
    void initState() override
    {
        TrayLevel::initState();
        Spot_Index = 0;
    }
    void buildCharacters() override;
    void startSchedules() override;

private:
    void buildMermaid();
    /// The Custom rules: the bottle meets the pour target; the tube meets a spot.
    void pourRule();
    void creamRule();

    int32_t Spot_Index = 0;

    using CM = kit::CloseUpMermaid;
    kit::Rig Mermaid; ///< rows of kit::CloseUpMermaid
    eng::Sprite* Pour_Target = nullptr;
    eng::Sprite* Leg_Dust_Target = nullptr;
    eng::Sprite* Leg_Target = nullptr;
    eng::Sprite* Tool1_Over = nullptr;
    std::array<eng::Sprite*, kit::ToolTasks::kParts> Cream{};
    eng::ParticleSystem* Liquid = nullptr;
};
