/*
 * Builds a delayed call from ordinary actions run one after the other on a helper node.
 */
#include "engine/actions/PerformSelector.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Node.h"

namespace tw {

void performSelector(Node* host, float delay, std::function<void()> call) {
    // Without a host the call is dropped and does not run.
    if (!host) return;
    Node* holder = Node::create();
    host->addChild(holder);
    holder->runAction(Sequence::create(
        {DelayTime::create(delay), CallFunc::create(std::move(call)), RemoveSelf::create()}));
}

}  // namespace tw
