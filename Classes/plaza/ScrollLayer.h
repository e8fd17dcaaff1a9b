#pragma once

#include "engine/nodes/LayerColor.h"

class ScrollLayerDelegate;

// ScrollLayer is one page of a ScrollView: a fully transparent colour layer holding the
// page's content. The view hands it the taps that land on it while it is the current page,
// and it passes each to its listener, if it has one. It does not take touches itself, so a
// drag of the view never counts as a tap on a page.
class ScrollLayer : public tw::LayerColor {
  public:
    static ScrollLayer* node();
    bool init();

    void setDelegate(ScrollLayerDelegate* delegate) { m_pDelegate = delegate; }
    ScrollLayerDelegate* getDelegate() const { return m_pDelegate; }
    // A tap at `point`, in this page's coordinates.
    void touchBeganAt(const tw::Point& point);

  private:
    ScrollLayerDelegate* m_pDelegate = nullptr;  // not retained
};
