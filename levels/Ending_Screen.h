#pragma once
#include "kit/CaptionWords.h"
#include "kit/LandRigs.h"
#include "levels/PrinceAndMermaid.h"

namespace eng {
class Label;
} // namespace eng

/// The ending after the last level: the prince and the young mermaid stand
/// together under falling hearts, she says the closing line on the talk panel
/// (her lips move, its words light as she speaks them, as any line's do), and
/// the level map follows by itself.
class Ending_Screen : public PrinceAndMermaid<Ending_Screen, kit::KissPrince, kit::KissMermaid> {
public:
    /// How long the ending stays before the map comes.
    static constexpr float kEndingSeconds = 8;
    /// The closing line's voice clip; its text and seconds are in the caption table.
    static constexpr const char* kClosingVoice = "Vocal_End_1.mp3";
    /// When the closing line comes, seconds after the scene opens.
    static constexpr float kLineSeconds = 1;

    eng::Label* closingLine() const { return Closing_Line; }

protected:
    Look look() const override { return this->beachLook(); }
    void buildCharacters() override;
    void startSchedules() override;

private:
    void Closing_Show();
    void Closing_Stop();

    eng::Sprite* Closing_Panel = nullptr;
    eng::Label* Closing_Line = nullptr;
    kit::CaptionWords Words{*this};
};
