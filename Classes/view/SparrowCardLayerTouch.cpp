// The table layer's half that acts for the own player: tapping and sliding over the hand,
// discarding, choosing a kong among several, picking the triplets kept back after a ready-hand
// declaration with the discard that completes it, and the decisions of auto-play and of a
// declared hand that plays its draws by itself.
#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/rules/ActionCodes.h"
#include "Classes/rules/LocalGameLogic.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/view/CardSprite.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/TableAppFacts.h"
#include "Classes/view/TableCommandSink.h"
#include "Classes/view/TileKinds.h"
#include "Classes/view/ViewSeat.h"
#include "Classes/widgets/BoxedNumber.h"
#include "Classes/widgets/ForegroundColorLayer.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/Texture2D.h"
#include "engine/scenes/Director.h"

namespace {

// Measured from where the touch began, in this layer's coordinates. The test is <=, so a drift of
// exactly 3 is not yet a slide.
constexpr float kSlideThreshold = 3.0f;
constexpr float kOnlineDiscardDelay = 0.5f;
constexpr float kAutoPlayDelay = 2.0f;
constexpr float kHintHideDelay = 1.0f;
constexpr int kHintZOrder = 20;
constexpr int kMaskZOrder = 20;
constexpr int kClaimFrames = 8;
// pickKouCard applies the smaller of this bound and the next one, min(7, 4), so picking stops at 4
// cards.
constexpr int kMaxKouBytes = 7;
constexpr int kMaxKouTriplets = 4;
const std::string kMaskFollowKey = "followMaskedTiles";
const tw::Color4B kMaskColor{0, 0, 0, 200};
// The tint of a tile whose discard would break a declared ready hand.
const tw::Color3B kDimmedTile{120, 120, 120};

// Indexed by the numeric value of ListenCardNotifyType, so the order must match that enum. A type
// added after LISTEN_NOTIFY_SELECT_GANG needs a picture here and a wider bound in
// showListenCardNotify.
const char* const kHintPictures[] = {"hukou_notify.png", "koucard_notify.png", "hukou_erro.png",
                                     "selectgang_icon.png"};

// Collects the sheet's CardSprite children, skipping other nodes, and sorts them by slot instead
// of child order. Tiles sharing a slot index keep their child order because the sort is stable.
// The pointers are borrowed from the sheet.
std::vector<CardSprite*> tilesBySlot(tw::SpriteBatchNode* sheet) {
    std::vector<CardSprite*> tiles;
    for (tw::Node* child : sheet->getChildren()) {
        if (auto* tile = dynamic_cast<CardSprite*>(child)) tiles.push_back(tile);
    }
    std::stable_sort(tiles.begin(), tiles.end(),
                     [](CardSprite* a, CardSprite* b) { return a->slotIndex() < b->slotIndex(); });
    return tiles;
}

bool isPlayableCard(std::uint8_t card) { return card != 0 && card != CardSprite::kFaceDownCard; }

// Callers must test the result: with no game installed this logs and returns nullptr, and the
// decision is dropped.
TableCommandSink* sink() {
    TableCommandSink* target = TableCommandSink::active();
    if (!target) tw::log("table: no game to send the own player's decision to");
    return target;
}

}  // namespace

// ---- touches ----------------------------------------------------------------------------

void SparrowCardLayer::registerWithTouchDispatcher() {
    tw::Director::getInstance()->getTouchDispatcher()->addStandardDelegate(this,
                                                                           getTouchPriority());
}

// A hit test with a side effect: each tile not under the point is made inactive, while a tile
// under it keeps its state. That kept state lets touchBeganAt tell a second tap from a first.
// Where tiles overlap, the later child is returned.
CardSprite* SparrowCardLayer::getBatchNodeWithPoint(const tw::Point& point) {
    CardSprite* found = nullptr;
    for (tw::Node* child : m_ownDisplay->handSheet()->getChildren()) {
        auto* tile = dynamic_cast<CardSprite*>(child);
        if (!tile) continue;
        if (tile->rect().containsPoint(point)) {
            found = tile;
        } else {
            tile->setActice(false);
        }
    }
    return found;
}

void SparrowCardLayer::touchesBegan(const std::vector<tw::Touch*>& touches) {
    if (touches.empty()) return;
    touchBeganAt(convertToNodeSpace(touches.front()->getLocation()));
    // Runs after the tap is handled, because raising or lowering a tile changes what the strip
    // should list.
    waitHintsMayHaveChanged();
}

