/*
 * Lays out and animates the hand tiles of one seat, either the own row along the bottom or a
 * column at a side edge. Tiles are children of four sprite sheets, which join the table layer when
 * first needed, so setTableLayer has to come before a hand can appear. The layout code shares
 * three values: the hand offset (where the row or column starts), the hand limit (the slot that
 * counts as the fresh draw) and the open flag (which sheet holds the hand). Draws append a tile,
 * sorting renumbers the slots, and the arranging methods turn slots into positions.
 */
#include "Classes/view/SparrowCardControl.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Classes/view/CardSprite.h"
#include "Classes/view/CardValueList.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/TileKinds.h"
#include "Classes/view/ViewSeat.h"
#include "Classes/widgets/BoxedNumber.h"
#include "engine/actions/Actions.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/Create.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/Texture2D.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"

namespace {

constexpr float kDrawFlight = 0.4f;
constexpr float kWashStagger = 0.05f;
// Space that sets the fresh draw apart from the rest of the hand; activeSpriteMove also opens it
// behind a raised tile.
constexpr float kDrawnGap = 10;
// The two cuts are how much of a side tile's height its neighbour overlaps: a closed tile 60 high
// advances the column by 38, an open one by 55.
constexpr float kClosedSideCut = 22;
constexpr float kOpenSideCut = 5;
constexpr float kRightClosedX = 15;  // from the right edge
constexpr float kLeftClosedX = -20;

const char* lyingPicture(SparrowUserType type) {
    switch (type) {
        case SPARROW_USER_RIGHT:
            return "sparrow_rightback.png";
        case SPARROW_USER_LEFT:
            return "sparrow_leftback.png";
        default:
            return "sparrow_back.png";
    }
}

// The extra reference keeps a sheet alive while it has no parent, since attachSheet may add it
// much later; releaseSheet gives it back.
tw::SpriteBatchNode* retainedSheet(tw::Texture2D* texture) {
    tw::SpriteBatchNode* sheet = tw::SpriteBatchNode::createWithTexture(texture);
    sheet->retain();
    return sheet;
}

void releaseSheet(tw::SpriteBatchNode*& sheet) {
    if (!sheet) return;
    sheet->release();
    sheet = nullptr;
}

}  // namespace

SparrowCardControl* SparrowCardControl::controlWithType(SparrowUserType userType) {
    return tw::create<SparrowCardControl>(&SparrowCardControl::initWithType, userType);
}

bool SparrowCardControl::initWithType(SparrowUserType userType) {
    m_userType = userType;
    tw::TextureCache* cache = tw::TextureCache::getInstance();
    m_frontTexture = cache->addImage("sparrow_front.png");
    m_rightTexture = cache->addImage("sparrowright.png");
    m_leftTexture = cache->addImage("sparrowleft.png");
    tw::Texture2D* lying = cache->addImage(lyingPicture(userType));
    if (!m_frontTexture || !m_rightTexture || !m_leftTexture || !lying) return false;
    m_frontTexture->retain();
    m_rightTexture->retain();
    m_leftTexture->retain();
    tw::Texture2D* handTexture = isOwn()                          ? m_frontTexture
                                 : userType == SPARROW_USER_RIGHT ? m_rightTexture
                                                                  : m_leftTexture;
    // Only the standing hand uses an upright picture. Discards, melds and the opened hand share
    // the seat's lying texture but are separate sheets, so each can be counted and cleared by
    // itself.
    m_handSheet = retainedSheet(handTexture);
    m_discardSheet = retainedSheet(lying);
    m_discardSheet->setTag(userType);
    m_meldSheet = retainedSheet(lying);
    m_openHandSheet = retainedSheet(lying);
    m_fHandLimit = 14;
    m_fHandOffset = initialHandOffset();
    m_bCanDiscard = false;
    m_nMeldCount = 0;
    m_bHandOpen = false;
    return true;
}

