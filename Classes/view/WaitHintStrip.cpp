/*
 * Shows the tiles a hand is waiting for, each with its number of unseen copies, on a plate that
 * grows by rows. showWaits is the entry point: it compares the request with the stored one, and on
 * a change clears the strip and rebuilds the plate, caption and entries. Heights are worked out
 * first, because all parts are placed downward from the top edge while coordinates start at the
 * bottom.
 */
#include "Classes/view/WaitHintStrip.h"

#include <string>

#include "Classes/view/CardSprite.h"
#include "engine/core/Create.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/Texture2D.h"
#include "engine/nodes/TextureCache.h"

namespace {

constexpr const char* kBackPicture = "waithint_back.png";
constexpr const char* kTilePicture = "sparrow_back.png";  // the own seat's lying tiles
constexpr int kSheetColumns = 9;
constexpr int kSheetRows = 3;
constexpr float kTileScale = 0.62f;
constexpr float kCap = 8;  // rounded bottom of the plate, kept whole when it is cut shorter
const tw::Color3B kCaptionColor{252, 251, 175};
const tw::Color3B kCountColor{255, 255, 255};
const tw::Color3B kNoneLeftColor{230, 110, 100};

}  // namespace

WaitHintStrip* WaitHintStrip::create() { return tw::create<WaitHintStrip>(&WaitHintStrip::init); }

bool WaitHintStrip::init() {
    setVisible(false);
    return true;
}

void WaitHintStrip::showWaits(const std::vector<WaitingTile>& waits, bool preview) {
    // Skips the rebuild when nothing changed. Visibility is compared too, so a strip that was
    // hidden from elsewhere is built and shown again even for the same waits.
    if (waits == m_waits && preview == m_bPreview && isVisible() == !waits.empty()) return;
    m_waits = waits;
    m_bPreview = preview;
    removeAllChildren();
    setVisible(!waits.empty());
    if (waits.empty()) return;
    // Rounds up, so one wait more than fills a row opens another row.
    const int rows = static_cast<int>((waits.size() + kColumns - 1) / kColumns);
    const float height = kCaptionHeight + rows * kRowHeight + kPadding;
    setContentSize(tw::Size{kWidth, height});
    addBackground(height);
    auto* caption = tw::Label::create(preview ? "打出后听" : "听牌", "Helvetica", 10);
    caption->setColor(kCaptionColor);
    caption->setPosition(kWidth / 2, height - kCaptionHeight / 2 - 1);
    addChild(caption, 1);
    for (std::size_t i = 0; i < waits.size(); ++i) {
        addEntry(waits[i], static_cast<int>(i), height);
    }
}

// The plate is drawn for the tallest strip; a shorter one shows its top and its bottom cap.
void WaitHintStrip::addBackground(float height) {
    tw::Texture2D* texture = tw::TextureCache::getInstance()->addImage(kBackPicture);
    if (!texture) return;
    const tw::Size full = texture->getContentSize();
    // The two pieces meet without overlap as long as the strip is no taller than the picture. For
    // a strip of 60 the body is 52 high and reaches from 60 down to 8, and the cap fills the last
    // 8.
    const float body = std::min(height, full.height) - kCap;
    tw::Sprite* top = tw::Sprite::createWithTexture(texture, tw::Rect{{0, 0}, {full.width, body}});
    top->setAnchorPoint(tw::Point{0, 1});
    top->setPosition(0, height);
    addChild(top, 0);
    tw::Sprite* bottom = tw::Sprite::createWithTexture(
        texture, tw::Rect{{0, full.height - kCap}, {full.width, kCap}});
    bottom->setAnchorPoint(tw::Point{0, 0});
    bottom->setPosition(0, 0);
    addChild(bottom, 0);
}

void WaitHintStrip::addEntry(const WaitingTile& wait, int place, float height) {
    tw::Texture2D* sheet = tw::TextureCache::getInstance()->addImage(kTilePicture);
    if (!sheet) return;
    const tw::Size size = sheet->getContentSize();
    const float w = size.width / kSheetColumns;
    const float h = size.height / kSheetRows;
    const int cell = CardSprite::cellOfCard(wait.card);
    // The sheet is read row by row, nine cells to a row: cell 13 lies in column 4 of row 1.
    tw::Sprite* tile = tw::Sprite::createWithTexture(
        sheet, tw::Rect{{(cell % kSheetColumns) * w, (cell / kSheetColumns) * h}, {w, h}});
    tile->setScale(kTileScale);
    const float column = kWidth / kColumns;
    const float x = (place % kColumns) * column + kPadding;
    // The division is between integers, so all entries of a row share one height. Adding 0.5 then
    // puts them at the middle of the row, matching the anchors at half height.
    const float y = height - kCaptionHeight - (place / kColumns + 0.5f) * kRowHeight;
    tile->setAnchorPoint(tw::Point{0, 0.5f});
    tile->setPosition(x, y);
    addChild(tile, 1);
    auto* count = tw::Label::create(std::to_string(wait.unseen), "Helvetica", 11);
    // A tile with no unseen copies keeps its entry, and its 0 is set apart by colour.
    count->setColor(wait.unseen > 0 ? kCountColor : kNoneLeftColor);
    count->setAnchorPoint(tw::Point{0, 0.5f});
    // The label starts 2 points after the tile's scaled width; the unscaled width would leave a
    // wide gap.
    count->setPosition(x + w * kTileScale + 2, y);
    addChild(count, 1);
}
