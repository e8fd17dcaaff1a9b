#pragma once

#include "engine/nodes/Layer.h"

namespace tw {
class Sprite;
class Texture2D;
}  // namespace tw

// TimerBackLayer is the turn clock in the middle of the table: two digits and an arrow at the
// seat whose turn it is. It ticks once a second, warns the own player during the last seconds,
// and when the own time runs out hands the seat to auto-play (or, online, takes a player who
// has not started back out of the table).
class TimerBackLayer : public tw::Layer {
  public:
    static constexpr const char* kTimerKey = "changeTime";

    static TimerBackLayer* node();
    bool init();

    void showTimeClockWithChair(int chair, float seconds);
    void stopTimer();
    void setupTimer();
    void changeTime(float dt);
    void resetTimer();

    int secondsLeft() const { return m_nSecondsLeft; }
    int clockSeat() const { return m_nClockSeat; }
    bool isCounting() const { return m_bCounting; }
    tw::Sprite* arrowSprite() const { return m_arrow; }
    tw::Sprite* unitsSprite() const { return m_units; }
    tw::Sprite* tensSprite() const { return m_tens; }

  private:
    void showDigit(tw::Sprite* sprite, int digit);
    void timeOut();

    tw::Texture2D* m_arrowTexture = nullptr;
    tw::Sprite* m_arrow = nullptr;
    tw::Texture2D* m_digitTexture = nullptr;
    tw::Sprite* m_units = nullptr;
    tw::Sprite* m_tens = nullptr;
    int m_nSecondsLeft = 0;
    int m_nClockSeat = 0;
    bool m_bCounting = false;
};