SparrowCardControl::~SparrowCardControl() {
    releaseSheet(m_handSheet);
    releaseSheet(m_discardSheet);
    releaseSheet(m_meldSheet);
    releaseSheet(m_openHandSheet);
    for (tw::Texture2D* texture : {m_frontTexture, m_rightTexture, m_leftTexture}) {
        if (texture) texture->release();
    }
}

// Measured along the seat's own direction: from the left edge for the own row, from the bottom for
// the right column and from the top for the left column.
float SparrowCardControl::initialHandOffset() const {
    switch (m_userType) {
        case SPARROW_USER_RIGHT:
            return 70;
        case SPARROW_USER_LEFT:
            return 40;
        default:
            return 1;
    }
}

tw::Size SparrowCardControl::winSize() const { return tw::Director::getInstance()->getWinSize(); }

// ---- sheets and slots -------------------------------------------------------------------

std::vector<CardSprite*> SparrowCardControl::tilesBySlot(tw::SpriteBatchNode* sheet) {
    std::vector<CardSprite*> tiles;
    for (tw::Node* child : sheet->getChildren()) {
        if (auto* tile = dynamic_cast<CardSprite*>(child)) tiles.push_back(tile);
    }
    // A stable sort, so tiles that share a slot number keep their child order.
    std::stable_sort(tiles.begin(), tiles.end(), [](const CardSprite* a, const CardSprite* b) {
        return a->slotIndex() < b->slotIndex();
    });
    return tiles;
}

CardSprite* SparrowCardControl::lastSlotTile(tw::SpriteBatchNode* sheet) {
    const std::vector<CardSprite*> tiles = tilesBySlot(sheet);
    return tiles.empty() ? nullptr : tiles.back();
}

// Slots run from 0, so in a sheet without gaps this count is also the next free slot; addHandTile
// and the draw use it that way.
int SparrowCardControl::tileCount(tw::SpriteBatchNode* sheet) {
    return static_cast<int>(sheet->getChildrenCount());
}

CardSprite* SparrowCardControl::getCardOfSheet(tw::SpriteBatchNode* sheet, int slot) {
    if (!sheet) return nullptr;
    for (tw::Node* child : sheet->getChildren()) {
        auto* tile = dynamic_cast<CardSprite*>(child);
        if (tile && tile->slotIndex() == slot) return tile;
    }
    return nullptr;
}

std::vector<CardSprite*> SparrowCardControl::getCardListOfSheet(tw::SpriteBatchNode* sheet,
                                                                std::uint8_t card) {
    std::vector<CardSprite*> found;
    if (!sheet) return found;
    for (CardSprite* tile : tilesBySlot(sheet)) {
        if (tile->cardValue() == card) found.push_back(tile);
    }
    return found;
}

void SparrowCardControl::attachSheet(tw::SpriteBatchNode* sheet, int zOrder) {
    // A sheet that already has a parent is left alone and keeps its first z order: a side hand
    // attached at 2 by displayHandCard stays at 2 when a draw later asks for 3.
    if (!sheet->getParent() && m_tableLayer) m_tableLayer->addChild(sheet, zOrder);
}

int SparrowCardControl::handZOrder(bool byDraw) const {
    if (isOwn()) return 6;
    return byDraw ? 3 : 2;
}

void SparrowCardControl::attachAllSheets(int handZ) {
    attachSheet(m_handSheet, handZ);
    attachSheet(m_discardSheet, 2);
    attachSheet(m_meldSheet, sideZOrder());
    attachSheet(m_openHandSheet, sideZOrder());
}

// The table layer works the wait hints out again after any change of the tiles shown.
void SparrowCardControl::tilesChanged() {
    if (m_tableLayer) m_tableLayer->waitHintsMayHaveChanged();
}

// ---- draws ------------------------------------------------------------------------------

