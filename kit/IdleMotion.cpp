/*
 * Builds idle motions out of engine actions, so that once started they run on the node without
 * further calls. Eyes and lips switch between two states through paired functions, and the caller
 * decides when. Sway and swimmers draw their random values once at the start and keep them.
 */
#include "kit/IdleMotion.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"

namespace kit {

namespace {

// Tail sway: skew-by amounts and times, and the skew-to end values.
constexpr float kSwayMinSeconds = 1, kSwaySpanSeconds = 1;
constexpr float kSwayByMinDegrees = 1, kSwayBySpanDegrees = 4;
constexpr float kSwayBackMinDegrees = 1, kSwayBackSpanDegrees = 1;

// Swimmers: start and end x off either edge, crossing time, interval.
constexpr float kSwimRightX = 1200, kSwimLeftX = -200;
constexpr float kSwimMinSeconds = 10, kSwimSpanSeconds = 5;
constexpr float kSwimIntervalMin = 4, kSwimIntervalSpan = 4;
constexpr unsigned kFishPictures = 8;

} // namespace

void showClosedEyes(eng::Sprite* eye, const BlinkPair& eyes)
{
    // A swap changes the texture of the eye node, an eyelid only its visibility. The pictures are
    // read for a swap alone, so an eyelid's openPicture may be null.
    if (eyes.way == BlinkPair::Way::TextureSwap) {
        eye->setTexture(eyes.closedPicture);
    } else {
        eye->setVisible(true);
    }
}

void showOpenEyes(eng::Sprite* eye, const BlinkPair& eyes)
{
    if (eyes.way == BlinkPair::Way::TextureSwap) {
        eye->setTexture(eyes.openPicture);
    } else {
        eye->setVisible(false);
    }
}

std::string LipSeries::picture(int frame) const
{
    return pattern(frame);
}

void runLips(eng::Sprite* lips, const LipSeries& series)
{
    std::vector<std::string> frames;
    for (int f : series.talkFrames)
        frames.push_back(series.picture(f));
    // Frames {2, 3} at 0.3 s each give a 0.6 s round. Nothing already running is stopped here, so
    // restLips belongs between two talks.
    lips->runAction(eng::RepeatForever::create(eng::Animate::create(std::move(frames), series.frameSeconds, 1)));
}

void restLips(eng::Sprite* lips, const LipSeries& series)
{
    // The animation has to stop first, or its next frame would replace the closed mouth.
    lips->stopAllActions();
    lips->setTexture(series.restPicture());
}

void SKEW_ACT(eng::Node* node)
{
    const float t1 = eng::randomUnit() * kSwaySpanSeconds + kSwayMinSeconds;
    const float dx = eng::randomUnit() * kSwayBySpanDegrees + kSwayByMinDegrees;
    const float dy = eng::randomUnit() * kSwayBySpanDegrees + kSwayByMinDegrees;
    const float t2 = eng::randomUnit() * kSwaySpanSeconds + kSwayMinSeconds;
    const float a = eng::randomUnit() * kSwayBackSpanDegrees + kSwayBackMinDegrees;
    const float b = eng::randomUnit() * kSwayBackSpanDegrees + kSwayBackMinDegrees;
    // SkewBy is relative and SkewTo absolute, so each round ends at (-a, -b) and the sway does not
    // drift. With dx = 3 and a = 1.5, x goes from 0 to 3 and back to -1.5, then peaks at 1.5 from
    // the second round on.
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::SkewBy::create(t1, dx, dy), eng::SkewTo::create(t2, -a, -b))));
}

float swimmerInterval()
{
    return kSwimIntervalSpan * eng::randomUnit() + kSwimIntervalMin;
}

eng::Sprite* sendSwimmer(eng::Node* layer, const Swimmers& what, float sx, float sy,
                         const std::function<void(eng::Sprite*)>& gone)
{
    if (what.kind == Swimmers::Kind::None) return nullptr;
    bool fromRight = true;
    std::string picture = "Cloud.png";
    if (what.kind == Swimmers::Kind::Fish) {
        fromRight = eng::random32() % 2 == 0;
        picture = eng::format("Fish_%u.png", eng::random32() % kFishPictures + 1);
    }
    // The remainder runs from 0 to bandSpan - 1, so bandLow 650 with span 119 gives 650 to 768.
    // bandSpan must be above zero.
    const float y = float(what.bandLow + int(eng::random32() % unsigned(what.bandSpan)));

    eng::Sprite* swimmer = eng::Sprite::create(picture);
    swimmer->setPosition((fromRight ? kSwimRightX : kSwimLeftX) * sx, y * sy);
    swimmer->setFlippedX(!fromRight);
    swimmer->setScale(sy); // pictures keep their shape: the height's scale on both axes
    layer->addChild(swimmer, 0);

    const float seconds = kSwimSpanSeconds * eng::randomUnit() + kSwimMinSeconds;
    const float endX = (fromRight ? kSwimLeftX : kSwimRightX) * sx;
    // gone runs before RemoveSelf, while the swimmer is still on the layer. The lambda holds its
    // own copy of gone, so the caller may pass a temporary.
    swimmer->runAction(eng::Sequence::create(eng::MoveTo::create(seconds, {endX, y * sy}),
                                             eng::CallFunc::create([swimmer, gone] {
                                                 if (gone) gone(swimmer);
                                             }),
                                             eng::RemoveSelf::create()));
    return swimmer;
}

eng::RepeatForever* swing(eng::ActionInterval* there, eng::ActionInterval* back)
{
    return eng::RepeatForever::create(eng::Sequence::create(there, back));
}

eng::RepeatForever* rock(float degrees, float seconds)
{
    return swing(eng::RotateTo::create(seconds, degrees), eng::RotateTo::create(seconds, 0));
}

} // namespace kit