// The order of the tests decides what a tap means. Picking kept-back cards comes first, then the
// kong choice, then the ordinary raise and discard. In ordinary play the first tap raises a tile,
// and a second tap on it discards it if the display allows a discard.
void SparrowCardLayer::touchBeganAt(const tw::Point& point) {
    m_touchBeganPoint = point;
    CardSprite* tile = getBatchNodeWithPoint(point);
    if (!tile) {
        m_ownDisplay->noSelectRecoveryLocation();
        return;
    }
    if (!tile->isSelectable()) return;
    if (m_bKouSelecting) {
        pickKouCard(tile);
        return;
    }
    // An inactive tile only previews the kong here, by marking its whole group of equal cards. A
    // tap on a tile that is already active skips this block and reaches declareGang below.
    if (m_bGangSelecting && !tile->isActive()) {
        for (CardSprite* other : tilesBySlot(m_ownDisplay->handSheet())) {
            if (other->cardValue() == tile->cardValue()) {
                other->showGangStatus();
            } else {
                other->setActice(false);
            }
        }
        return;
    }
    if (!tile->isActive()) {
        m_ownDisplay->activeSpriteMove(tile);
        tile->setActice(true);
        return;
    }
    if (m_bGangSelecting) {
        declareGang(tile->cardValue());
        return;
    }
    if (!m_ownDisplay->canDiscard()) {
        m_ownDisplay->noSelectRecoveryLocation();
        return;
    }
    discardRaisedTile(tile);
}

void SparrowCardLayer::touchesMoved(const std::vector<tw::Touch*>& touches) {
    if (touches.empty() || m_bKouSelecting) return;
    const tw::Point point = convertToNodeSpace(touches.front()->getLocation());
    const tw::Point delta = point - m_touchBeganPoint;
    // The distance is taken from the first touch point, not from the previous move. A shift of (2,
    // 2) is about 2.83 and is ignored, while (3, 1) is about 3.16 and counts. Sliding raises tiles
    // but does not discard.
    if (std::hypot(delta.x, delta.y) <= kSlideThreshold) return;
    CardSprite* tile = getBatchNodeWithPoint(point);
    if (!tile) {
        m_ownDisplay->noSelectRecoveryLocation();
    } else if (!tile->isActive()) {
        m_ownDisplay->activeSpriteMove(tile);
        tile->setActice(true);
    }
    waitHintsMayHaveChanged();
}

// Records one card value per tap and marks every tile in the hand with that value. Nothing is sent
// until the picks reach the candidate count: with two candidates the first tap returns early, and
// the second sends both and moves on to the declaring discard. The player can stop sooner through
// kouCardItem.
void SparrowCardLayer::pickKouCard(CardSprite* tile) {
    const std::uint8_t card = tile->cardValue();
    if (card == CardSprite::kFaceDownCard) return;
    if (m_nKouCount >= std::min(kMaxKouBytes, kMaxKouTriplets)) return;
    m_cbKouCards[m_nKouCount++] = card;
    for (CardSprite* other : tilesBySlot(m_ownDisplay->handSheet())) {
        if (other->cardValue() == card) other->showKouCard();
    }
    if (m_nKouCount < m_nKouCandidateCount) return;
    sendKouCards();
    m_bKouSelecting = false;
    removeChildByTag(kTagKouMenu);
    removeMaskLayers();
    awaitDeclaringDiscard();
}

void SparrowCardLayer::discardRaisedTile(CardSprite* tile) {
    if (m_operateControl && !m_operateControl->isHidden()) m_operateControl->setHidden(true, 0xFF);
    const std::uint8_t card = tile->cardValue();
    // verdictHuKouCard gives back the same card when its discard keeps the hand ready, and also
    // when no other tile would do better. Only a different answer, meaning a better discard
    // exists, refuses the tap, and the declaration then stays pending.
    if (m_bListenDiscarding && verdictHuKouCard(card) != card) {
        showListenCardNotify(LISTEN_NOTIFY_HUKOU_ERROR);
        return;
    }
    m_ownDisplay->displayCurrentOutCardWithCard(tile);
    if (m_bListenDiscarding) processListenCard();
    // Cleared before showDiscardableTiles, which reads the flag. With it still set, the tiles
    // would stay dimmed after the declaration is over.
    m_bListenDiscarding = false;
    showDiscardableTiles();
    sendDiscard(card, TableAppFacts::isNetworkGame());
    hideListenCardNotify();
}

// ---- decisions sent to the game ---------------------------------------------------------