void SparrowCardControl::displayGameSendCard(tw::Node*, tw::Ref* data) {
    tilesChanged();
    // Once the hand is open, its tiles lie in another sheet and the draw alone stands in the hand
    // sheet, so both are counted against the limit. With limit 14, 13 opened and 0 standing tiles
    // leave room for one draw; a full hand returns before the heap count changes.
    const int opened = m_bHandOpen ? tileCount(m_openHandSheet) : 0;
    const int n = tileCount(m_handSheet);
    if (n + opened >= m_fHandLimit) return;
    if (m_tableLayer) m_tableLayer->changeHeapCount();
    attachAllSheets(handZOrder(true));

    auto* boxed = dynamic_cast<BoxedNumber*>(data);
    // A payload that is not a BoxedNumber is taken as tile 0; side seats do not use the value, as
    // their draw is shown from behind.
    const std::uint8_t card = boxed ? boxed->unsignedCharValue() : 0;
    CardSprite* tile = nullptr;
    tw::Point target;
    int zOrder = 0;
    if (isOwn()) {
        tile = CardSprite::spriteWithCard(card, m_handSheet, true);
        if (!tile) return;
        target = ownDrawTarget(tile, n);
    } else {
        tile = CardSprite::androidWithTexture(m_userType == SPARROW_USER_RIGHT ? m_rightTexture
                                                                               : m_leftTexture);
        if (!tile) return;
        target = sideDrawTarget(tile, n);
        // The right column grows upward, so each later tile must be drawn behind the one below it:
        // with limit 14, slot 0 gets 14 and slot 13 gets 1. The left column grows downward and
        // later tiles go in front.
        zOrder = m_userType == SPARROW_USER_RIGHT ? static_cast<int>(m_fHandLimit) - n : n;
    }
    tile->setSlotIndex(n);
    const tw::Size win = winSize();
    tile->setPosition(win.width / 2, 200);
    m_handSheet->addChild(tile, zOrder);
    // The sound and, for the own seat, the permission to discard come only when the flight has
    // ended.
    tile->runAction(tw::Sequence::create({tw::MoveTo::create(kDrawFlight, target),
                                          tw::CallFunc::create([this] { playSendCardEffect(); })}));
}

tw::Point SparrowCardControl::ownDrawTarget(const CardSprite* tile, int n) const {
    const float w = tile->tileSize().width;
    // An open hand's draw goes behind the opened row, whose lying tiles may differ in width from
    // the standing one, so their own width is used. With 13 tiles 40 wide and offset 1, x is 520 +
    // 1 + 10 = 531.
    if (m_bHandOpen && tileCount(m_openHandSheet) > 0) {
        const std::vector<CardSprite*> opened = tilesBySlot(m_openHandSheet);
        const float w0 = opened.front()->tileSize().width;
        return tw::Point{w0 * opened.size() + m_fHandOffset + kDrawnGap, 1};
    }
    float x = w * n + m_fHandOffset;
    // A raised tile has pushed those after it one gap to the right, so the draw must land one gap
    // further too. The last slot adds its own gap: n = 13, width 40 and offset 1 give 531, or 541
    // with a tile raised.
    if (isActiveOfHandSheet()) x += kDrawnGap;
    if (n + 1 >= m_fHandLimit) x += kDrawnGap;
    return tw::Point{x, 1};
}

tw::Point SparrowCardControl::sideDrawTarget(const CardSprite* tile, int n) const {
    const tw::Size win = winSize();
    // Cut to whole pixels, as in the other side layouts, so that a flown-in tile ends where
    // arrangementCardsOfAndroid would put it.
    const float step = static_cast<int>(tile->tileSize().height - kClosedSideCut);
    const bool right = m_userType == SPARROW_USER_RIGHT;
    const float x = right ? win.width - kRightClosedX : kLeftClosedX;
    CardSprite* lastOpened = m_bHandOpen ? lastSlotTile(m_openHandSheet) : nullptr;
    // Next to an open hand the place is taken from the last opened tile, because its step may have
    // been narrowed and cannot be worked out from n.
    if (lastOpened) {
        const tw::Point p = lastOpened->getPosition();
        const float h = lastOpened->tileSize().height;
        return tw::Point{x, right ? p.y + h + kDrawnGap : p.y - h - kDrawnGap};
    }
    // For the right seat with tile height 60, offset 70 and n = 13 this is 13 * 38 + 70, plus the
    // gap of 10, so 574 up from the bottom. The left seat measures the same distance down from the
    // top.
    float along = n * step + m_fHandOffset;
    if (n + 1 >= m_fHandLimit) along += kDrawnGap;
    return tw::Point{x, right ? along : win.height - along};
}

