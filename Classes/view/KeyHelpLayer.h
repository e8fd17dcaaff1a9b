#pragma once

#include "engine/input/KeyDelegate.h"
#include "engine/nodes/Layer.h"

// KeyHelpLayer is the panel F1 opens over the table: every key the game answers and what it
// does, each on a key cap. While it is open it takes every key and touch; Escape, F1,
// Return or a touch closes it.
class KeyHelpLayer : public tw::Layer, public tw::KeyDelegate {
  public:
    // Before dialogs (-129) and menus (-128), for keys and touches alike.
    static constexpr int kPriority = -130;
    static constexpr int kTag = 310;

    static KeyHelpLayer* create();
    bool init();

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool touchBegan(tw::Touch* touch) override;
    bool keyPressed(const tw::KeyEvent& key) override;
    void close();

  private:
    void addRow(const char* const* keys, int keyCount, const char* meaning, float x, float y);
};
