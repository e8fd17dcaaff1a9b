/*
 * Feeds touches to the dispatcher and compares the calls its delegates receive with an expected
 * sequence. Targeted delegates are asked about a touch in rising order of priority, and the answer
 * to the began call decides who gets the rest of it. Standard delegates receive sets holding the
 * touches that were not swallowed. The earlier tests use a bare dispatcher and recording
 * delegates, so events take effect at once without a scene or frames. The later ones put real
 * layers on a headless stage, where being on stage controls registration and being in sight
 * controls whether a touch is offered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "engine/testing/HeadlessTestHarness.h"

namespace tw {
namespace {

// Writes what it is asked into a shared journal, and claims touches when told to.
class Recorder : public TouchDelegate {
  public:
    Recorder(std::string name, std::vector<std::string>& journal, bool claims)
        : m_name(std::move(name)), m_journal(journal), m_claims(claims) {}

    // The question is logged whatever the answer, so a "began" line means the delegate was asked,
    // not that it claimed the touch.
    bool touchBegan(Touch*) override {
        m_journal.push_back(m_name + " began");
        return m_claims;
    }
    void touchMoved(Touch*) override { m_journal.push_back(m_name + " moved"); }
    void touchEnded(Touch*) override { m_journal.push_back(m_name + " ended"); }
    void touchCancelled(Touch*) override { m_journal.push_back(m_name + " cancelled"); }
    // Only the beginning and end of touch sets are written down, so a move passed on as a set
    // leaves no line in the journal.
    void touchesBegan(const std::vector<Touch*>&) override {
        m_journal.push_back(m_name + " set began");
    }
    void touchesEnded(const std::vector<Touch*>&) override {
        m_journal.push_back(m_name + " set ended");
    }

  private:
    std::string m_name;
    // Shared by the recorders of a test, so the journal shows the order of calls across delegates
    // and not just within one.
    std::vector<std::string>& m_journal;
    bool m_claims;
};

using Journal = std::vector<std::string>;

class TouchDispatch : public ::testing::Test {
  protected:
    // Both events carry the id 0, which ties the end to the delegate that claimed the beginning.
    // Once the touch has ended, the id can be used for a new one.
    void tap() {
        dispatcher.handle({TouchPhase::Began, 0, Point(10, 10)});
        dispatcher.handle({TouchPhase::Ended, 0, Point(10, 10)});
    }
    // The recorders are locals of the test bodies and are destroyed before this member, so no
    // event may be handled once a body has returned.
    TouchDispatcher dispatcher;
    Journal journal;
};

TEST_F(TouchDispatch, LowerPriorityIsAskedFirstAndASwallowingClaimStopsTheTouch) {
    Recorder tiles("tiles", journal, true), chat("chat", journal, false),
        menu("menu", journal, false), alert("alert", journal, true);
    // Registered in the wrong order on purpose: only the priority decides.
    dispatcher.addTargetedDelegate(&tiles, 0, true);
    dispatcher.addTargetedDelegate(&chat, -1, true);
    dispatcher.addTargetedDelegate(&menu, -128, true);
    dispatcher.addTargetedDelegate(&alert, -129, true);
    tap();
    // The alert at -129 claims the touch and was added as swallowing, so the search stops there
    // and the other three are not even asked.
    EXPECT_EQ(journal, (Journal{"alert began", "alert ended"}));
    journal.clear();
    dispatcher.removeDelegate(&alert);
    tap();
    // Menu and chat were added as swallowing too, but they refuse the touch. Swallowing takes
    // effect only together with a claim, so the touch travels on to the tiles at 0.
    EXPECT_EQ(journal, (Journal{"menu began", "chat began", "tiles began", "tiles ended"}));
}

TEST_F(TouchDispatch, NonSwallowingClaimsShareTheTouchAndTouchSetsGetWhatIsLeft) {
    Recorder first("first", journal, true), second("second", journal, true),
        table("table", journal, false);
    // With the last argument false, a claim does not end the search, so several delegates can own
    // the same touch.
    dispatcher.addTargetedDelegate(&first, -1, false);
    dispatcher.addTargetedDelegate(&second, 0, false);
    dispatcher.addStandardDelegate(&table, 0);
    dispatcher.handle({TouchPhase::Began, 0, Point(1, 1)});
    dispatcher.handle({TouchPhase::Moved, 0, Point(2, 2)});
    dispatcher.handle({TouchPhase::Ended, 0, Point(2, 2)});
    // In each phase the targeted delegates come first and the touch sets after them, although the
    // table has the same priority as the second recorder.
    EXPECT_EQ(journal, (Journal{"first began", "second began", "table set began", "first moved",
                                "second moved", "first ended", "second ended", "table set ended"}));
}

TEST_F(TouchDispatch, ASwallowedTouchNeverReachesTouchSets) {
    Recorder dimmer("dimmer", journal, true), table("table", journal, false);
    dispatcher.addTargetedDelegate(&dimmer, 0, true);
    dispatcher.addStandardDelegate(&table, 0);
    tap();
    EXPECT_EQ(journal, (Journal{"dimmer began", "dimmer ended"}));
}

TEST_F(TouchDispatch, OnlyTheClaimerGetsMovesAndEnd) {
    Recorder refuses("refuses", journal, false), claims("claims", journal, true);
    dispatcher.addTargetedDelegate(&refuses, -5, true);
    dispatcher.addTargetedDelegate(&claims, 5, true);
    // The refuser at -5 is asked first and says no, so it hears nothing more of this touch, while
    // the claimer at 5 gets the move and the cancellation.
    dispatcher.handle({TouchPhase::Began, 0, Point(1, 1)});
    dispatcher.handle({TouchPhase::Moved, 0, Point(3, 1)});
    dispatcher.handle({TouchPhase::Cancelled, 0, Point(3, 1)});
    EXPECT_EQ(journal,
              (Journal{"refuses began", "claims began", "claims moved", "claims cancelled"}));
}

TEST_F(TouchDispatch, ADelegateRemovedDuringATouchIsNotCalledAgain) {
    Recorder claims("claims", journal, true);
    dispatcher.addTargetedDelegate(&claims, 0, true);
    dispatcher.handle({TouchPhase::Began, 0, Point(1, 1)});
    // Removal has to drop the claim on the running touch along with the registration. Otherwise
    // the end would still be sent to a delegate that may no longer exist.
    dispatcher.removeDelegate(&claims);
    dispatcher.handle({TouchPhase::Ended, 0, Point(1, 1)});
    EXPECT_EQ(journal, (Journal{"claims began"}));
}

// A delegate that can be switched out of sight, as a hidden overlay is.
class Hideable : public Recorder {
  public:
    using Recorder::Recorder;
    // Asked by the dispatcher before it offers a new touch. A delegate answering false is passed
    // over without a touchBegan call.
    bool isTouchable() const override { return shown; }
    bool shown = true;
};

TEST_F(TouchDispatch, HiddenDelegatesAreOfferedNoNewTouch) {
    Hideable overlay("overlay", journal, true), table("table", journal, false);
    dispatcher.addTargetedDelegate(&overlay, -128, true);
    dispatcher.addStandardDelegate(&table, 0);
    overlay.shown = false;
    tap();
    // The hidden overlay is registered as swallowing and ahead of the table, yet it neither logs a
    // question nor keeps the touch from the table.
    EXPECT_EQ(journal, (Journal{"table set began", "table set ended"}));
    journal.clear();
    overlay.shown = true;
    dispatcher.handle({TouchPhase::Began, 0, Point(1, 1)});
    overlay.shown = false;  // hiding during a touch still lets the claimer finish it
    dispatcher.handle({TouchPhase::Ended, 0, Point(1, 1)});
    EXPECT_EQ(journal, (Journal{"overlay began", "overlay ended"}));
}

TEST_F(TouchDispatch, TouchSetsGetTheEndOnlyOfTouchesTheySawBegin) {
    Recorder early("early", journal, false), late("late", journal, false);
    dispatcher.addStandardDelegate(&early, 0);
    dispatcher.handle({TouchPhase::Began, 0, Point(1, 1)});
    // Joins while the touch is already down, so it is not told of an end whose beginning it never
    // saw.
    dispatcher.addStandardDelegate(&late, 0);
    dispatcher.handle({TouchPhase::Ended, 0, Point(1, 1)});
    EXPECT_EQ(journal, (Journal{"early set began", "early set ended"}));
}

TEST_F(TouchDispatch, TouchKnowsWhereItStartedAndWhereItWasBefore) {
    Touch touch(3, Point(1, 2));
    touch.moveTo(Point(4, 6));
    // Each move turns the current location into the previous one and leaves the start alone. After
    // moves to (4, 6) and (5, 9) the previous location is (4, 6) and the start is still (1, 2).
    touch.moveTo(Point(5, 9));
    EXPECT_EQ(touch.getID(), 3);
    EXPECT_EQ(touch.getStartLocation(), Point(1, 2));
    EXPECT_EQ(touch.getPreviousLocation(), Point(4, 6));
    EXPECT_EQ(touch.getLocation(), Point(5, 9));
}

// A layer that claims touches inside a rectangle, like the table's dimming layer.
class DimmingLayer : public Layer {
  public:
    explicit DimmingLayer(Rect area) : m_area(area) {}
    // A touch outside the area is refused, so the counter below rises only for touches that began
    // inside it.
    bool touchBegan(Touch* touch) override { return m_area.containsPoint(touch->getLocation()); }
    void touchEnded(Touch*) override { ++ended; }
    int ended = 0;

  private:
    Rect m_area;
};

TEST(LayerTouch, RegisteredOnlyWhileOnStage) {
    HeadlessTestHarness harness;
    Scene* scene = Scene::create();
    auto* layer = new DimmingLayer(Rect(100, 1, 30, 45));
    // Gives the creator's reference to the autorelease pool, so from addChild on it is the parent
    // that keeps the layer alive.
    layer->autorelease();
    layer->setTouchEnabled(true);
    TouchDispatcher* dispatcher = harness.director().getTouchDispatcher();
    // Enabling touch on a layer that is not on stage only notes the wish. The delegate is added
    // once the layer's scene runs.
    EXPECT_FALSE(dispatcher->hasDelegate(layer));
    scene->addChild(layer);
    harness.runWithScene(scene);
    EXPECT_TRUE(dispatcher->hasDelegate(layer));
    // The area spans x from 100 to 130 and y from 1 to 46. The tap at (110, 20) is inside and
    // counts, while the one at (95, 20) lies 5 to the left and is refused, so the count stays at
    // 1.
    harness.tap(110, 20);
    harness.tap(95, 20);
    EXPECT_EQ(layer->ended, 1);
    // The parent's reference goes with the removal, so the layer's members have to be read before
    // this line.
    layer->removeFromParent();
    EXPECT_FALSE(dispatcher->hasDelegate(layer));
}

// Each way a layer can be out of sight while still registered: it takes no touch then, and
// takes them again once shown.
TEST(LayerTouch, LayerOutOfSightTakesNoTouch) {
    // Plain function pointers are enough because the lambdas capture nothing. Both nodes are
    // passed to each, so one loop can hide either the layer or its parent, and show must undo
    // exactly what hide did.
    struct Case {
        const char* name;
        void (*hide)(Node* parent, Layer* layer);
        void (*show)(Node* parent, Layer* layer);
    };
    const Case cases[] = {
        {"itself hidden", [](Node*, Layer* l) { l->setVisible(false); },
         [](Node*, Layer* l) { l->setVisible(true); }},
        {"parent hidden", [](Node* p, Layer*) { p->setVisible(false); },
         [](Node* p, Layer*) { p->setVisible(true); }},
        {"parent scaled to nothing", [](Node* p, Layer*) { p->setScale(0); },
         [](Node* p, Layer*) { p->setScale(1); }},
        {"flattened on one axis", [](Node*, Layer* l) { l->setScaleY(0); },
         [](Node*, Layer* l) { l->setScaleY(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case keeps the nodes and delegates of one case from affecting the
        // next.
        HeadlessTestHarness harness;
        Scene* scene = Scene::create();
        Layer* parent = Layer::create();
        scene->addChild(parent);
        // The area covers the tap at (10, 10), so a refused touch can only be due to the layer
        // being out of sight.
        auto* layer = new DimmingLayer(Rect(0, 0, 480, 320));
        layer->autorelease();
        layer->setTouchEnabled(true);
        parent->addChild(layer);
        harness.runWithScene(scene);
        c.hide(parent, layer);
        harness.tap(10, 10);
        EXPECT_EQ(layer->ended, 0);
        c.show(parent, layer);
        harness.tap(10, 10);
        // One and not two: the first tap was dropped while the layer was hidden, not kept for
        // later.
        EXPECT_EQ(layer->ended, 1);
    }
}

}  // namespace
}  // namespace tw