void SparrowCardControl::playSendCardEffect() {
    tw::SimpleAudioEngine::getInstance()->playEffect("SEND_CARD.wav");
    if (isOwn()) m_bCanDiscard = true;
}

void SparrowCardControl::displayActiveOfWashCard(tw::Node*, tw::Ref* data) {
    tilesChanged();
    auto* values = dynamic_cast<CardValueList*>(data);
    const std::size_t valueCount = values ? values->cards().size() : 0;
    // Counts the tiles in child order and hands out values and slots in that order, so earlier
    // slot numbers are replaced.
    std::size_t i = 0;
    for (tw::Node* child : m_handSheet->getChildren()) {
        auto* tile = dynamic_cast<CardSprite*>(child);
        if (!tile) continue;
        // Tiles beyond the end of the list, or with no list at all, keep their value but are still
        // renumbered and animated.
        if (i < valueCount) tile->setCardValue(values->cards()[i]);
        tile->setSlotIndex(static_cast<int>(i));
        // Each tile starts 0.05 s after the one before, so the fourteenth begins at 0.65 s.
        tile->performSelector(&CardSprite::showWashAction, m_frontTexture, i * kWashStagger);
        ++i;
    }
}

// ---- own hand layout --------------------------------------------------------------------

void SparrowCardControl::noSelectRecoveryLocation() {
    tilesChanged();
    float base = m_fHandOffset;
    const std::vector<CardSprite*> opened = tilesBySlot(m_openHandSheet);
    // Standing tiles follow the opened row when there is one, with a gap between the two.
    if (!opened.empty()) {
        base = opened.size() * opened.front()->tileSize().width + m_fHandOffset + kDrawnGap;
    }
    const std::vector<CardSprite*> hand = tilesBySlot(m_handSheet);
    for (std::size_t k = 0; k < hand.size(); ++k) {
        CardSprite* tile = hand[k];
        // Placed by rank, not by slot number, so a hole left by a removed tile closes up on the
        // screen while the slot numbers stay as they are.
        float x = base + k * tile->tileSize().width;
        if (k + 1 >= m_fHandLimit) x += kDrawnGap;
        tile->setPosition(x, 1);
        tile->setActice(false);
    }
}

// Resets the row first, then moves the tiles behind the raised one to the right by one gap. The
// reset calls setActice(false) on the raised tile as well, and it is not set again here. Null just
// resets the row.
void SparrowCardControl::activeSpriteMove(CardSprite* raised) {
    noSelectRecoveryLocation();
    if (!raised) return;
    for (CardSprite* tile : tilesBySlot(m_handSheet)) {
        const int slot = tile->slotIndex();
        if (slot <= raised->slotIndex()) continue;
        // Uses the slot number itself, unlike the reset, so the two agree only while slots run
        // without holes, as sortCardList leaves them.
        float x = m_fHandOffset + kDrawnGap + slot * tile->tileSize().width;
        if (slot + 1 >= m_fHandLimit) x += kDrawnGap;
        tile->setPosition(x, 1);
    }
}

bool SparrowCardControl::isActiveOfHandSheet() const {
    for (tw::Node* child : m_handSheet->getChildren()) {
        auto* tile = dynamic_cast<CardSprite*>(child);
        if (tile && tile->isActive()) return true;
    }
    return false;
}

