#include "levels/Ending_Screen.h"

#include "engine/actions/Action.h"
#include "engine/scene/Label.h"
#include "kit/Captions.h"
#include "kit/SceneRegistry.h"

#include <string>

namespace {

// The two stand close, as at the end of the last level.
constexpr eng::Vec2 kPrinceAt{580, -170};
constexpr eng::Vec2 kMermaidAt{420, -100};
constexpr eng::Vec2 kFeetAnchor{0.5f, 0};
constexpr int kHolderZ = 1;
// More hearts over them a moment after the scene opens, and again.
constexpr float kHeartsSeconds = 0.5f, kHeartsAgainSeconds = 4;
constexpr const char* kHearts = "BG_Heart.plist";
// The closing line on a talk panel at the bottom, fading in as it starts,
// over the hearts the scene bursts (they are drawn at z 100).
constexpr const char* kPanel = "Talk_Panel_1.png";
constexpr int kPanelZ = 101;
constexpr float kFadeSeconds = 0.5f;
constexpr float kCaptionPoints = 30, kCaptionWidth = 460;
constexpr eng::Vec2 kCaptionAt{250, 55}; // in the panel's units
constexpr eng::Color4B kCaptionOutline{141, 56, 236, 100};
constexpr float kMapFadeSeconds = 1;

} // namespace

void Ending_Screen::buildCharacters()
{
    buildPrinceRig(kPrinceAt, kHolderZ);
    Prince.holder->setAnchorPoint(kFeetAnchor);
    buildMermaidRig(kMermaidAt, kHolderZ);
    Mermaid.holder->setAnchorPoint(kFeetAnchor);
    Mermaid[kit::KissMermaid::Hand]->setTexture("KS_C2_Hand_2.png");
    Mermaid[kit::KissMermaid::Hand]->setAnchorPoint({0, 0.8f});

    Closing_Panel = layerPicture(kPanel, {512, 0}, kPanelZ);
    Closing_Panel->setAnchorPoint({0.5f, 0});
    Closing_Panel->setOpacity(0);
    const kit::Caption* line = kit::findCaption(kClosingVoice);
    Closing_Line = eng::Label::createWithTTF(line ? std::string(line->text) : std::string(), "arial.ttf",
                                             kCaptionPoints, {kCaptionWidth, 0}, eng::TextHAlignment::CENTER);
    Closing_Line->setTextColor(eng::Color4B::WHITE);
    Closing_Line->enableOutline(kCaptionOutline, 1);
    Closing_Line->enableShadow(eng::Color4B::BLACK, {2, -2}, 0);
    Closing_Line->setPosition(kCaptionAt);
    Closing_Line->setOpacity(0);
    Closing_Panel->addChild(Closing_Line);
}

void Ending_Screen::startSchedules()
{
    startSwimmers();
    startBlinks();
    auto hearts = [this](float) { burst(Background, kHearts); };
    scheduleOnce(hearts, kHeartsSeconds, "Hearts");
    scheduleOnce(hearts, kHeartsAgainSeconds, "Hearts_Again");
    scheduleOnce([this](float) { Closing_Show(); }, kLineSeconds, "Closing_Line");
    scheduleOnce([](float) { kit::switchTo(kit::scenes().levelMap(), kMapFadeSeconds); }, kEndingSeconds, "To_Map");
}

void Ending_Screen::Closing_Show()
{
    Closing_Panel->runAction(eng::FadeIn::create(kFadeSeconds));
    Closing_Line->runAction(eng::FadeIn::create(kFadeSeconds));
    Words.start(Closing_Line, kClosingVoice);
    kit::Talk_Sound(kClosingVoice);
    kit::runLips(Mermaid[kit::KissMermaid::Lips], kit::KissMermaid::kLips);
    const kit::Caption* line = kit::findCaption(kClosingVoice);
    scheduleOnce([this](float) { Closing_Stop(); }, line ? line->seconds : 0, "Closing_Stop");
}

void Ending_Screen::Closing_Stop()
{
    // The line stays on the panel until the map comes; her voice and lips end here.
    kit::clearVoiceSlot();
    Words.stop();
    kit::restLips(Mermaid[kit::KissMermaid::Lips], kit::KissMermaid::kLips);
}