void SparrowCardLayer::sendDiscard(std::uint8_t card, bool delayed) {
    if (delayed) {
        // The card travels as a boxed value, not as a tile pointer, so the delayed call does not
        // depend on the sprite still existing.
        performSelector(&SparrowCardLayer::delayOutCard, BoxedNumber::numberWithUnsignedChar(card),
                        kOnlineDiscardDelay);
        return;
    }
    if (TableCommandSink* target = sink()) target->outCard(card);
}

void SparrowCardLayer::delayOutCard(tw::Node*, BoxedNumber* card) {
    if (!card) return;
    // The sink is looked up when the delay ends, not when it starts, so a game that has left in
    // the meantime gets no discard.
    if (TableCommandSink* target = sink()) target->outCard(card->unsignedCharValue());
}

void SparrowCardLayer::sendKouCards() {
    if (TableCommandSink* target = sink()) target->kouCard(m_cbKouCards, m_nKouCount);
}

// Shared by the player's second tap and by auto-play. The masks, the choice flag and the hint are
// cleared even when there is no sink, so the table does not stay in choice mode.
void SparrowCardLayer::declareGang(std::uint8_t card) {
    if (TableCommandSink* target = sink()) target->operateCard(card, WIK_GANG);
    removeMaskLayers();
    m_bGangSelecting = false;
    hideListenCardNotify();
}

// ---- hints and masks --------------------------------------------------------------------

void SparrowCardLayer::showListenCardNotify(ListenCardNotifyType type) {
    hideListenCardNotify();
    const int index = static_cast<int>(type);
    // An out-of-range type has already removed the previous hint by this point and shows no new
    // one.
    if (index < 0 || index > LISTEN_NOTIFY_SELECT_GANG) return;
    if (type == LISTEN_NOTIFY_KOUCARD) {
        // Removing any earlier menu with this tag first keeps a repeated call from stacking two
        // buttons.
        removeChildByTag(kTagKouMenu);
        tw::MenuItemImage* item =
            tw::MenuItemImage::create("kouCard_icon.png", "kouCard_select.png",
                                      [this](tw::Ref* sender) { kouCardItem(sender); });
        item->setPosition(0, 0);
        tw::Menu* menu = tw::Menu::create({item});
        menu->setPosition(320, 75);
        addChild(menu, kHintZOrder, kTagKouMenu);
    }
    tw::Sprite* hint = tw::Sprite::create(kHintPictures[index]);
    hint->setPosition(getContentSize().width / 2, 65);
    addChild(hint, kHintZOrder, kTagListenNotify);
}

void SparrowCardLayer::addMaskLayer(CardSprite* tile) {
    const tw::Size size = tile->tileSize();
    ForegroundColorLayer* mask =
        ForegroundColorLayer::layerWithColor(kMaskColor, size.width, size.height);
    if (!mask) return;
    mask->setAnchorPoint(tile->getAnchorPoint());
    mask->setPosition(tile->getPosition());
    // The tile pointer serves as a key for followMaskedTiles. It is not retained here, so it must
    // not be dereferenced without checking that the tile is still in the hand.
    mask->setUserData(tile);
    addChild(mask, kMaskZOrder);
    m_maskLayers.push_back(mask);
    // One scheduled callback serves all the masks. removeMaskLayers unschedules it, and the next
    // mask added starts it again.
    if (!isScheduled(kMaskFollowKey)) {
        schedule([this](float) { followMaskedTiles(); }, 0, kMaskFollowKey);
    }
}

// A covered tile may still be moving (a draw landing, the hand making room): its mask
// follows it, so it covers the tile and takes the touches aimed at it.
void SparrowCardLayer::followMaskedTiles() {
    const std::vector<tw::Node*>& standing = m_ownDisplay->handSheet()->getChildren();
    for (tw::Layer* mask : m_maskLayers) {
        // The stored pointer is only compared with the current children, and the position is read
        // through the matching child. A mask whose tile has left the hand stays where it was.
        const auto found = std::find(standing.begin(), standing.end(), mask->getUserData());
        if (found != standing.end()) mask->setPosition((*found)->getPosition());
    }
}

void SparrowCardLayer::removeMaskLayers() {
    for (tw::Layer* mask : m_maskLayers) removeChild(mask, true);
    m_maskLayers.clear();
    unschedule(kMaskFollowKey);
}

// Ends both the kong choice and the kept-back choice without sending anything. m_bListenDiscarding
// and the cards already picked are left as they are.
void SparrowCardLayer::clearSelection() {
    removeMaskLayers();
    removeChildByTag(kTagKouMenu);
    m_bKouSelecting = false;
    m_bGangSelecting = false;
    m_nGangCount = 0;
}

