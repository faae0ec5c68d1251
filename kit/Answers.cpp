/*
 * Builds the short replies to a touch as action sequences run on the node the caller hands in. The
 * failure reply pairs its movement with a sound that gives way to a speaking voice, so the
 * movement may play silently.
 */
#include "kit/Answers.h"

#include "app/Globals.h"
#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/scene/Node.h"

namespace kit {

namespace {
constexpr const char* kNotYetSound = "Not_Yet.mp3";
// The wobble: 8 degrees one way, over to the other, back upright (0.4 s in all).
constexpr float kWobbleDegrees = 8;
constexpr float kWobbleQuarter = 0.08f;
constexpr float kDelightDegrees = 4;
constexpr float kPressSeconds = 0.2f;
} // namespace

void press(eng::Node* control, float scale, float depth)
{
    // Both targets are absolute, so `scale` must be the control's resting scale: 0.5 at depth 0.9
    // dips to 0.45 and ends at 0.5.
    control->runAction(eng::Sequence::create(eng::ScaleTo::create(kPressSeconds, depth * scale),
                                             eng::ScaleTo::create(kPressSeconds, scale)));
}

void playAside(const std::string& file)
{
    if (MUSIC != 1) return;
    eng::AudioEngine& audio = eng::Engine::get()->audio();
    // A level below 0 means a voice holds the music down; the aside is then dropped, not
    // postponed.
    if (audio.musicDuckDb() < 0) return;
    audio.playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void notYet(eng::Node* item)
{
    if (item) {
        item->stopActionByTag(kWobbleTag);
        // A wobble stopped midway leaves the item tilted.
        item->setRotation(0);
        // The middle turn covers 16 degrees in 0.16 s and the outer ones 8 in 0.08 s, so the speed
        // stays even.
        eng::Action* wobble = eng::Sequence::create(eng::RotateTo::create(kWobbleQuarter, kWobbleDegrees),
                                                    eng::RotateTo::create(2 * kWobbleQuarter, -kWobbleDegrees),
                                                    eng::RotateTo::create(kWobbleQuarter, 0));
        wobble->setTag(kWobbleTag);
        item->runAction(wobble);
    }
    playAside(kNotYetSound);
}

void delight(eng::Node* character)
{
    if (!character) return;
    // Turns by, not to: whatever the character's own turn, it ends there again.
    const float quarter = kDelightSeconds / 4;
    // The turns add up to zero: 4 - 8 + 4 degrees.
    eng::Action* sway = eng::Sequence::create(eng::RotateBy::create(quarter, kDelightDegrees),
                                              eng::RotateBy::create(2 * quarter, -2 * kDelightDegrees),
                                              eng::RotateBy::create(quarter, kDelightDegrees));
    sway->setTag(kDelightTag);
    character->runAction(sway);
}

} // namespace kit
