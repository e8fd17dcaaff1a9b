#pragma once

#include <string>

#include "Classes/plaza/SPTextFieldTTF.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "engine/ui/TextField.h"

// How the end-to-end tests drive the game's screens as a player would: they find the layer
// of the running scene, tap the middle of a node and type into a text field.
namespace ScreenTaps {

// The running scene's first child as a `Layer`; none while a transition runs.
template <class Layer>
Layer* running() {
    tw::Scene* scene = tw::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty() || tw::Director::getInstance()->isTransitioning()) {
        return nullptr;
    }
    return dynamic_cast<Layer*>(scene->getChildren().front());
}

// A tap at the middle of `node`; none when the node is no longer on screen.
inline void tapCentreOf(tw::HeadlessTestHarness& harness, tw::Node* node) {
    if (!node->getParent()) return;
    const tw::Rect box = node->boundingBox();
    const tw::Point centre = node->getParent()->convertToWorldSpace(
        box.origin + tw::Point{box.size.width / 2, box.size.height / 2});
    harness.tap(centre.x, centre.y);
}

// A tap on the field, which opens its keyboard, then the text typed.
inline void typeInto(tw::HeadlessTestHarness& harness, SPTextFieldTTF* field,
                     const std::string& text) {
    tapCentreOf(harness, field->textField());
    harness.typeText(text);
}

}  // namespace ScreenTaps