std::vector<CardSprite*> SparrowCardControl::sortSheetBySlot(tw::SpriteBatchNode* sheet) {
    std::vector<CardSprite*> bySlot;
    for (tw::Node* child : sheet->getChildren()) {
        if (auto* tile = dynamic_cast<CardSprite*>(child)) bySlot.push_back(tile);
    }
    // Selection by slot: slot i takes the smallest smaller byte after it, the earliest on a tie.
    for (std::size_t i = 0; i + 1 < bySlot.size(); ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < bySlot.size(); ++j) {
            if (bySlot[j]->cardValue() < bySlot[best]->cardValue()) best = j;
        }
        // A swap can carry a tile past its equals: bytes 5, 3, 5, 1 first exchange the leading 5
        // with the 1, which puts it behind the other 5.
        std::swap(bySlot[i], bySlot[best]);
    }
    // Only slot numbers change. Child order and positions stay, so a caller has to lay the tiles
    // out afterwards, as sortCardList does.
    for (std::size_t k = 0; k < bySlot.size(); ++k) bySlot[k]->setSlotIndex(static_cast<int>(k));
    return bySlot;
}

void SparrowCardControl::sortCardList() {
    sortSheetBySlot(m_handSheet);
    noSelectRecoveryLocation();
}

// ---- side hand layout -------------------------------------------------------------------

void SparrowCardControl::arrangementCardsOfAndroid() {
    if (isOwn()) return;
    const tw::Size win = winSize();
    const bool right = m_userType == SPARROW_USER_RIGHT;
    // An open hand is arranged by its opened sheet alone; a closed draw standing in the hand sheet
    // is not moved here.
    const std::vector<CardSprite*> tiles = tilesBySlot(m_bHandOpen ? m_openHandSheet : m_handSheet);
    const int n = static_cast<int>(tiles.size());
    const float cut = m_bHandOpen ? kOpenSideCut : kClosedSideCut;
    for (int k = 0; k < n; ++k) {
        CardSprite* tile = tiles[k];
        const float w = tile->tileSize().width;
        float step = static_cast<int>(tile->tileSize().height - cut);
        if (m_bHandOpen) step = fittedOpenStep(tile->tileSize().height, step);
        float along = k * step + m_fHandOffset;
        if (k + 1 >= m_fHandLimit) along += kDrawnGap;
        if (right) {
            // Higher tiles of the right column go further back: 13 tiles get z orders from 14 down
            // to 2.
            tile->setZOrder(n + 1 - k);
            tile->setPosition(m_bHandOpen ? win.width - w : win.width - kRightClosedX, along);
        } else {
            tile->setZOrder(k);
            tile->setPosition(m_bHandOpen ? 1 : kLeftClosedX, win.height - along);
        }
    }
}

// With its fresh draw face up too, a side seat's open hand is a whole tile longer: the tiles
// close up as far as needed for the draw to end inside the window (the right seat's column
// runs up from its foot, the left one's down from its top).
float SparrowCardControl::fittedOpenStep(float tileHeight, float step) const {
    // A limit below 2 has no step between tiles, and a limit of 1 would divide by zero below.
    if (!m_bDrawnTileShown || m_fHandLimit < 2) return step;
    const float foot = m_userType == SPARROW_USER_RIGHT ? tileHeight : 0;
    // With window height 480, offset 70 and tiles 50 high, the right seat has 480 - 70 - 10 - 50 =
    // 350 left; over 13 steps that is 26 instead of 45. The draw then starts at 13 * 26 + 80 = 418
    // and ends at 468, inside the window.
    const float room = winSize().height - m_fHandOffset - kDrawnGap - foot;
    return std::min(step, std::floor(room / (m_fHandLimit - 1)));
}

// ---- whole hand -------------------------------------------------------------------------

