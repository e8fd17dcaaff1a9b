/*
 * Runs the countdown of the seat whose turn it is. Starting the clock turns the arrow, stores the
 * seconds and the seat, and schedules changeTime, which draws the digits, counts down and sounds
 * the warning. When the count passes zero, an own turn is handed to the active command sink, and
 * then the clock stops and hides. The stored seat decides both the warning and the timeout, so it
 * must be set before the ticks begin.
 */
#include "Classes/view/TimerBackLayer.h"

#include "Classes/view/TableAppFacts.h"
#include "Classes/view/TableCommandSink.h"
#include "Classes/view/ViewSeat.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/Create.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextureCache.h"

namespace {

constexpr float kArrowWidth = 21.3f;
constexpr float kArrowHeight = 21;
constexpr float kDigitWidth = 12;
constexpr float kDigitHeight = 14;
constexpr int kWarnFrom = 4;
// The own user record's status of a player seated but not yet ready.
constexpr std::uint8_t kStatusSeated = 2;

// The three arrow pictures lie side by side: 0 points right, 1 to the own seat, 2 left.
tw::Rect arrowFrame(int index) {
    return tw::Rect{{kArrowWidth * index, 0}, {kArrowWidth, kArrowHeight}};
}

}  // namespace

TimerBackLayer* TimerBackLayer::node() {
    return tw::create<TimerBackLayer>(&TimerBackLayer::init);
}

bool TimerBackLayer::init() {
    tw::TextureCache* cache = tw::TextureCache::getInstance();
    tw::Sprite* face = tw::Sprite::create("time_back.png");
    face->setPosition(0, 0);
    addChild(face);
    m_arrowTexture = cache->addImage("arrow_icon.png");
    m_arrow = tw::Sprite::createWithTexture(m_arrowTexture, arrowFrame(0));
    m_arrow->setPosition(0, 0);
    addChild(m_arrow);
    m_digitTexture = cache->addImage("time_number.png");
    m_units = tw::Sprite::createWithTexture(m_digitTexture,
                                            tw::Rect{{0, 0}, {kDigitWidth, kDigitHeight}});
    m_units->setPosition(5, 0);
    addChild(m_units);
    m_tens = tw::Sprite::createWithTexture(m_digitTexture,
                                           tw::Rect{{0, 0}, {kDigitWidth, kDigitHeight}});
    m_tens->setPosition(-5, 0);
    addChild(m_tens);
    resetTimer();
    return true;
}

void TimerBackLayer::showDigit(tw::Sprite* sprite, int digit) {
    sprite->setTextureRect(tw::Rect{{kDigitWidth * digit, 0}, {kDigitWidth, kDigitHeight}});
}

// The dial rests at 20. Starting the clock does not redraw it, so the real seconds first appear
// with the first tick.
void TimerBackLayer::resetTimer() {
    showDigit(m_units, 0);
    showDigit(m_tens, 2);
}

void TimerBackLayer::showTimeClockWithChair(int chair, float seconds) {
    TableCommandSink* sink = TableCommandSink::active();
    const int own =
        (TableAppFacts::isNetworkGame() && sink) ? sink->ownChair() : TableAppFacts::ownUserChair();
    const int seat = ViewSeat::ofChair(chair, own);
    switch (seat) {
        case SPARROW_USER_OWN:
            m_arrow->setTextureRect(arrowFrame(1));
            m_arrow->setPosition(0, -35);
            break;
        case SPARROW_USER_RIGHT:
            m_arrow->setTextureRect(arrowFrame(0));
            m_arrow->setPosition(35, 0);
            break;
        // Covers the left seat, and with it any chair that is not a neighbour, since
        // ViewSeat::ofChair answers left for those.
        default:
            m_arrow->setTextureRect(arrowFrame(2));
            m_arrow->setPosition(-35, 0);
            break;
    }
    m_nSecondsLeft = static_cast<int>(seconds);
    m_nClockSeat = seat;
    setupTimer();
    setVisible(true);
}

void TimerBackLayer::setupTimer() {
    m_bCounting = true;
    schedule([this](float dt) { changeTime(dt); }, 1.0f, kTimerKey);
}

void TimerBackLayer::stopTimer() {
    m_bCounting = false;
    unschedule(kTimerKey);
    setVisible(false);
    resetTimer();
}

void TimerBackLayer::changeTime(float) {
    // A negative remainder would give a negative digit and a frame outside the digit picture, so
    // the display stops at 0.
    const int shown = m_nSecondsLeft < 0 ? 0 : m_nSecondsLeft;
    showDigit(m_units, shown % 10);
    // Only the last two digits fit: 125 seconds shows as 25.
    showDigit(m_tens, (shown / 10) % 10);
    m_nSecondsLeft -= 1;
    // The count is already lowered here, so the sound starts one second earlier than the constant
    // suggests: a tick that shows 5 leaves 4 and warns.
    if (m_nSecondsLeft <= kWarnFrom && m_nClockSeat == SPARROW_USER_OWN) {
        tw::SimpleAudioEngine::getInstance()->playEffect("GAME_WARN.wav");
    }
    // Zero is still shown for a full tick. A start of 2 draws 2, 1 and 0, and the third tick
    // leaves -1 and ends the clock.
    if (m_nSecondsLeft >= 0) return;
    if (m_nClockSeat == SPARROW_USER_OWN) timeOut();
    stopTimer();
}

void TimerBackLayer::timeOut() {
    TableCommandSink* sink = TableCommandSink::active();
    if (!sink) return;
    // Tested before auto-play, so a player who is only seated leaves the table and is not put on
    // auto-play.
    if (TableAppFacts::isNetworkGame() && TableAppFacts::ownUserStatus() == kStatusSeated) {
        sink->backGameCallback();
        return;
    }
    // The own time ran out: the seat goes to auto-play, never out of it.
    if (!sink->isTrustee()) sink->setStusteeStatusCallback();
}
