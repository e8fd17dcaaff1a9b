// The tiles of a seat that lie on the table: discards with their flight and announcement,
// the last-discard marker and enlarged copy, claimed and concealed kongs and pungs, the
// opened hand of a declared ready hand, and the rebuild of a seat after a reconnection.
#include <algorithm>
#include <cstdio>

#include "Classes/view/CardSprite.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/TableAppFacts.h"
#include "Classes/view/TileKinds.h"
#include "engine/actions/Actions.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/Texture2D.h"
#include "engine/scenes/Director.h"

namespace {

constexpr float kDiscardFlight = 0.5f;
constexpr float kMeldFlight = 0.2f;
constexpr float kOpenedMeldShift = 60;
constexpr std::uint8_t kPeng = 0x08;
constexpr std::uint8_t kGang = 0x10;
constexpr std::uint8_t kListen = 0x20;
constexpr std::uint8_t kChiHu = 0x40;

// A lying tile is a ninth of the texture's width and a third of its height. The front texture cut
// up in getRectOfTexture has four rows, so the two divisions are not interchangeable.
tw::Size lyingFrame(tw::SpriteBatchNode* sheet) {
    const tw::Size size = sheet->getTexture()->getContentSize();
    return tw::Size{size.width / 9, size.height / 3};
}

}  // namespace

// ---- discards ---------------------------------------------------------------------------

tw::Point SparrowCardControl::isTranslineOfOutSheet() const {
    // Works out the place of the next discard from the number of tiles already on the sheet, so
    // callers must ask before they add the new tile.
    const tw::Size win = winSize();
    const tw::Size frame = lyingFrame(m_discardSheet);
    const float sw = frame.width;
    const float sh = frame.height;
    int n = tileCount(m_discardSheet);
    int row = 0;
    int capacity = isOwn() ? 12 : 10;
    const int shrink = isOwn() ? 2 : 1;
    // Full rows are taken off until the rest fits. Own rows hold 12, 10 and 8 tiles, other seats'
    // rows 10, 9 and 8; the row after those takes whatever is left. With 25 own discards, 25 - 12
    // - 10 leaves 3, so the next tile goes to row 2, place 3.
    while (capacity > 7 && capacity <= n) {
        n -= capacity;
        ++row;
        capacity -= shrink;
    }
    const int place = n;
    switch (m_userType) {
        case SPARROW_USER_OWN:
            return tw::Point{(win.width - 12 * sw) / 2 + (row + place) * sw, row * (sh - 8) + 70};
        case SPARROW_USER_RIGHT:
            return tw::Point{win.width - sw - 95 - row * sw, (place + row) * (sh - 5) + 115};
        default:
            return tw::Point{row * sw + 95, win.height - place * (sh - 5) - 70};
    }
}

// On the right seat later tiles lie farther up the screen and go behind earlier ones, so the level
// falls within each ten slots: slot 3 gets 1 * 11 = 11, slot 4 gets 10. The own seat drops one
// level per twelve tiles.
int SparrowCardControl::discardZOrder(int slot, int countAfter) const {
    switch (m_userType) {
        case SPARROW_USER_OWN:
            return 3 - countAfter / 12;
        case SPARROW_USER_RIGHT:
            return (slot / 10 + 1) * (14 - slot % 10);
        default:
            return 0;
    }
}