// ---- kong choice ------------------------------------------------------------------------

void SparrowCardLayer::selectGangCardAtMutable() {
    removeMaskLayers();
    const std::uint8_t* first = m_cbGangCards;
    // The clamp keeps the search within four entries. With a count of 0 the range is empty, so no
    // tile matches and the whole hand is masked.
    const std::uint8_t* last = m_cbGangCards + std::clamp(m_nGangCount, 0, 4);
    for (CardSprite* tile : tilesBySlot(m_ownDisplay->handSheet())) {
        if (std::find(first, last, tile->cardValue()) == last) addMaskLayer(tile);
    }
    showListenCardNotify(LISTEN_NOTIFY_SELECT_GANG);
    m_bGangSelecting = true;
}

// ---- ready-hand declaration -------------------------------------------------------------

void SparrowCardLayer::stratListenCard(GameListenCard* record) {
    if (!record) return;
    // Holds a reference for the whole call, so the record stays alive while the steps below run.
    tw::RefPtr<GameListenCard> keep(record);
    if (TableAppFacts::vibration()) TableAppFacts::vibrate();
    const int seat = convertUserChirdId(record->wChairID);
    tw::Texture2D* texture = m_claimTextures[kMingPicture];
    const tw::Size size = texture->getContentSize();
    const float w = size.width / kClaimFrames;
    m_actionSprite->stopAllActions();
    m_actionSprite->setTexture(texture);
    // Shows the last of the eight frames, with indexes 0 to 7. A texture 800 wide gives w = 100
    // and a rectangle starting at 700.
    m_actionSprite->setTextureRect(tw::Rect{{7 * w, 0}, {w, size.height}});
    m_actionSprite->runAction(tw::Animate::create(m_claimAnimations[kMingPicture]));
    displayOfViewSeat(seat)->setHandOpen(true);
    placeAtSeat(m_actionSprite, seat);
    m_actionSprite->setVisible(true);
    // For the other seats the declaration ends with the animation and the opened hand. The choice
    // of kept-back cards and the declaring discard concern the own player only.
    if (seat != SPARROW_USER_OWN) return;

    TileKinds::Counts counts = TileKinds::countSheet(m_ownDisplay->handSheet());
    tagWeaveItem weaves[MAX_WEAVE] = {};
    const int weaveCount = meldRecords(weaves);
    tagKouCardResult result{};
    tw::RefPtr<LocalGameLogic> logic = tw::RefPtr<LocalGameLogic>::adopt(new LocalGameLogic());
    const std::uint8_t answer =
        logic->analyseCouCard(counts.data(), weaves, static_cast<std::uint8_t>(weaveCount), result);
    // Both bits must be set and no others, and at least one candidate must be listed. Otherwise
    // the kept-back step is skipped and the declaring discard is awaited at once.
    if (answer == (WIK_LISTEN | WIK_CHI_HU) && result.cbCardCount > 0) {
        m_bKouSelecting = true;
        m_nKouCount = 0;
        m_nKouCandidateCount = std::min<int>(result.cbCardCount, kMaxKouTriplets);
        showListenCardNotify(LISTEN_NOTIFY_KOUCARD);
        markKouCandidates(result.cbCardData, m_nKouCandidateCount);
        return;
    }
    awaitDeclaringDiscard();
}

// Entered from stratListenCard when there is nothing to keep back, and from pickKouCard or
// kouCardItem once picking ends. The flag is set first because showDiscardableTiles reads it.
void SparrowCardLayer::awaitDeclaringDiscard() {
    m_bListenDiscarding = true;
    showListenCardNotify(LISTEN_NOTIFY_HUKOU);
    showDiscardableTiles();
}

// While the declaring discard is awaited, tiles whose discard would break the ready hand are
// dimmed; they stay tappable, so a tap on one still shows why it is refused.
void SparrowCardLayer::showDiscardableTiles() {
    for (CardSprite* tile : tilesBySlot(m_ownDisplay->handSheet())) {
        const std::uint8_t card = tile->cardValue();
        // With the flag off, no verdict is computed and every tile returns to white, so clearing
        // the flag and calling this again undoes the dimming.
        const bool breaks = m_bListenDiscarding && isPlayableCard(card) && !verdictOutCard(card);
        tile->setColor(breaks ? kDimmedTile : tw::kColorWhite);
    }
}

