#pragma once

#include <cstdio>

#include "Classes/scenes/ApplicationTableFacts.h"
#include "Classes/shell/GameApplication.h"
#include "Classes/view/CardSprite.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "tests/support/HeadlessTableTest.h"
#include "tests/view/RecordingCommandSink.h"
#include "tests/view/SheetTiles.h"

// An application object (its own user record is the player's) whose facts the table screen
// reads.
class HeadlessSceneTest : public HeadlessTableTest {
  protected:
    void SetUp() override { ApplicationTableFacts::install(); }

    GameApplication app;
};