void SparrowCardControl::displayCurrentOutCardWithCard(CardSprite* tile) {
    tilesChanged();
    m_bCanDiscard = false;
    // A declared hand may discard a tile of its opened hand as well as the drawn one.
    if (!tile || (tile->getParent() != m_handSheet && tile->getParent() != m_openHandSheet)) {
        return;
    }
    // The last slot's tile takes over the discarded tile's place, and the discard starts its
    // flight from the last slot. With an opened hand nothing is swapped.
    CardSprite* last = lastSlotTile(m_handSheet);
    if (last && last != tile && !m_bHandOpen) {
        const tw::Point lastPlace = last->getPosition();
        last->setPosition(tile->getPosition());
        tile->setPosition(lastPlace);
    }
    attachSheet(m_discardSheet, 2);
    // A new sprite is made for the discard sheet. Value and position are read from the old tile
    // first, because removeChild can free it; the caller must not use tile afterwards.
    CardSprite* discard = CardSprite::spriteWithCard(tile->cardValue(), m_discardSheet, false);
    if (!discard) return;
    discard->setPosition(tile->getPosition());
    discard->setSlotIndex(tileCount(m_discardSheet));
    tile->getParent()->removeChild(tile, true);
    // The target is fixed before addChild, or the tile would count itself. Level 4 keeps it above
    // the resting own discards, which have 3 at most, until callbackMethod lowers it on landing.
    const tw::Point target = isTranslineOfOutSheet();
    m_discardSheet->addChild(discard, 4);
    discard->speak();
    discard->runAction(tw::Sequence::create(
        {tw::MoveTo::create(kDiscardFlight, target),
         tw::CallFuncN::create([this](tw::Node* node) { callbackMethod(node, node); })}));
    sortCardList();
}

void SparrowCardControl::displayOutCardWithCard(std::uint8_t card) {
    tilesChanged();
    tw::Point start{0, 0};
    // The tile to remove is not looked up by value: the last slot's tile goes, and card supplies
    // the face of the discard.
    if (CardSprite* last = lastSlotTile(m_handSheet)) {
        start = last->getPosition();
        m_handSheet->removeChild(last, true);
    }
    attachSheet(m_discardSheet, 2);
    CardSprite* discard = CardSprite::spriteWithCard(card, m_discardSheet, false);
    if (!discard) return;
    discard->setPosition(start);
    const int slot = tileCount(m_discardSheet);
    discard->setSlotIndex(slot);
    const tw::Point target = isTranslineOfOutSheet();
    m_discardSheet->addChild(discard, discardZOrder(slot, slot + 1));
    discard->speak();
    discard->runAction(tw::Sequence::create(
        {tw::MoveTo::create(kDiscardFlight, target),
         tw::CallFuncN::create([this](tw::Node* node) { callbackMethod(node, node); })}));
}

tw::Rect SparrowCardControl::getRectOfTexture(tw::Texture2D* texture, std::uint8_t card) {
    const tw::Size size = texture->getContentSize();
    const float w = size.width / 9;
    const float h = size.height / 4;
    // Cells run row by row, nine to a row: cell 13 is column 4 of row 1.
    const int cell = CardSprite::cellOfCard(card);
    return tw::Rect{{(cell % 9) * w, (cell / 9) * h}, {w, h}};
}

// Runs when a discard lands, and from showUnderOffLineCurrentOutCard after a reconnection. The
// tile comes in through data; the first argument is unused.
void SparrowCardControl::callbackMethod(tw::Node*, tw::Ref* data) {
    auto* tile = dynamic_cast<CardSprite*>(data);
    if (!tile || !m_tableLayer) return;
    if (isOwn()) tile->setZOrder(3 - tileCount(m_discardSheet) / 12);
    const tw::Point p = tile->getPosition();
    const tw::Size size = tile->tileSize();
    tw::Sprite* marker = m_tableLayer->outCardMarker();
    marker->setPosition(p.x + size.width / 2, p.y + size.height);
    marker->setVisible(true);

    tw::Sprite* bubble = m_tableLayer->outCardBubble();
    tw::Sprite* copy = tw::Sprite::createWithTexture(
        m_frontTexture, getRectOfTexture(m_frontTexture, tile->cardValue()));
    // The claim picture uses the same three places as the bubble, so it has to go before the
    // bubble appears.
    m_tableLayer->actionSprite()->setVisible(false);
    bubble->setVisible(true);
    bubble->removeAllChildren();
    if (copy) {
        copy->setPosition(24, 37);
        bubble->addChild(copy);
    }
    const tw::Size win = winSize();
    switch (m_userType) {
        case SPARROW_USER_OWN:
            bubble->setPosition(win.width / 2, 110);
            break;
        case SPARROW_USER_RIGHT:
            bubble->setPosition(win.width - 90, 170);
            break;
        default:
            bubble->setPosition(90, 170);
            break;
    }
    tw::SimpleAudioEngine::getInstance()->playEffect("OUT_CARD.wav");
}