void SparrowCardLayer::markKouCandidates(const std::uint8_t* cards, int count) {
    removeMaskLayers();
    TileKinds::Counts seen{};
    for (CardSprite* tile : tilesBySlot(m_ownDisplay->handSheet())) {
        const std::uint8_t card = tile->cardValue();
        const int index = TileKinds::indexOfCard(card);
        const bool listed = std::find(cards, cards + count, card) != cards + count;
        // Only the first three copies of a listed card become candidates. With four copies, seen
        // is 0, 1 and 2 for the first three, and the fourth finds 3 and is masked.
        const bool candidate = listed && index >= 0 && seen[index] <= 2;
        if (index >= 0) ++seen[index];
        tile->setKouCandidate(candidate);
        if (!candidate) addMaskLayer(tile);
    }
}

// Ends picking early with whatever has been chosen. With no picks nothing is sent, but the
// declaring discard is still awaited. discardForAutoPlay calls this too, with a null sender.
void SparrowCardLayer::kouCardItem(tw::Ref*) {
    removeChildByTag(kTagKouMenu);
    if (m_nKouCount > 0) sendKouCards();
    m_bKouSelecting = false;
    removeMaskLayers();
    awaitDeclaringDiscard();
}

// Appends each kept-back card as a pung after the real melds, stopping at MAX_WEAVE. Two melds and
// one kept-back card give 3 records. The array must have room for MAX_WEAVE entries.
int SparrowCardLayer::meldRecordsWithKou(tagWeaveItem* weaves) const {
    int count = meldRecords(weaves);
    for (int i = 0; i < m_nKouCount && count < MAX_WEAVE; ++i) {
        tagWeaveItem& weave = weaves[count++];
        weave = tagWeaveItem{};
        weave.cbWeaveKind = WIK_PENG;
        weave.cbCenterCard = m_cbKouCards[i];
        for (int j = 0; j < 3; ++j) weave.cbCardData[j] = m_cbKouCards[i];
    }
    return count;
}

// Tells whether the hand would still wait on something after discarding one copy of the card. Card
// 0 judges the hand as it stands, and a card not in the hand gives false. Only a local count is
// reduced, so the tiles themselves are untouched.
bool SparrowCardLayer::verdictOutCard(std::uint8_t card) {
    TileKinds::Counts counts = TileKinds::countSheet(m_ownDisplay->handSheet());
    tagWeaveItem weaves[MAX_WEAVE] = {};
    const auto weaveCount = static_cast<std::uint8_t>(meldRecordsWithKou(weaves));
    if (card != 0) {
        const int index = TileKinds::indexOfCard(card);
        if (index < 0 || counts[index] == 0) return false;
        --counts[index];
    }
    return LocalGameLogic().analyseWinningTiles(counts.data(), weaves, weaveCount) != 0;
}

// Returns the given card if its discard keeps the hand ready, otherwise the first other kind in
// index order that does, skipping kept-back cards. If none does, the given card comes back, so an
// unchanged answer alone does not prove the hand stays ready.
std::uint8_t SparrowCardLayer::verdictHuKouCard(std::uint8_t card) {
    if (verdictOutCard(card)) return card;
    const TileKinds::Counts counts = TileKinds::countSheet(m_ownDisplay->handSheet());
    const std::uint8_t* kept = m_cbKouCards;
    const std::uint8_t* keptEnd = m_cbKouCards + std::clamp(m_nKouCount, 0, kMaxKouBytes);
    for (int i = 0; i < TileKinds::kMaxIndex; ++i) {
        if (counts[i] == 0) continue;
        const std::uint8_t tile = TileKinds::cardOfIndex(i);
        if (std::find(kept, keptEnd, tile) != keptEnd) continue;
        if (verdictOutCard(tile)) return tile;
    }
    return card;
}

void SparrowCardLayer::processListenCard() {
    auto* record = new GameListenCard();
    record->wChairID = TableAppFacts::ownUserChair();
    const std::vector<CardSprite*> tiles = tilesBySlot(m_ownDisplay->handSheet());
    record->cbCardCount = static_cast<std::uint8_t>(std::min<std::size_t>(tiles.size(), 14));
    int k = 0;
    for (CardSprite* tile : tiles) {
        if (k < 14 && tile->cardValue() != CardSprite::kFaceDownCard) {
            record->cbCardData[k++] = tile->cardValue();
        }
    }
    showListenCard(this, record);
    // Gives up the reference held since new, after showListenCard has had the record.
    record->release();
}

// ---- auto-play --------------------------------------------------------------------------

