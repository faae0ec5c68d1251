#include "levels/Birthday_Party.h"

namespace {

// Lines 1, 3, 5 and 6 are the sister's (right), 2, 4 and 7 the young mermaid's (left).
const kit::Dialogue kDialogue{
    {
        {"Vocal_L3_1.mp3"},
        {"Vocal_L3_2.mp3"},
        {"Vocal_L3_3.mp3"},
        {"Vocal_L3_4.mp3"},
        {"Vocal_L3_5.mp3"},
        {"Vocal_L3_6.mp3"},
        {"Vocal_L3_7.mp3"},
    },
    0x6a,
    "Talk_Sign_3.png",
    kit::YoungMermaid::kLips,
    kit::YoungMermaid::kLips,
};

} // namespace

const kit::Dialogue* Birthday_Party::dialogue() const
{
    return &kDialogue;
}

void Birthday_Party::hostIdle()
{
    // The sister faces left, the young mermaid right: their hands rock in mirror.
    Host[ES::LHand]->runAction(kit::rock(-kHandDegrees, kHandSeconds));
    Host[ES::RHand]->runAction(kit::rock(kHandDegrees, kHandSeconds));
}
