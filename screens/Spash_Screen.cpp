#include "screens/Spash_Screen.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "kit/SceneRegistry.h"

namespace {

// The fill travels 400 points (whatever the screen width) in 6 s; the title
// follows at 8 s.
constexpr float kFillSeconds = 6, kFillTravel = 400;
constexpr float kSplashSeconds = 8;
constexpr float kMaskAlphaThreshold = 0; // the fill shows wherever the mask is not fully transparent
constexpr int kPictureZ = 1, kBarZ = 2;
constexpr eng::Color3B kBars{44, 132, 184};

} // namespace

bool Spash_Screen::init()
{
    // 1. Base scene.
    if (!eng::Scene::init()) return false;

    // 2-3. Design-space scale factors.
    measureDesignSpace({}, kBars);
    const eng::Vec2 origin = eng::Engine::get()->director().getVisibleOrigin();
    eng::log("visiablesize x: %f y: %f", double(visibleSize.width + origin.x), double(visibleSize.height + origin.y));

    // 4. Picture, bar frame, and the fill behind the bar-shaped mask.
    Splash_BG = eng::Sprite::create("Splash_BG.png");
    Splash_BG->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    Splash_BG->setScale(ps);
    addChild(Splash_BG, kPictureZ);
    widen(Splash_BG, "Splash_BG.png");

    Bar_Frame = eng::Sprite::create("Splash_Bar_1.png");
    Bar_Frame->setPosition(512 * sx, 200 * sy);
    Bar_Frame->setScale(ps);
    addChild(Bar_Frame, kPictureZ);

    Bar_Clip = eng::Sprite::create("Splash_Bar_Clip.png");
    Bar_Clip->setPosition(512 * sx, 202 * sy);
    Bar_Clip->setScale(ps);

    Bar_Clipper = eng::ClippingNode::create();
    Bar_Clipper->setPosition(0, 0);
    Bar_Clipper->setStencil(Bar_Clip);
    Bar_Clipper->setAlphaThreshold(kMaskAlphaThreshold);
    addChild(Bar_Clipper, kBarZ);

    Bar_Fill = eng::Sprite::create("Splash_Bar_2.png");
    Bar_Fill->setPosition(visibleSize.width / 2 - kFillTravel, 198 * sy);
    Bar_Fill->setScale(ps);
    Bar_Clipper->addChild(Bar_Fill);

    // 5. The fill slides in and ends centred under the mask.
    Bar_Fill->runAction(eng::MoveBy::create(kFillSeconds, {kFillTravel, 0}));

    // 6. Touches are only recorded.
    recordTouches();

    // 7. On to the title, straight cut.
    runAction(eng::Sequence::create(eng::DelayTime::create(kSplashSeconds),
                                    eng::CallFunc::create([] { kit::switchTo(kit::scenes().title()); })));
    return true;
}
