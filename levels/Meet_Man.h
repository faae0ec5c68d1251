#pragma once
#include "kit/HeartMeter.h"
#include "kit/LandRigs.h"
#include "kit/tools/TrayLevel.h"
#include "levels/PrinceAndMermaid.h"

#include <array>

namespace eng {
class ClippingNode;
} // namespace eng

/// Level 6: on the shore the prince lies asleep beside the young mermaid. The
/// child wakes him with the three tools of the tray along the bottom edge, in
/// order, each dropped on him: the first fills a heart while it works, the
/// second stays in place, the third plays while it works. Then the tray fades,
/// the prince sits up awake, the two speak nine lines and the popup comes up.
/// The tray and its three tasks are the table at the top of the .cpp.
class Meet_Man : public kit::TrayLevel<Meet_Man, PrinceAndMermaid<Meet_Man, kit::ShorePrince, kit::ShoreMermaid>> {
public:
    static constexpr int kTools = 3;
    // Tags of the target dots: waiting for their tool, or already reached.
    static constexpr int kTargetOpen = 1, kTargetReached = 2;

    Meet_Man();

    /// Tool 1 reached him: input off, bubbles, the heart fills for 5 s.
    void T1_Pause();
    /// Input on, the heart goes, task 1 is done.
    void T1_Resume(float);
    void Comp_T1() { Tools.complete(1); }
    void Comp_T2() { Tools.complete(2); }
    /// Tool 3 reached him: input off, its two pictures play for 5 s.
    void T3_Pause();
    /// Input on, the tools in place go, task 3 is done.
    void T3_Resume(float);
    void Comp_T3() { Tools.complete(3); }

    eng::Sprite* toolInPlace(int n) const { return Tool_In_Place.at(size_t(n - 1)); }
    eng::Sprite* targetDot(int n) const { return Target_Dot.at(size_t(n - 1)); }

    eng::Sprite* sleepingPrince() const { return CH1_Sleep; }
    eng::Sprite* princeRightLeg() const { return Prince[SP::RLeg]; }
    eng::Sprite* princeShoulder() const { return Prince[SP::RSolder]; }
    eng::Sprite* princeHand() const { return Prince[SP::RHand]; }
    eng::Sprite* mermaidEyes() const { return Mermaid[SM::Eyes]; }
    eng::Sprite* mermaidHand(bool left) const { return left ? Mermaid[SM::LHand] : Mermaid[SM::RHand]; }
    eng::Sprite* heartBack() const { return Heart.back(); }
    eng::ClippingNode* heartClip() const { return Heart.clip(); }
    eng::Sprite* heartFill() const { return Heart.fillSprite(); }

protected:
    // On a wider screen the prince, the tools' targets on him and the heart stand together.
    static constexpr kit::KeepTogether kKeepTogether[] = {{250, 800, 512}};
    Look look() const override
    {
        return {"Play_BG_9.png", "BG_Heart.plist", kit::kTopClouds, HandSlide::Quick, "Sparkle_S_1.mp3",
                false,           kKeepTogether,    {246, 217, 154}};
    }
    void buildCharacters() override;
    void startSchedules() override;
    const kit::Dialogue* dialogue() const override;
    void lineShown(int line) override;
    void dialogueEnded() override;

private:
    void buildPrince();
    void buildMermaid();
    void buildTray();
    void buildHeart();
    /// A tool's hit dot on its target dot: the task starts, once.
    void dropRule(int task);
    /// What follows a completed task: the next hint, or the tray fades.
    void handOver(int task);

    std::array<eng::Sprite*, kTools> Tool_In_Place{};
    std::array<eng::Sprite*, kTools> Target_Dot{};
    eng::Sprite* CH1_Sleep = nullptr;

    using SP = kit::ShorePrince;
    using SM = kit::ShoreMermaid;
    kit::HeartMeter Heart{*this};
};
