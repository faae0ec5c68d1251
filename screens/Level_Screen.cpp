#include "screens/Level_Screen.h"

#include "engine/director/Director.h"
#include "engine/director/Engine.h"
#include "engine/director/EventDispatcher.h"
#include "screens/HelloWorld.h"

namespace {
constexpr float kBackFadeSeconds = 0.5f;
}

eng::Scene* Level_Screen::createScene()
{
    eng::Scene* scene = eng::Scene::create();
    if (Level_Screen* layer = create()) scene->addChild(layer);
    return scene;
}

Level_Screen* Level_Screen::create() { return eng::createNode<Level_Screen>(); }

bool Level_Screen::init()
{
    if (!eng::Layer::init()) return false;
    eng::Size vs = eng::Director::getInstance()->getVisibleSize();
    float sx = vs.width / 1024, sy = vs.height / 768;
    auto* bg = eng::Sprite::create("Level_BG.png");
    bg->setPosition(512 * sx, 384 * sy);
    bg->setScale(sx, sy);
    addChild(bg, 0);
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [](int code, eng::Event*) {
        if (code == eng::kKeyBack)
            eng::Director::getInstance()->replaceScene(HelloWorld::createScene(), kBackFadeSeconds);
    };
    eng::Engine::get()->events().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}
