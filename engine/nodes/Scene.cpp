/*
 * Builds an autoreleased node sized from the Director's window when constructed; a later
 * setWinSize() does not resize it.
 */
#include "engine/nodes/Scene.h"

#include "engine/scenes/Director.h"

namespace tw {

Scene* Scene::create() {
    auto* scene = new Scene();
    scene->autorelease();
    return scene;
}

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
}

}  // namespace tw
