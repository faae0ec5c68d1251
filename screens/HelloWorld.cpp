#include "screens/HelloWorld.h"

#include "engine/director/Director.h"

eng::Scene* HelloWorld::createScene()
{
    eng::Scene* scene = eng::Scene::create();
    if (HelloWorld* layer = create()) scene->addChild(layer);
    return scene;
}

HelloWorld* HelloWorld::create() { return eng::createNode<HelloWorld>(); }

bool HelloWorld::init()
{
    if (!eng::Layer::init()) return false;
    eng::Size vs = eng::Director::getInstance()->getVisibleSize();
    float sx = vs.width / 1024, sy = vs.height / 768;
    auto* bg = eng::Sprite::create("mainscreen_bg.png");
    bg->setPosition(512 * sx, 384 * sy);
    bg->setScale(sx, sy);
    addChild(bg, 0);
    return true;
}