void SparrowCardControl::displayHandCard(const std::uint8_t* cards, int count,
                                         std::uint8_t drawnCard, bool isOpen) {
    tilesChanged();
    m_bHandOpen = isOpen;
    m_handSheet->removeAllChildren();
    m_openHandSheet->removeAllChildren();
    // One place more than the 14 tiles that count is clamped to, so the drawn tile still fits
    // behind a full hand.
    std::array<std::uint8_t, 15> values{};
    count = std::clamp(count, 0, 14);
    // Null leaves the values at 0, which an open hand then turns into face-down tiles in groups of
    // three.
    if (cards) std::copy(cards, cards + count, values.begin());
    if (isOpen) {
        attachSheet(m_openHandSheet, sideZOrder());
        // Zeros stand for tiles that are not known and are expected at the end of the list. Whole
        // triplets of them become face-down tiles at the front: 10 known tiles and 3 zeros give z
        // = 3, the known ones move to slots 3 to 12 and slots 0 to 2 lie face down. Of 4 zeros,
        // one stays behind as 0.
        const int zeros = static_cast<int>(std::count(values.begin(), values.begin() + count, 0));
        const int z = zeros - zeros % 3;
        // The ranges overlap and the values move to the right, so the copy has to run from the
        // back.
        std::copy_backward(values.begin(), values.begin() + (count - z), values.begin() + count);
        std::fill(values.begin(), values.begin() + z, CardSprite::kFaceDownCard);
        // The separate drawn tile is used for an open hand only; a closed hand shows just what is
        // in the list.
        if (drawnCard != 0) values[count++] = drawnCard;
    }
    attachSheet(m_handSheet, handZOrder(false));
    // Must run in rising order, since a tile takes its slot from the sheet's count and the draw is
    // placed beside the last opened tile.
    for (int k = 0; k < count; ++k) addHandTile(k, values[k], isOpen, count);
}

void SparrowCardControl::addHandTile(int k, std::uint8_t card, bool isOpen, int) {
    const tw::Size win = winSize();
    // The tile that fills the hand limit counts as the draw, so with limit 14 that is k = 13; a
    // shorter hand has none.
    const bool drawn = k + 1 >= m_fHandLimit;
    // The draw of an open hand stays in the standing sheet, apart from the opened tiles; a side
    // seat's draw moves over below if it is shown face up.
    tw::SpriteBatchNode* sheet = (isOpen && !drawn) ? m_openHandSheet : m_handSheet;
    // Looked up before the new tile is added, so it is the neighbour and not the tile itself.
    CardSprite* lastOpened = lastSlotTile(m_openHandSheet);
    CardSprite* tile = nullptr;
    if (isOwn()) {
        tile = CardSprite::spriteWithCard(card, sheet, sheet == m_handSheet);
        if (!tile) return;
        const float w = tile->tileSize().width;
        tw::Point p{w * k + m_fHandOffset, 1};
        if (drawn) {
            p.x += kDrawnGap;
            if (isOpen && lastOpened) {
                p.x = lastOpened->getPosition().x + lastOpened->tileSize().width + kDrawnGap;
            }
        }
        tile->setPosition(p);
        // Counted before addChild, which makes it the next free slot. The own draw beside an
        // opened hand therefore gets slot 0 of the hand sheet, not 13.
        tile->setSlotIndex(tileCount(sheet));
        sheet->addChild(tile, 0);
        return;
    }
    const bool right = m_userType == SPARROW_USER_RIGHT;
    const bool faceUp = isOpen && (!drawn || m_bDrawnTileShown);
    if (faceUp) sheet = m_openHandSheet;
    tile = faceUp ? CardSprite::spriteWithCard(card, m_openHandSheet, false)
                  : CardSprite::androidWithTexture(m_handSheet->getTexture());
    if (!tile) return;
    const float w = tile->tileSize().width;
    const float h = tile->tileSize().height;
    const float cut = faceUp ? kOpenSideCut : kClosedSideCut;
    float step = static_cast<int>(h - cut);
    if (faceUp) step = fittedOpenStep(h, step);
    float along = k * step + m_fHandOffset;
    if (drawn) {
        along += kDrawnGap;
        if (isOpen && lastOpened) {
            // Turns the neighbour's position back into a distance along the column, because the
            // left seat counts from the top; the final position converts it again.
            const float lastAlong =
                right ? lastOpened->getPosition().y : win.height - lastOpened->getPosition().y;
            along = lastAlong + step + kDrawnGap;
        }
    }
    float x = right ? win.width - kRightClosedX : kLeftClosedX;
    if (faceUp) x = right ? win.width - w : 1;
    tile->setPosition(x, right ? along : win.height - along);
    tile->setSlotIndex(tileCount(sheet));
    sheet->addChild(tile, right ? static_cast<int>(m_fHandLimit) - k : k);
}

