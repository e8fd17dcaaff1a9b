#pragma once

#include <vector>

#include "Classes/view/WaitingTiles.h"
#include "engine/nodes/Node.h"

// WaitHintStrip is the small panel beside the own hand that lists the tiles a ready hand
// waits on, each with the number of it the own chair has not seen yet. The table layer
// gives it the waits whenever they change; an empty list hides it. It stands in the narrow
// column between the own discards and the right seat's tiles, above the drawn tile, and
// grows upward from its position, two waits a row.
class WaitHintStrip : public tw::Node {
  public:
    static constexpr int kColumns = 2;
    static constexpr float kWidth = 60;
    static constexpr float kRowHeight = 22;
    static constexpr float kCaptionHeight = 17;
    static constexpr float kPadding = 3;

    static WaitHintStrip* create();
    bool init();

    // Shows `waits` (nothing: hidden). `preview` captions them as the waits after the
    // raised tile's discard instead of the hand's own.
    void showWaits(const std::vector<WaitingTile>& waits, bool preview);
    const std::vector<WaitingTile>& shownWaits() const { return m_waits; }
    bool isPreview() const { return m_bPreview; }

  private:
    void addBackground(float height);
    void addEntry(const WaitingTile& wait, int place, float height);

    std::vector<WaitingTile> m_waits;
    bool m_bPreview = false;
};