void SparrowCardLayer::stusteeStatusSendCard(tw::Node*, tw::Ref*) {
    bool goOn = true;
    // Any open prompt is settled first. Claiming a win or a kong clears goOn and ends this step,
    // while passing leaves it set, so a discard can follow in the same call.
    answerPromptForAutoPlay(goOn);
    if (!goOn) return;
    TableCommandSink* target = TableCommandSink::active();
    const bool trustee = target && target->isTrustee();
    const bool canDiscard = m_ownDisplay->canDiscard();
    const bool open = m_ownDisplay->isHandOpen();
    const bool byTrustee = trustee && canDiscard && isTouchEnabled();
    // A declared hand plays by itself only once the kept-back choice and the declaring discard are
    // done, so those stay with the player. Auto-play through the trustee flag has no such limit,
    // and discardForAutoPlay finishes them.
    const bool byOpenHand = open && canDiscard && !m_bKouSelecting && !m_bListenDiscarding;
    if (!byTrustee && !byOpenHand) return;
    if (m_bGangSelecting) {
        declareGang(m_cbGangCards[0]);
        return;
    }
    discardForAutoPlay();
}

void SparrowCardLayer::answerPromptForAutoPlay(bool& goOn) {
    if (!m_operateControl || m_operateControl->isHidden()) return;
    TableCommandSink* target = TableCommandSink::active();
    const bool trustee = target && target->isTrustee();
    if (!trustee && !m_ownDisplay->isHandOpen()) return;
    const std::uint8_t mask = m_operateControl->actionMask();
    // A win takes precedence over a kong when both are offered. Any other claim is declined.
    if (mask & WIK_CHI_HU) {
        m_operateControl->huCallback(nullptr);
        goOn = false;
    } else if (mask & WIK_GANG) {
        // Read before gangCallback runs, so it describes the prompt as it stood when it was
        // answered.
        const bool choice = m_operateControl->hasGangChoice();
        m_operateControl->gangCallback(nullptr);
        if (choice) {
            performSelector<tw::Ref>(&SparrowCardLayer::finishGangChoiceForAutoPlay, nullptr,
                                     kAutoPlayDelay);
        }
        goOn = false;
    } else {
        m_operateControl->cancleCallback(nullptr);
    }
}

// A kong choice opened by auto-play ends with the first candidate, unless the player has
// declared one in the meantime.
void SparrowCardLayer::finishGangChoiceForAutoPlay(tw::Node*, tw::Ref*) {
    // clearSelection or an earlier declareGang may have ended the choice during the delay, and
    // then nothing is declared.
    if (!m_bGangSelecting || m_nGangCount <= 0) return;
    declareGang(m_cbGangCards[0]);
}

void SparrowCardLayer::discardForAutoPlay() {
    const std::vector<CardSprite*> tiles = tilesBySlot(m_ownDisplay->handSheet());
    CardSprite* tile = nullptr;
    // Searches from the highest slot down and takes the first tile with a known face. If there is
    // none, nothing is discarded.
    for (auto it = tiles.rbegin(); it != tiles.rend() && !tile; ++it) {
        if (isPlayableCard((*it)->cardValue())) tile = *it;
    }
    if (!tile) return;
    if (!m_bKouSelecting && !m_bListenDiscarding) {
        const std::uint8_t card = tile->cardValue();
        m_ownDisplay->displayCurrentOutCardWithCard(tile);
        sendDiscard(card, false);
        return;
    }
    // During a declaration the last tile may break the ready hand, so a better kind is asked for
    // and the first tile of that kind replaces it. If no kind fits, the last tile is kept.
    const std::uint8_t choice = verdictHuKouCard(tile->cardValue());
    if (choice != tile->cardValue()) {
        for (CardSprite* other : tiles) {
            if (other->cardValue() == choice) {
                tile = other;
                break;
            }
        }
    }
    const std::uint8_t card = tile->cardValue();
    tw::performSelector(this, kHintHideDelay, [this] { hideListenCardNotify(); });
    m_ownDisplay->displayCurrentOutCardWithCard(tile);
    processListenCard();
    // Sends the picks made so far before the discard goes out. It also sets m_bListenDiscarding
    // and shows a hint through awaitDeclaringDiscard, which is why the flag is cleared next and
    // the timer above hides the hint.
    if (m_bKouSelecting && !m_bListenDiscarding) kouCardItem(nullptr);
    m_bListenDiscarding = false;
    showDiscardableTiles();
    sendDiscard(card, false);
}