// The value passed in is not needed, as the last slot holds the tile to mark. An empty discard
// sheet changes nothing.
void SparrowCardControl::showUnderOffLineCurrentOutCard(std::uint8_t) {
    if (CardSprite* last = lastSlotTile(m_discardSheet)) callbackMethod(last, last);
}

void SparrowCardControl::displayDiscardCard(const std::uint8_t* cards, int count) {
    tilesChanged();
    m_discardSheet->removeAllChildren();
    attachSheet(m_discardSheet, 2);
    if (!cards) return;
    for (int i = 0; i < count; ++i) {
        CardSprite* tile = CardSprite::spriteWithCard(cards[i], m_discardSheet, false);
        if (!tile) continue;
        // The place is asked for before the tile is added, so the growing count walks through the
        // rows as it does in live play.
        tile->setPosition(isTranslineOfOutSheet());
        const int slot = tileCount(m_discardSheet);
        tile->setSlotIndex(slot);
        m_discardSheet->addChild(tile, isOwn() ? 3 - slot / 12 : discardZOrder(slot, slot + 1));
    }
}

// ---- melds ------------------------------------------------------------------------------

float SparrowCardControl::meldLength(tw::Size tile) const {
    // The length includes a gap of 10 after the meld. A kong takes no more room than a pung, since
    // its fourth tile lies on the middle one. Side seats overlap their tiles by 5, hence height -
    // 5.
    if (isOwn()) return 3 * tile.width + 10;
    return 3 * (tile.height - 5) + 10;
}

// Place of piece j of a meld, both counted from 0; b shifts the own seat only. With own tiles 30
// wide and b = 0, meld 1 starts at 100, so its pieces stand at 100, 130 and 160 and the fourth at
// 130, slightly raised. Left-seat results mark the upper left corner, which is why callers set
// that anchor.
tw::Point SparrowCardControl::meldPlace(int meld, int j, float b, tw::Size tile) const {
    const tw::Size win = winSize();
    const float length = meldLength(tile);
    const float s = tile.height - 5;
    const float start = meld * length;
    switch (m_userType) {
        case SPARROW_USER_OWN:
            if (j == 3) return tw::Point{start + tile.width + b, 5};
            return tw::Point{start + j * tile.width + b, 1};
        case SPARROW_USER_RIGHT:
            if (j == 3) return tw::Point{win.width - tile.width, start + s + 55};
            return tw::Point{win.width - tile.width, start + j * s + 50};
        default:
            if (j == 3) return tw::Point{1, win.height - (start + s) + 5};
            return tw::Point{1, win.height - (start + j * s)};
    }
}

// Tiles of the right seat climb the screen, so a later piece goes behind the one before, while the
// fourth lies on top. For pieces = 3, j = 1, 2 and 3 give levels 2, 1 and 4.
int SparrowCardControl::meldZOrder(int j, int pieces) const {
    if (m_userType != SPARROW_USER_RIGHT) return 0;
    return j < 3 ? pieces - j : pieces + 1;
}

// Call this before m_nMeldCount is raised. A side seat adds the gap of 10 from its second meld on:
// with tiles 45 high the first meld adds 120 and the second 130. The own seat adds its gap each
// time.
void SparrowCardControl::growHandOffsetByMeld(tw::Size tile) {
    if (isOwn()) {
        m_fHandOffset += meldLength(tile);
    } else {
        m_fHandOffset += 3 * (tile.height - 5) + (m_nMeldCount > 0 ? 10 : 0);
    }
}

