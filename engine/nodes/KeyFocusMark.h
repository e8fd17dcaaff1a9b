#pragma once

#include "engine/nodes/Node.h"

namespace tw {

class Sprite;

// The mark of the keyboard focus: four corners (one picture, mirrored) that frame the
// focused item just outside its edges. It is a child of the item, so it moves, scales and
// hides with it, also when the item sits on a scrolling page. It is only a mark: the item
// keeps its own look (a check box its tick), and its pressed picture stays for presses.
class KeyFocusMark : public Node {
  public:
    // Drawn as the upper left corner; the picture's outer corner lies on the frame's corner.
    static constexpr const char* kCornerPicture = "focus_corner.png";
    // How far the frame stands outside the item, in points.
    static constexpr float kOutset = 3;
    // Above the item's own pictures and labels.
    static constexpr int kZOrder = 1000;
    // A corner spans at most this share of the frame's shorter side, so a small item (a
    // check box) keeps a gap between its corners.
    static constexpr float kMaxCornerShare = 0.4f;

    static KeyFocusMark* create();

    // Moves the mark onto `item`, framing its content size; nullptr takes it off.
    void frame(Node* item);
    // The item the mark frames, if any.
    Node* framed() const { return getParent(); }

  private:
    bool init();

    Sprite* m_corners[4] = {};  // children
};

}  // namespace tw
