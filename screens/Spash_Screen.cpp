#include "screens/Spash_Screen.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "screens/HelloWorld.h"

namespace {
constexpr float kSplashSeconds = 8.0f;
}

Spash_Screen* Spash_Screen::createScene() { return eng::createNode<Spash_Screen>(); }

bool Spash_Screen::init()
{
    if (!eng::Scene::init()) return false;
    eng::Size vs = eng::Director::getInstance()->getVisibleSize();
    eng::log("visiablesize x: %f y: %f", double(vs.width), double(vs.height));
    float sx = vs.width / 1024, sy = vs.height / 768;
    auto* bg = eng::Sprite::create("Splash_BG.png");
    bg->setPosition(512 * sx, 384 * sy);
    bg->setScale(sx, sy);
    addChild(bg, 0);
    scheduleOnce([](float) { eng::Director::getInstance()->replaceScene(HelloWorld::createScene()); }, kSplashSeconds,
                 "Next_Screen");
    return true;
}
