#pragma once

#include "engine/nodes/Layer.h"
#include "engine/ui/TextField.h"

// KeyboardNotificationLayer is the base of the login screens' text inputs: a layer that
// watches a tapped text node and the soft keyboard. A tap (a touch that lifts within 5 points
// of where it began) is reported to onClickTrackNode, saying whether it hit the tracked node;
// when the keyboard is about to cover the tracked node, every child moves up to just above it,
// and back down when the keyboard goes. Touches are claimed at priority 0 but never swallowed,
// so buttons and other fields still get them.
class KeyboardNotificationLayer : public tw::Layer, public tw::TextFieldDelegate {
  public:
    static constexpr float kTapSlop = 5;

    bool init();

    // A tap inside (true) or outside (false) the tracked node; nothing in the base.
    virtual void onClickTrackNode([[maybe_unused]] bool clicked) {}

    // The tracked node's rectangle: this layer's position with the node's content size.
    tw::Rect getRect(tw::Node* node) const;
    tw::Node* trackNode() const { return m_pTrackNode; }
    // How far the children stand above their places for the keyboard (0 when it is away).
    float keyboardShift() const { return m_fShift; }

    void registerWithTouchDispatcher() override;
    bool touchBegan(tw::Touch* touch) override;
    void touchEnded(tw::Touch* touch) override;

    void textFieldKeyboardWillShow(tw::TextField* field, const tw::Rect& keyboard) override;
    void textFieldKeyboardWillHide(tw::TextField* field, const tw::Rect& keyboard) override;

  protected:
    void setTrackNode(tw::Node* node) { m_pTrackNode = node; }

  private:
    void moveChildren(float dy);

    tw::Node* m_pTrackNode = nullptr;  // a child
    tw::Point m_beginPos{-1, -1};
    float m_fShift = 0;
};
