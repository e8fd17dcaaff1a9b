/*
 * Scrolls queued messages one at a time through a strip that is hidden between them. addMessage
 * cuts a text into pieces, and queueMessage starts the display when the queue was empty.
 * showMessage moves the front piece across, and callbackMethod then removes it and starts the next
 * after a pause. The front piece stays queued while it is shown, which is how a running display is
 * recognised. visit clips the drawing to the strip.
 */
#include "Classes/view/LanternMessageLayer.h"

#include <algorithm>

#include "Classes/widgets/GetScaleX.h"
#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"

namespace {

// Indexed by the single digit after the gift mark, so an index from 0 to 9 stays inside the table.
const char* const kGiftNames[] = {"掌声", "香吻", "鲜花", "啤酒", "香烟", "钻戒",
                                  "轿车", "别墅", "臭蛋", "砖头", "炸弹"};
const std::string kGiftMark = "Gift:";
constexpr float kSpeedDivisor = 230;
constexpr float kMinimumSeconds = 4;

// In UTF-8 the bytes after a character's first one have the form 10xxxxxx.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// At most `limit` bytes from the front of `text`, not ending inside a UTF-8 character (a
// character cut in two would show as garbage at the end of one piece and the start of the
// next).
std::size_t pieceLength(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t length = limit;
    while (length > 0 && isContinuationByte(text[length])) --length;
    // If stepping back reached the start, the full limit is used after all: a length of 0 would
    // keep addMessage's loop from ever ending.
    return length > 0 ? length : limit;
}

}  // namespace

LanternMessageLayer* LanternMessageLayer::node() {
    return tw::create<LanternMessageLayer>(&LanternMessageLayer::init);
}

bool LanternMessageLayer::init() {
    setContentSize(tw::Size{kStripWidth * GetScaleX(), kStripHeight});
    tw::Sprite* background = tw::Sprite::create("message_back.png");
    background->setAnchorPoint(tw::Point{0, 0});
    background->setPosition(0, 0);
    background->setScaleX(GetScaleX());
    addChild(background, 0);
    setVisible(false);
    return true;
}

int LanternMessageLayer::replace_all(std::string& text, const std::string& from,
                                     const std::string& to) {
    // An empty search text is found at any position, so the loop would not end.
    if (from.empty()) return 0;
    int count = 0;
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

void LanternMessageLayer::addMessage(const std::string& text) {
    std::string rest = text;
    // Done before cutting, because two spaces for one line break make the text longer.
    replace_all(rest, "\n", "  ");
    while (rest.size() > kPieceBytes) {
        const std::size_t length = pieceLength(rest, kPieceBytes);
        queueMessage(rest.substr(0, length));
        rest.erase(0, length);
    }
    // The rest is non-empty after any cut, as a piece is never longer than the limit. An empty
    // message is still queued as one empty piece.
    queueMessage(rest);
}

void LanternMessageLayer::queueMessage(const std::string& piece) {
    m_queue.push_back(piece);
    // A size of 1 means nothing was showing or waiting. With more, callbackMethod gets to this
    // piece in its turn, and a second start would cut the running text short.
    if (m_queue.size() == 1) tw::performSelector(this, kPause, [this] { showMessage(); });
}

std::string LanternMessageLayer::withGiftName(const std::string& text) {
    const std::size_t at = text.find(kGiftMark);
    if (at == std::string::npos) return text;
    const std::size_t digitAt = at + kGiftMark.size();
    int gift = 0;
    // "Gift:5" becomes "钻戒". With no digit after the mark the first name is used.
    if (digitAt < text.size() && text[digitAt] >= '0' && text[digitAt] <= '9') {
        gift = text[digitAt] - '0';
    }
    std::string shown = text;
    // Replaces the mark and the one character after it; the minimum covers a mark at the very end
    // of the text.
    shown.replace(at, std::min(kGiftMark.size() + 1, text.size() - at), kGiftNames[gift]);
    return shown;
}

void LanternMessageLayer::showMessage() {
    if (m_queue.empty()) return;
    setVisible(true);
    removeChildByTag(kTagText);
    tw::Label* label = tw::Label::create(withGiftName(m_queue.front()), "Helvetica", 14);
    label->setColor(tw::Color3B{252, 251, 175});
    label->setAnchorPoint(tw::Point{0, 0});
    label->setPosition(kStripWidth, 5);
    addChild(label, 1, kTagText);
    const float w = label->getContentSize().width;
    // A text 230 wide takes 4 + 4 = 8 seconds. The way is the strip's width plus the text's, so
    // the text has fully left on the left side when the callback runs.
    const float seconds = kMinimumSeconds * w / kSpeedDivisor + kMinimumSeconds;
    label->runAction(
        tw::Sequence::create({tw::MoveBy::create(seconds, tw::Point{-kStripWidth - w, 0}),
                              tw::CallFunc::create([this] { callbackMethod(); })}));
}

void LanternMessageLayer::callbackMethod() {
    setVisible(false);
    removeChildByTag(kTagText);
    // The piece leaves the queue only now, so messages added while it was moving lined up behind
    // it.
    if (!m_queue.empty()) m_queue.pop_front();
    if (!m_queue.empty()) tw::performSelector(this, kPause, [this] { showMessage(); });
}

void LanternMessageLayer::visit(tw::RenderContext& context,
                                const tw::AffineTransform& parentToWorld,
                                std::uint8_t parentOpacity, const tw::Color3B& parentColor) {
    if (!isVisible()) return;
    // Works on a copy, so the caller's clip stays as it was for nodes drawn afterwards.
    tw::RenderContext clipped = context;
    tw::Rect bounds = (parentToWorld * nodeToParentTransform())
                          .applyToRect(tw::Rect(tw::Point(), getContentSize()));
    if (context.clipped) {
        const float minX = std::max(bounds.getMinX(), context.clip.getMinX());
        const float minY = std::max(bounds.getMinY(), context.clip.getMinY());
        const float maxX = std::min(bounds.getMaxX(), context.clip.getMaxX());
        const float maxY = std::min(bounds.getMaxY(), context.clip.getMaxY());
        // A strip wholly outside the outer clip gives an empty rectangle instead of a negative
        // size: 0 to 100 against 150 to 300 makes 100 - 150, raised to 0.
        bounds = tw::Rect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
    }
    clipped.clipped = true;
    clipped.clip = bounds;
    tw::Layer::visit(clipped, parentToWorld, parentOpacity, parentColor);
}
