#pragma once

#include "Classes/view/TableAppFacts.h"
#include "tests/support/HeadlessTableTest.h"
#include "tests/view/RecordingCommandSink.h"
#include "tests/view/SheetTiles.h"

// The table's application facts set by the test: an offline table, the own player on
// chair 0 with the status of a fresh user record.
class HeadlessViewTest : public HeadlessTableTest {
  protected:
    void SetUp() override {
        facts.status = 0;
        TableAppFacts::setSource(&facts);
    }

    FakeAppFacts facts;
};