void SparrowCardControl::rearrangeHand() {
    if (isOwn()) {
        sortCardList();
    } else {
        arrangementCardsOfAndroid();
    }
}

// Call this before the meld sheet changes, because a kong gets a different sound when the sheet
// already holds that card. Codes outside the four stay silent.
void SparrowCardControl::playClaimVoice(std::uint8_t code, std::uint8_t card) const {
    const char* name = nullptr;
    switch (code) {
        case kPeng:
            name = "PENG";
            break;
        case kGang:
            name = isExistInPengSheet(card) >= 0 ? "capao" : "GANG";
            break;
        case kListen:
            name = "TING";
            break;
        case kChiHu:
            name = "CHI_HU";
            break;
        default:
            return;
    }
    // The gender is looked up through the discard sheet's tag, and any result but 2 becomes 1.
    // Dialect 1, a pung and gender 2 give 1_PENG_2.wav.
    const int gender = getGenderWithChildId(m_discardSheet->getTag()) == 2 ? 2 : 1;
    char file[64];
    std::snprintf(file, sizeof file, "%d_%s_%d.wav", TableAppFacts::dialect(), name, gender);
    tw::SimpleAudioEngine::getInstance()->playEffect(file);
}

// Carries out a claim for this seat. The provider is known by its discard sheet: this seat's own
// sheet means a kong from its own hand, either concealed or made by extending a pung. Any other
// sheet gives up its last discard to the new meld.
void SparrowCardControl::displayOperateResultWithProvider(tw::SpriteBatchNode* providerSheet,
                                                          std::uint8_t code, std::uint8_t card) {
    tilesChanged();
    if (providerSheet == m_discardSheet) {
        if (code != kGang) {
            tw::log("SparrowCardControl: own-tile claim 0x%02x of 0x%02x ignored", code, card);
            return;
        }
        playClaimVoice(code, card);
        const int pungSlot = isExistInPengSheet(card);
        // darkGangCard needs the old meld count to find its place, so the count goes up
        // afterwards. Extending a pung changes neither count nor limit, as that meld was counted
        // when the pung was made.
        if (pungSlot < 0) {
            darkGangCard(card);
            m_nMeldCount += 1;
            m_fHandLimit -= 3;
        } else {
            caPaoCard(card, pungSlot);
        }
        return;
    }
    playClaimVoice(code, card);
    // The claimed tile completes the meld, so a pung needs two tiles from the hand and a kong
    // three. Once displayListenCard has opened the hand, the hand sheet is empty and has none to
    // give.
    const int n = code == kPeng ? 2 : 3;
    if (!m_bHandOpen) removeHandSheetByCard(card, n);
    CardSprite* taken = providerSheet ? takeCardFromProvider(providerSheet) : nullptr;
    if (!taken) {
        tw::log("SparrowCardControl: claimed tile 0x%02x is not among the discards", card);
        taken = CardSprite::spriteWithCard(card, m_meldSheet, false);
        if (taken) taken->setPosition(winSize().width / 2, winSize().height / 2);
    }
    m_fHandLimit -= 3;
    // The meld count is raised after this call, since the new meld's place and the growth of the
    // hand offset follow from the old count.
    if (taken) showOperateResultLocation(taken, n);
    m_nMeldCount += 1;
    if (m_tableLayer) {
        m_tableLayer->outCardMarker()->setVisible(false);
        m_tableLayer->outCardBubble()->setVisible(false);
    }
}

CardSprite* SparrowCardControl::takeCardFromProvider(tw::SpriteBatchNode* providerSheet) {
    CardSprite* last = lastSlotTile(providerSheet);
    if (!last) return nullptr;
    CardSprite* taken = CardSprite::spriteWithCard(last->cardValue(), m_meldSheet, false);
    if (taken) taken->setPosition(last->getPosition());
    providerSheet->removeChild(last, true);
    return taken;
}

