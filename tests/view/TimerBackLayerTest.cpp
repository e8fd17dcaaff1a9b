/*
 * Drives the turn clock through harness time and checks its digits, arrow, sounds and time-out
 * messages. The fixture adds a hidden clock to the scene, showTimeClockWithChair() starts it, and
 * harness.advance() brings the ticks, one per second. The first tick shows the start value itself,
 * so a start at n reaches 0 on tick n + 1. Until that tick the digits keep their former reading,
 * which is 20 for an idle clock.
 */
#include <gtest/gtest.h>

#include "Classes/view/TimerBackLayer.h"
#include "engine/nodes/Sprite.h"
#include "tests/view/TableTestFixture.h"

namespace {

class TurnClockTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        clock = TimerBackLayer::node();
        clock->setPosition(240, 180);
        clock->setVisible(false);
        scene->addChild(clock, 4);
    }

    // The two digits the clock shows.
    int shown() const {
        // A digit is a 12-point-wide cell of its texture, so the cell's left edge gives the value:
        // x = 84 reads as 84 / 12 = 7. This works on a hidden clock too.
        const float units = clock->unitsSprite()->getTextureRect().origin.x / 12;
        const float tens = clock->tensSprite()->getTextureRect().origin.x / 12;
        return static_cast<int>(tens) * 10 + static_cast<int>(units);
    }

    TimerBackLayer* clock = nullptr;
};

TEST_F(TurnClockTest, OwnCountdownShowsTwentyFirstWarnsFromFiveAndHandsTheSeatToAutoPlay) {
    clock->showTimeClockWithChair(0, 19.0f);
    EXPECT_TRUE(clock->isVisible());
    std::vector<int> readings;
    std::vector<int> warnings;
    // The half second puts each reading midway between two ticks: readings[0], at 0.5 s, still has
    // the idle 20, and readings[1], at 1.5 s, has the 19 of the first tick.
    harness.advance(0.5);
    for (int second = 0; second < 20; ++second) {
        readings.push_back(shown());
        harness.clearAudioLog();
        harness.advance(1.0);  // the tick of second + 1
        warnings.push_back(countEffect("GAME_WARN.wav"));
    }
    EXPECT_EQ(readings.front(), 20);
    EXPECT_EQ(readings[1], 19);
    EXPECT_EQ(readings.back(), 1);
    // warnings[i] belongs to tick i + 1, which shows 19 - i. Ticks 15 to 20 show 5 down to 0,
    // which makes six.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), 1), 6);
    EXPECT_EQ(warnings[14], 1) << "the tick that shows 5";
    EXPECT_EQ(warnings[13], 0);
    EXPECT_EQ(sink.sent, std::vector<std::string>{"trustee"}) << "time-out on the tick showing 0";
    EXPECT_FALSE(clock->isVisible());
    EXPECT_EQ(shown(), 20);
    // A timer still running after the time-out could send a second message in these three seconds.
    harness.advance(3);
    EXPECT_EQ(sink.sent.size(), 1u);
}

struct TimeOutCase {
    const char* name;
    bool network;
    std::uint8_t status;
    bool trustee;
    WORD chair;
    std::vector<std::string> sent;
    int warnings;
};

TEST_F(TurnClockTest, TimeOutActionDependsOnSeatModeAndStatus) {
    const TimeOutCase cases[] = {
        {"offline own seat", false, 2, false, 0, {"trustee"}, 1},
        {"offline own seat already on auto-play", false, 2, true, 0, {}, 1},
        {"online, seated but not started: leave", true, 2, false, 0, {"back"}, 1},
        {"online, playing", true, 5, false, 0, {"trustee"}, 1},
        {"another seat runs out silently", false, 2, false, 1, {}, 0},
    };
    for (const TimeOutCase& c : cases) {
        SCOPED_TRACE(c.name);
        facts.network = c.network;
        facts.status = c.status;
        sink.trustee = c.trustee;
        sink.sent.clear();
        harness.clearAudioLog();
        // Starting at 0 makes the first tick the time-out, so 1.05 s is enough for one case.
        clock->showTimeClockWithChair(c.chair, 0);
        harness.advance(1.05);
        EXPECT_EQ(sink.sent, c.sent);
        EXPECT_EQ(countEffect("GAME_WARN.wav"), c.warnings);
        EXPECT_FALSE(clock->isVisible());
        EXPECT_EQ(shown(), 20);
    }
}

TEST_F(TurnClockTest, ArrowPointsAtTheSeatWhoseTurnItIs) {
    // With chair 1 as the own one, chair 0 sits on the right as clock seat 2 and chair 2 on the
    // left as seat 0. UserFaceInfo::panelSeat() numbers the sides the other way round, so the two
    // values must not be mixed.
    facts.chair = 1;
    const struct {
        WORD chair;
        tw::Rect frame;
        tw::Point place;
        int seat;
    } cases[] = {
        {1, tw::Rect(21.3f, 0, 21.3f, 21), tw::Point(0, -35), 1},
        {0, tw::Rect(0, 0, 21.3f, 21), tw::Point(35, 0), 2},
        {2, tw::Rect(42.6f, 0, 21.3f, 21), tw::Point(-35, 0), 0},
    };
    for (const auto& c : cases) {
        clock->showTimeClockWithChair(c.chair, 19);
        EXPECT_EQ(clock->clockSeat(), c.seat);
        EXPECT_EQ(clock->arrowSprite()->getTextureRect(), c.frame);
        EXPECT_EQ(clock->arrowSprite()->getPosition(), c.place);
    }
}

TEST_F(TurnClockTest, StoppingDuringTheWarningsSilencesTheClockAndResetsTheDigits) {
    clock->showTimeClockWithChair(0, 5);
    harness.advance(2.05);
    EXPECT_EQ(countEffect("GAME_WARN.wav"), 2);
    EXPECT_EQ(shown(), 4);
    clock->stopTimer();
    harness.clearAudioLog();
    harness.advance(6);
    EXPECT_EQ(countEffect("GAME_WARN.wav"), 0);
    EXPECT_EQ(shown(), 20);
    EXPECT_FALSE(clock->isVisible());
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(TurnClockTest, RestartingWhileCountingKeepsTheDigitsAndOneTimer) {
    clock->showTimeClockWithChair(1, 19);
    harness.advance(3.05);
    EXPECT_EQ(shown(), 17);
    clock->showTimeClockWithChair(0, 10);
    // The new count of 10 appears only with the next tick; a leftover first timer would take the
    // digits below 9 by the last check.
    EXPECT_EQ(shown(), 17);
    harness.advance(1.02);
    EXPECT_EQ(shown(), 10);
    harness.advance(1.0);
    EXPECT_EQ(shown(), 9) << "one tick per second, not two";
}

}  // namespace