// ---- kong candidates --------------------------------------------------------------------

void SparrowCardControl::getGangCard(std::uint8_t* out, int& outCount,
                                     std::uint8_t drawnCard) const {
    // The room the caller must provide in out. Entries are added after the outCount passed in, so
    // it has to be set beforehand, normally to 0; candidates beyond four are dropped.
    constexpr int kMaxGang = 4;
    auto append = [&](std::uint8_t card) {
        if (outCount < kMaxGang) out[outCount++] = card;
    };
    TileKinds::Counts melds = TileKinds::countSheet(m_meldSheet);
    // Four of a kind among the melds is a finished kong. Clearing it keeps the test below from
    // offering it again.
    for (auto& count : melds) {
        if (count == 4) count = 0;
    }
    // A melded triplet counts 3, and the drawn tile makes it 4, so only a triplet matching the
    // draw becomes a candidate.
    TileKinds::add(melds, drawnCard);
    for (int i = 0; i < TileKinds::kMaxIndex; ++i) {
        if (melds[i] != 4) continue;
        append(TileKinds::cardOfIndex(i));
        if (m_bHandOpen) return;
    }
    // An open hand gives one answer: the triplet found above or, without one, the drawn tile
    // itself. Its tiles are not counted here.
    if (m_bHandOpen) {
        append(drawnCard);
        return;
    }
    TileKinds::Counts hand = TileKinds::countSheet(m_handSheet);
    // The draw is added on top of what the sheet holds, so three equal standing tiles and a
    // matching draw reach 4, as do four already in the hand.
    TileKinds::add(hand, drawnCard);
    for (int i = 0; i < TileKinds::kMaxIndex; ++i) {
        if (hand[i] == 4) append(TileKinds::cardOfIndex(i));
    }
}

// ---- between hands ----------------------------------------------------------------------

void SparrowCardControl::clearCardControl() {
    // Empties the sheets but leaves them attached to the table layer, and restores the values
    // initWithType set. The table layer and the choice made by setDrawnTileShown carry over to the
    // next hand.
    tilesChanged();
    for (tw::SpriteBatchNode* sheet : {m_handSheet, m_discardSheet, m_meldSheet, m_openHandSheet}) {
        sheet->removeAllChildren();
    }
    m_fHandLimit = 14;
    m_fHandOffset = initialHandOffset();
    m_bCanDiscard = false;
    m_nMeldCount = 0;
    m_bHandOpen = false;
}

int SparrowCardControl::convertUserChirdId(int chair) const {
    return CardSprite::convertUserChirdId(chair);
}

int SparrowCardControl::getGenderWithChildId(int viewSeat) const {
    return CardSprite::getGenderWithChildId(viewSeat);
}

void SparrowCardControl::performSelector(Member member, tw::Ref* data, float delay) {
    // The delay runs on the table layer, so without one the call is dropped.
    if (!m_tableLayer) return;
    // The RefPtr keeps the payload alive until the delayed call. The control is captured as a
    // plain pointer and has to exist until then; the member receives nullptr as its node.
    tw::performSelector(m_tableLayer, delay, [this, member, held = tw::RefPtr<tw::Ref>(data)] {
        (this->*member)(nullptr, held.get());
    });
}