// Removes count tiles or none, returning false if there are too few. The own seat matches by
// value; for the others the last tiles go, so of 13 tiles with count 2 the entries 11 and 12 are
// taken.
bool SparrowCardControl::removeHandSheetByCard(std::uint8_t card, int count) {
    std::vector<CardSprite*> chosen;
    if (isOwn()) {
        chosen = getCardListOfSheet(m_handSheet, card);
        if (static_cast<int>(chosen.size()) > count) chosen.resize(count);
    } else {
        chosen = tilesBySlot(m_handSheet);
        if (static_cast<int>(chosen.size()) > count) {
            chosen.erase(chosen.begin(), chosen.end() - count);
        }
    }
    if (static_cast<int>(chosen.size()) < count) return false;
    for (CardSprite* tile : chosen) m_handSheet->removeChild(tile, true);
    return true;
}

void SparrowCardControl::showOperateResultLocation(CardSprite* taken, int extra) {
    attachSheet(m_meldSheet, sideZOrder());
    const tw::Size size = taken->tileSize();
    const int meld = m_nMeldCount;
    const float b = (isOwn() && m_bHandOpen) ? kOpenedMeldShift : 0;
    growHandOffsetByMeld(size);
    const std::uint8_t card = taken->cardValue();
    taken->setSlotIndex(tileCount(m_meldSheet));
    if (m_userType == SPARROW_USER_LEFT) taken->setAnchorPoint(tw::Point{0, 1});
    const int takenZ = isOwn() ? 1 : m_userType == SPARROW_USER_RIGHT ? extra : 0;
    m_meldSheet->addChild(taken, takenZ);
    taken->runAction(tw::MoveTo::create(kMeldFlight, meldPlace(meld, 0, b, size)));
    for (int j = 1; j <= extra; ++j) {
        CardSprite* tile = CardSprite::spriteWithCard(card, m_meldSheet, false);
        if (!tile) continue;
        if (m_userType == SPARROW_USER_LEFT) tile->setAnchorPoint(tw::Point{0, 1});
        tile->setPosition(meldPlace(meld, j, b, size));
        tile->setSlotIndex(tileCount(m_meldSheet));
        m_meldSheet->addChild(tile, meldZOrder(j, extra));
    }
    rearrangeHand();
}

// Lays four tiles of card as a concealed kong, and leaves the meld count and hand limit to the
// caller.
void SparrowCardControl::darkGangCard(std::uint8_t card) {
    tilesChanged();
    attachSheet(m_meldSheet, sideZOrder());
    if (!m_bHandOpen) {
        if (isOwn()) {
            for (CardSprite* tile : getCardListOfSheet(m_handSheet, card)) {
                m_handSheet->removeChild(tile, true);
            }
        } else {
            removeHandSheetByCard(card, 4);
        }
    }
    tw::Size size{0, 0};
    for (int j = 0; j < 4; ++j) {
        CardSprite* tile = CardSprite::spriteWithCard(card, m_meldSheet, false);
        if (!tile) continue;
        size = tile->tileSize();
        if (m_userType == SPARROW_USER_LEFT) tile->setAnchorPoint(tw::Point{0, 1});
        tile->setPosition(meldPlace(m_nMeldCount, j, 0, size));
        tile->setSlotIndex(tileCount(m_meldSheet));
        const int z = m_userType == SPARROW_USER_RIGHT ? (j < 3 ? -j : 4) : 0;
        m_meldSheet->addChild(tile, z);
    }
    growHandOffsetByMeld(size);
    rearrangeHand();
}

// Adds the fourth tile to a pung. slot comes from isExistInPengSheet and picks the tile from which
// the new place is measured. The hand offset stays as it is, because a tile on top does not
// lengthen the meld.
void SparrowCardControl::caPaoCard(std::uint8_t card, int slot) {
    tilesChanged();
    CardSprite* pung = getCardOfSheet(m_meldSheet, slot);
    if (!pung) return;
    const tw::Point t = pung->getPosition();
    const tw::Size size = pung->tileSize();
    tw::Point target;
    switch (m_userType) {
        case SPARROW_USER_OWN:
            target = tw::Point{t.x + size.width, 5};
            break;
        case SPARROW_USER_RIGHT:
            target = tw::Point{t.x, t.y + size.height - 5};
            break;
        default:
            target = tw::Point{t.x, t.y - 2 * size.height + 5};
            break;
    }
    attachSheet(m_meldSheet, sideZOrder());
    CardSprite* tile = CardSprite::spriteWithCard(card, m_meldSheet, false);
    if (!tile) return;
    CardSprite* source = nullptr;
    if (isOwn()) {
        const std::vector<CardSprite*> copies = getCardListOfSheet(m_handSheet, card);
        if (!copies.empty()) source = copies.front();
    } else if (!m_bHandOpen) {
        source = lastSlotTile(m_handSheet);
    }
    // Without a source tile in the hand, the new tile starts at its target and so does not visibly
    // move.
    tile->setPosition(source ? source->getPosition() : target);
    if (source) m_handSheet->removeChild(source, true);
    const int newSlot = tileCount(m_meldSheet);
    tile->setSlotIndex(newSlot);
    m_meldSheet->addChild(tile, m_userType == SPARROW_USER_RIGHT ? newSlot : 0);
    tile->runAction(tw::MoveTo::create(kMeldFlight, target));
    rearrangeHand();
}

// Slot 0 is a valid answer and -1 means none, so callers must compare with zero and not test for
// truth.
int SparrowCardControl::isExistInPengSheet(std::uint8_t card) const {
    const std::vector<CardSprite*> copies = getCardListOfSheet(m_meldSheet, card);
    return copies.empty() ? -1 : copies.front()->slotIndex();
}

// ---- opened hand ------------------------------------------------------------------------

void SparrowCardControl::placeOpenTile(CardSprite* tile, int i, int zOrder) {
    const tw::Size win = winSize();
    const tw::Size size = tile->tileSize();
    const float along = i * (size.height - 5) + m_fHandOffset;
    switch (m_userType) {
        case SPARROW_USER_OWN:
            tile->setPosition(size.width * i + m_fHandOffset, 1);
            break;
        case SPARROW_USER_RIGHT:
            tile->setPosition(win.width - size.width, along);
            break;
        default:
            tile->setPosition(1, win.height - along);
            break;
    }
    tile->setSlotIndex(tileCount(m_openHandSheet));
    m_openHandSheet->addChild(tile, m_userType == SPARROW_USER_RIGHT ? zOrder : 0);
}

void SparrowCardControl::displayListenCard(const std::uint8_t* cards, int count) {
    tilesChanged();
    attachSheet(m_openHandSheet, sideZOrder());
    m_openHandSheet->removeAllChildren();
    count = std::clamp(count, 0, 14);
    // This must come before the tiles are placed, because it resets the hand offset from which
    // placeOpenTile starts.
    if (isOwn()) redrawOpenedMelds();
    // Zeros stand for tiles that stay hidden, and they are laid first; the known values must stand
    // at the front of the array. For {0x11, 0x12, 0x13, 0, 0} places 0 and 1 are face down and
    // places 2 to 4 show cards[0] to cards[2]. A null list gives face-down tiles throughout.
    const int zeros = cards ? static_cast<int>(std::count(cards, cards + count, 0)) : count;
    for (int i = 0; i < zeros; ++i) {
        CardSprite* tile =
            CardSprite::spriteWithCard(CardSprite::kFaceDownCard, m_openHandSheet, false);
        if (tile) placeOpenTile(tile, i, count - i);
    }
    for (int k = zeros; k < count; ++k) {
        CardSprite* tile = CardSprite::spriteWithCard(cards[k - zeros], m_openHandSheet, false);
        if (tile) placeOpenTile(tile, k, count - k - zeros);
    }
    // From here on the hand lies on the opened sheet; the old tiles would show it twice.
    m_handSheet->removeAllChildren();
}

void SparrowCardControl::redrawOpenedMelds() {
    // The melds are rebuilt from a count per kind, taken before the sheet is cleared, so they come
    // out in order of tile index and not of claiming. Two melds of tiles 30 wide give an offset of
    // 2 * 100 + 60 = 260; without melds it stays at 60.
    m_fHandOffset = kOpenedMeldShift;
    if (tileCount(m_meldSheet) == 0) return;
    const TileKinds::Counts counts = TileKinds::countSheet(m_meldSheet);
    m_meldSheet->removeAllChildren();
    int meld = 0;
    float length = 0;
    for (int i = 0; i < TileKinds::kMaxIndex; ++i) {
        if (counts[i] < 3) continue;
        for (int j = 0; j < counts[i] && j < 4; ++j) {
            CardSprite* tile =
                CardSprite::spriteWithCard(TileKinds::cardOfIndex(i), m_meldSheet, false);
            if (!tile) continue;
            if (length == 0) length = meldLength(tile->tileSize());
            tile->setPosition(meldPlace(meld, j, kOpenedMeldShift, tile->tileSize()));
            tile->setSlotIndex(tileCount(m_meldSheet));
            m_meldSheet->addChild(tile, 0);
        }
        ++meld;
    }
    m_fHandOffset = meld * length + kOpenedMeldShift;
}

// ---- reconnection -----------------------------------------------------------------------

void SparrowCardControl::displayPengCard(const _CMD_WeaveItem* weaves, int count, bool isOpen) {
    tilesChanged();
    m_meldSheet->removeAllChildren();
    attachSheet(m_meldSheet, sideZOrder());
    m_nMeldCount = 0;
    m_fHandOffset = isOwn() ? (isOpen ? kOpenedMeldShift : 1) : initialHandOffset();
    count = std::clamp(count, 0, 4);
    tw::Size size{0, 0};
    for (int i = 0; weaves && i < count; ++i) {
        const int pieces = weaves[i].cbWeaveKind == kGang   ? 4
                           : weaves[i].cbWeaveKind == kPeng ? 3
                                                            : 0;
        for (int j = 0; j < pieces; ++j) {
            CardSprite* tile =
                CardSprite::spriteWithCard(weaves[i].cbCardData[0], m_meldSheet, false);
            if (!tile) continue;
            size = tile->tileSize();
            if (m_userType == SPARROW_USER_LEFT) tile->setAnchorPoint(tw::Point{0, 1});
            // The hand offset still has its starting value of 60 here. It grows after the loop, so
            // the shift is the same for each meld.
            const float b = (isOwn() && isOpen) ? m_fHandOffset : 0;
            tile->setPosition(meldPlace(i, j, b, size));
            tile->setSlotIndex(tileCount(m_meldSheet));
            const int z = m_userType == SPARROW_USER_RIGHT ? (j < 3 ? 3 - j : 4) : 0;
            m_meldSheet->addChild(tile, z);
        }
    }
    m_nMeldCount = count;
    if (count == 0 || size.width == 0) return;
    if (isOwn()) {
        m_fHandOffset += count * meldLength(size);
    } else {
        // This is the total that growHandOffsetByMeld reaches step by step: three melds of tiles
        // 45 high give 360 + 20 = 380, or 120 + 130 + 130.
        m_fHandOffset += count * 3 * (size.height - 5) + (count - 1) * 10;
    }
}

void SparrowCardControl::updateGameSceneOffLineHandCard(
    const std::uint8_t* cards, int count, std::uint8_t drawnCard, bool isOpen,
    const _CMD_WeaveItem* weaves, int weaveCount, const std::uint8_t* discards, int discardCount) {
    // The melds come first because displayPengCard resets the offset at which the hand begins.
    displayPengCard(weaves, weaveCount, isOpen);
    displayHandCard(cards, count, drawnCard, isOpen);
    displayDiscardCard(discards, discardCount);
}
