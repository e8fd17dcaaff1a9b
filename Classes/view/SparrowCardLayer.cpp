/*
 * Turns the records of a hand of play into what the table shows. A record's chair is converted to
 * a view seat, which selects one of three SparrowCardControl displays; the displays lay the tiles,
 * while this layer keeps what the seats share, such as the discard marker and bubble, the claim
 * picture, the wall count and the claim buttons. Much of the work is scheduled with delays, so the
 * deal, the offers and the touch permission depend on their order in time. Offers on the player's
 * own turn are packed into a record and pass through gameOperateNotify. Between hands
 * clearCardLayer puts the shared state back.
 */
#include "Classes/view/SparrowCardLayer.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "Classes/platform/GameStatusPlay.h"
#include "Classes/rules/ActionCodes.h"
#include "Classes/rules/LocalGameLogic.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/view/CardSprite.h"
#include "Classes/view/CardValueList.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/TableAppFacts.h"
#include "Classes/view/TableCommandSink.h"
#include "Classes/view/TileKinds.h"
#include "Classes/view/ViewSeat.h"
#include "Classes/widgets/BoxedNumber.h"
#include "engine/actions/Actions.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/Create.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/Texture2D.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"

namespace {

// Delays in seconds. The deal has twelve batches, so its last tile is due at 2.0 + 12 * 0.4 = 6.8;
// kWashAt and kBankerOfferAt must stay later than that. The two values named after the deal are
// added to 6.8, giving touch at 8.8 and automatic play at 9.3.
constexpr float kDealStart = 2.0f;
constexpr float kDealBatchStep = 0.4f;
constexpr float kWashAt = 7.5f;
constexpr float kBankerOfferAt = 8.0f;
constexpr float kTouchAfterDeal = 2.0f;
constexpr float kAutoPlayAfterDeal = 2.5f;
constexpr float kDrawShowDelay = 0.5f;
constexpr float kSelfOfferDelay = 0.5f;
constexpr float kAutoPlayDelay = 2.0f;
constexpr int kMarkerFrames = 8;
constexpr float kMarkerFrameWidth = 14.5f;
constexpr float kMarkerFrameHeight = 17;
constexpr int kClaimFrames = 8;
constexpr float kClaimFrame = 128;
constexpr int kDiceFrames = 9;
constexpr float kDieWidth = 53;
constexpr float kDieHeight = 50;
constexpr float kDieFrameDelay = 0.15f;
constexpr float kDiceRest = 1.0f;
constexpr int kHeapIconFrames = 6;
// The same distance as kOpenedMeldShift in the seat control, so own melds moved at the end of a
// hand line up with those of a declared one.
constexpr float kEndOpenShift = 60;

// The order must match the picture constants that index m_claimTextures and m_claimAnimations.
const char* const kClaimPictureFiles[] = {"peng_action.png", "gang_action.png", "ming_action.png",
                                          "hu_action.png"};

tw::Animation* stripAnimation(tw::Texture2D* texture, int frames, float width, float height,
                              float delay) {
    std::vector<tw::SpriteFrame*> list;
    for (int i = 0; i < frames; ++i) {
        list.push_back(tw::SpriteFrame::create(texture, tw::Rect{{width * i, 0}, {width, height}}));
    }
    return tw::Animation::create(list, delay);
}

tw::Size winSize() { return tw::Director::getInstance()->getWinSize(); }

std::string heapText(int count) {
    char text[32];
    std::snprintf(text, sizeof text, "剩:%d", count);
    return text;
}

}  // namespace

SparrowCardLayer* SparrowCardLayer::cardLayer() {
    return tw::create<SparrowCardLayer>(&SparrowCardLayer::init);
}

bool SparrowCardLayer::init() {
    // The base class is named because this class has its own setTouchEnabled, which also sets the
    // discard permission. Touch stays off until a deal or a reconnection turns it on.
    tw::Layer::setTouchEnabled(false);
    m_nHeapCount = kFullWall;
    createDisplays();
    if (!m_ownDisplay || !m_leftDisplay || !m_rightDisplay) return false;
    createSharedSprites();
    m_operateControl = OperateNofifyControl::control();
    if (!m_operateControl) return false;
    addChild(m_operateControl, 7);
    m_operateControl->setHidden(true, 0);
    createWaitHintStrip();
    return true;
}

// Gives back the references taken with retain in createDisplays and createSharedSprites. The
// sprites were added as children and need no release here. The null checks cover a layer whose
// init stopped early.
SparrowCardLayer::~SparrowCardLayer() {
    tw::NotificationCenter::shared().removeAllObservers(this);
    for (SparrowCardControl* display : {m_ownDisplay, m_leftDisplay, m_rightDisplay}) {
        if (display) display->release();
    }
    for (int i = 0; i < kPictureCount; ++i) {
        if (m_claimTextures[i]) m_claimTextures[i]->release();
        if (m_claimAnimations[i]) m_claimAnimations[i]->release();
    }
    if (m_heapIconTexture) m_heapIconTexture->release();
}

void SparrowCardLayer::createDisplays() {
    // The displays are held by retain, as they are not added as children here. The pointer back to
    // the layer lets a display move the shared marker and bubble when a discard lands.
    auto make = [this](SparrowUserType type) {
        SparrowCardControl* display = SparrowCardControl::controlWithType(type);
        if (!display) return display;
        display->retain();
        display->setTableLayer(this);
        return display;
    };
    m_ownDisplay = make(SPARROW_USER_OWN);
    m_leftDisplay = make(SPARROW_USER_LEFT);
    m_rightDisplay = make(SPARROW_USER_RIGHT);
}

void SparrowCardLayer::createSharedSprites() {
    const tw::Size win = winSize();
    tw::TextureCache* cache = tw::TextureCache::getInstance();

    m_heapBackIcon = tw::Sprite::create("heapcardback_icon.png");
    m_heapBackIcon->setPosition(win.width / 2, 160);
    addChild(m_heapBackIcon, 0);

    tw::Texture2D* marker = cache->addImage("dsic_icon.png");
    m_outCardMarker = tw::Sprite::createWithTexture(
        marker, tw::Rect{{0, 0}, {kMarkerFrameWidth, kMarkerFrameHeight}});
    m_outCardMarker->runAction(tw::RepeatForever::create(tw::Animate::create(
        stripAnimation(marker, kMarkerFrames, kMarkerFrameWidth, kMarkerFrameHeight, 0.2f))));
    m_outCardMarker->setVisible(false);
    addChild(m_outCardMarker, 6);

    m_outCardBubble = tw::Sprite::create("action_back.png");
    m_outCardBubble->setVisible(false);
    addChild(m_outCardBubble, 6);

    for (int i = 0; i < kPictureCount; ++i) {
        // Textures and animations are retained because showHuCardActionWithUser goes back to them
        // at each claim.
        m_claimTextures[i] = cache->addImage(kClaimPictureFiles[i]);
        m_claimTextures[i]->retain();
        m_claimAnimations[i] =
            stripAnimation(m_claimTextures[i], kClaimFrames, kClaimFrame, kClaimFrame, 0.1f);
        m_claimAnimations[i]->retain();
    }
    m_actionSprite = tw::Sprite::createWithTexture(m_claimTextures[kPengPicture],
                                                   tw::Rect{{0, 0}, {kClaimFrame, kClaimFrame}});
    m_actionSprite->setVisible(false);
    addChild(m_actionSprite, 6);

    m_heapPanel = tw::Sprite::create("heapcard_back.png");
    m_heapPanel->setPosition(win.width / 2, 250);
    m_heapPanel->setVisible(false);
    addChild(m_heapPanel, 0);
    m_heapIconTexture = cache->addImage("heapcard_icon.png");
    m_heapIconTexture->retain();
}

// ---- seats ------------------------------------------------------------------------------

std::uint16_t SparrowCardLayer::ownChair() const {
    // A network game asks the active command sink; without one, or in a local game, the chair
    // comes from TableAppFacts.
    if (TableAppFacts::isNetworkGame()) {
        if (TableCommandSink* sink = TableCommandSink::active()) return sink->ownChair();
    }
    return TableAppFacts::ownUserChair();
}

int SparrowCardLayer::convertUserChirdId(int chair) const {
    return ViewSeat::ofChair(chair, ownChair());
}

// A seat other than own or right selects the left display, so a wrong seat number is not noticed
// here.
SparrowCardControl* SparrowCardLayer::displayOfViewSeat(int viewSeat) const {
    switch (viewSeat) {
        case SPARROW_USER_OWN:
            return m_ownDisplay;
        case SPARROW_USER_RIGHT:
            return m_rightDisplay;
        default:
            return m_leftDisplay;
    }
}

// These places match the ones SparrowCardControl::callbackMethod gives the discard bubble; change
// both together.
void SparrowCardLayer::placeAtSeat(tw::Node* node, int viewSeat) const {
    const tw::Size win = winSize();
    switch (viewSeat) {
        case SPARROW_USER_OWN:
            node->setPosition(win.width / 2, 110);
            break;
        case SPARROW_USER_RIGHT:
            node->setPosition(win.width - 90, 170);
            break;
        default:
            node->setPosition(90, 170);
            break;
    }
}

// ---- dice and deal ----------------------------------------------------------------------

void SparrowCardLayer::showSiceAction() {
    const tw::Size win = winSize();
    tw::SimpleAudioEngine::getInstance()->playEffect("DRAW_SICE.wav");
    tw::Sprite* table = tw::Sprite::create("sice_back.png");
    table->setPosition(win.width / 2, 160);
    addChild(table, 4, kTagDiceBack);
    const char* const files[] = {"sice_icon_1.png", "sice_icon_2.png"};
    for (int i = 0; i < 2; ++i) {
        tw::Texture2D* texture = tw::TextureCache::getInstance()->addImage(files[i]);
        tw::Sprite* die = tw::Sprite::createWithTexture(
            texture, tw::Rect{{kDieWidth * (kDiceFrames - 1), 0}, {kDieWidth, kDieHeight}});
        die->setPosition(win.width / 2, 180);
        addChild(die, 5, i == 0 ? kTagDieFirst : kTagDieSecond);
        die->runAction(tw::Animate::create(
            stripAnimation(texture, kDiceFrames, kDieWidth, kDieHeight, kDieFrameDelay)));
    }
    // The first die's roll, then a second's rest, then the dice go. One delayed call, so the
    // end does not depend on how a sequence sums the durations of its parts.
    tw::performSelector(this, kDiceFrames * kDieFrameDelay + kDiceRest,
                        [this] { callbackMethod(); });
}

// Ends the dice scene 9 * 0.15 + 1.0 = 2.35 seconds after it began. m_heapBackIcon then stays
// hidden until clearCardLayer shows it again.
void SparrowCardLayer::callbackMethod() {
    for (int tag : {kTagDiceBack, kTagDieFirst, kTagDieSecond}) removeChildByTag(tag);
    m_heapBackIcon->setVisible(false);
}

void SparrowCardLayer::gameStartByInfo(GameStartInfo* record) {
    if (!record) return;
    tw::RefPtr<GameStartInfo> keep(record);
    setHandInPlay(true);
    showSiceAction();
    const int banker = convertUserChirdId(record->wBankerUser);
    // The banker holds one tile more than the others, and just that many values are read from the
    // record.
    const int n = banker == SPARROW_USER_OWN ? 14 : 13;
    std::vector<std::uint8_t> dealt(record->cbCardData, record->cbCardData + n);
    std::vector<std::uint8_t> work = dealt;
    std::vector<std::uint8_t> shown;
    // Picks tiles at random without putting them back, so they are dealt in a mixed order. The
    // list in its first order goes to displayActiveOfWashCard at 7.5 seconds, after the last tile
    // has arrived. The loop condition keeps the divisor above zero.
    while (!work.empty()) {
        const std::size_t pick = tw::random32() % work.size();
        shown.push_back(work[pick]);
        work.erase(work.begin() + static_cast<long>(pick));
    }
    dealTiles(banker, shown);
    m_ownDisplay->performSelector(&SparrowCardControl::displayActiveOfWashCard,
                                  CardValueList::create(dealt), kWashAt);
    const float dealEnd = kDealStart + 12 * kDealBatchStep;
    if (banker == SPARROW_USER_OWN) {
        offerBankerActions(record);
        // The null argument has no type to deduce from, so the parameter type is written out.
        performSelector<tw::Ref>(&SparrowCardLayer::stusteeStatusSendCard, nullptr,
                                 dealEnd + kAutoPlayAfterDeal);
    }
    // Touch comes on for banker and non-banker alike; the flag says whether a discard is allowed
    // straight away.
    performSelector(&SparrowCardLayer::setTouchEnabled,
                    BoxedNumber::numberWithBool(banker == SPARROW_USER_OWN),
                    dealEnd + kTouchAfterDeal);
    initHeapCardSprite();
}

// Schedules three rounds of four tiles and one of a single tile, each starting with the banker,
// then the banker's extra tile. The own seat takes 4 + 4 + 4 + 1 = 13 values from shown, or 14 as
// banker, which uses the list up; the other seats get null. Tiles of one batch share a delay.
void SparrowCardLayer::dealTiles(int banker, const std::vector<std::uint8_t>& shown) {
    std::size_t k = 0;
    float t = kDealStart;
    auto give = [&](int seat, float delay) {
        SparrowCardControl* display = displayOfViewSeat(seat);
        BoxedNumber* tile = nullptr;
        if (seat == SPARROW_USER_OWN && k < shown.size()) {
            tile = BoxedNumber::numberWithUnsignedChar(shown[k++]);
        }
        display->performSelector(&SparrowCardControl::displayGameSendCard, tile, delay);
    };
    for (int pass = 0; pass < 4; ++pass) {
        const int count = pass < 3 ? 4 : 1;
        for (int i = 0; i < 3; ++i) {
            const int seat = (banker + i) % 3;
            for (int c = 0; c < count; ++c) give(seat, t);
            t += kDealBatchStep;
        }
    }
    give(banker, t);
    if (banker == SPARROW_USER_OWN) m_ownDisplay->setCanDiscard(true);
}

// Expects the fourteen tiles of an own banker hand. The result of the local ready analysis is
// joined to the actions in the record, so an offer made here can carry both.
void SparrowCardLayer::offerBankerActions(GameStartInfo* record) {
    const std::uint8_t mask =
        record->cbUserAction | analyseTingCardWithCardData(record->cbCardData);
    if (record->cbUserAction & WIK_GANG) {
        TileKinds::Counts counts{};
        for (int i = 0; i < 14; ++i) TileKinds::add(counts, record->cbCardData[i]);
        std::uint8_t kong = 0;
        // Finds the kind held four times. With several such kinds the highest index wins.
        for (int i = 0; i < TileKinds::kMaxIndex; ++i) {
            if (counts[i] == 4) kong = TileKinds::cardOfIndex(i);
        }
        runSelfOffer(kong, mask, false, kBankerOfferAt);
    }
    if (record->cbUserAction & WIK_CHI_HU) {
        runSelfOffer(record->cbCardData[0], mask, false, kBankerOfferAt);
    }
}

// Packs an offer for the player's own turn into the record type that gameOperateNotify takes, so
// it reaches the buttons by the same path as other offers. autorelease gives up the creating
// reference, so nothing is left to free here.
void SparrowCardLayer::runSelfOffer(std::uint8_t card, std::uint8_t mask, bool multiGang,
                                    float delay) {
    auto* offer = new GameOperateNotify();
    offer->cbActionCard = card;
    offer->cbActionMask = mask;
    offer->bSelfTurn = 1;
    offer->bMultiGang = multiGang ? 1 : 0;
    offer->autorelease();
    performSelector(&SparrowCardLayer::gameOperateNotify, offer, delay);
}

// ---- touch permission -------------------------------------------------------------------

void SparrowCardLayer::setTouchEnabled(tw::Node*, BoxedNumber* flag) {
    // A missing flag counts as false. Fourteen tiles on the hand sheet mean that a discard is due,
    // so permission is then given whatever the flag says.
    const bool on = flag && flag->boolValue();
    const bool fullHand = m_ownDisplay->handSheet()->getChildrenCount() == 14;
    m_ownDisplay->setCanDiscard(fullHand ? true : on);
    tw::Layer::setTouchEnabled(true);
}

void SparrowCardLayer::setUnderTouch(bool canDiscard) { m_ownDisplay->setCanDiscard(canDiscard); }

// ---- wall count -------------------------------------------------------------------------

void SparrowCardLayer::initHeapCardSprite() {
    // Removing the old children first lets the panel be filled again for a new hand or after a
    // reconnection. The label reads m_nHeapCount, so that has to be set beforehand.
    m_heapPanel->setVisible(true);
    m_heapPanel->removeAllChildren();
    const tw::Size size = m_heapIconTexture->getContentSize();
    const float frameWidth = size.width / kHeapIconFrames;
    tw::Sprite* icon = tw::Sprite::createWithTexture(
        m_heapIconTexture, tw::Rect{{frameWidth * 5, 0}, {frameWidth, size.height}});
    icon->setAnchorPoint(tw::Point{0, 0});
    icon->setPosition(10, 5);
    m_heapPanel->addChild(icon, 1, kTagHeapIcon);
    tw::Label* label = tw::Label::create(heapText(m_nHeapCount), "Helvetica", 14);
    label->setColor(tw::Color3B{252, 251, 175});
    label->setAnchorPoint(tw::Point{0, 0});
    label->setPosition(45, 7);
    m_heapPanel->addChild(label, 6, kTagHeapLabel);
}

// frame must be 0 to 5. Before initHeapCardSprite has run there is no icon, and nothing happens.
void SparrowCardLayer::setHeapIconFrame(int frame) {
    auto* icon = dynamic_cast<tw::Sprite*>(m_heapPanel->getChildByTag(kTagHeapIcon));
    if (!icon) return;
    const tw::Size size = m_heapIconTexture->getContentSize();
    const float frameWidth = size.width / kHeapIconFrames;
    icon->setTextureRect(tw::Rect{{frameWidth * frame, 0}, {frameWidth, size.height}});
}

void SparrowCardLayer::changeHeapCount() {
    m_nHeapCount -= 1;
    if (auto* label = dynamic_cast<tw::Label*>(m_heapPanel->getChildByTag(kTagHeapLabel))) {
        label->setString(heapText(m_nHeapCount));
    }
    // The icon starts on frame 5 and follows the count once fewer than five tiles are left: four
    // left shows frame 4, none shows frame 0. The lower bound keeps a negative count from
    // selecting a place outside the strip.
    if (m_nHeapCount < 5) setHeapIconFrame(std::max(m_nHeapCount, 0));
}

// ---- draws, discards and offers ---------------------------------------------------------

void SparrowCardLayer::gameSendCard(tw::Node*, GameSendCard* record) {
    if (!record) return;
    const int seat = convertUserChirdId(record->wCurrentUser);
    const std::uint8_t card = record->cbCardData;
    SparrowCardControl* display = displayOfViewSeat(seat);
    display->performSelector(&SparrowCardControl::displayGameSendCard,
                             BoxedNumber::numberWithUnsignedChar(card), kDrawShowDelay);
    if (seat != SPARROW_USER_OWN) return;
    // The draw is shown half a second later, so the tile is not yet on the hand sheet and the
    // analysis gets it as an argument. A hand already opened is not analysed again.
    std::uint8_t mask = record->cbActionMask;
    if (!m_ownDisplay->isHandOpen()) mask |= analyseTingCardWithCurrentCard(card);
    if (mask == 0) {
        performSelector<tw::Ref>(&SparrowCardLayer::stusteeStatusSendCard, nullptr, kAutoPlayDelay);
        return;
    }
    std::uint8_t offered = card;
    bool multiGang = false;
    // With one possible kong the offer names its tile; with two or more it carries 0 and sets the
    // flag for a choice. List and count are cleared first so that nothing is left from an earlier
    // draw.
    if (mask & WIK_GANG) {
        std::fill(std::begin(m_cbGangCards), std::end(m_cbGangCards), 0);
        m_nGangCount = 0;
        m_bGangSelecting = false;
        m_ownDisplay->getGangCard(m_cbGangCards, m_nGangCount, card);
        multiGang = m_nGangCount >= 2;
        offered = multiGang ? 0 : m_cbGangCards[0];
    }
    runSelfOffer(offered, mask, multiGang, kSelfOfferDelay);
}

void SparrowCardLayer::gameOutCard(tw::Node*, GameOutCard* record) {
    if (!record) return;
    const int seat = convertUserChirdId(record->wOutCardUser);
    // The player's own discard is laid by displayCurrentOutCardWithCard; handling it here as well
    // would put a second tile on the table.
    if (seat == SPARROW_USER_OWN) return;
    displayOfViewSeat(seat)->displayOutCardWithCard(record->cbOutCardData);
}

void SparrowCardLayer::gameOperateNotify(tw::Node*, GameOperateNotify* record) {
    if (!record) return;
    // The buttons are hidden while card, turn and kong choice are set, and shown last so that they
    // appear with the new values.
    m_operateControl->setHidden(true, 0);
    m_operateControl->setOperateCard(record->cbActionCard);
    m_operateControl->setOwnTurn(record->bSelfTurn != 0);
    m_operateControl->setGangChoice(record->bMultiGang != 0);
    m_operateControl->setHidden(false, record->cbActionMask);
    performSelector<tw::Ref>(&SparrowCardLayer::stusteeStatusSendCard, nullptr, kAutoPlayDelay);
}

void SparrowCardLayer::gameOperateResult(tw::Node*, GameOperateResult* record) {
    if (!record) return;
    if (TableAppFacts::vibration()) TableAppFacts::vibrate();
    const int operateSeat = convertUserChirdId(record->wOperateUser);
    const int provideSeat = convertUserChirdId(record->wProvideUser);
    showHuCardActionWithUser(operateSeat, record->cbOperateCode);
    // The provider is passed as its discard sheet. When one chair both provides and operates, the
    // display recognises its own sheet and lays a kong from the hand.
    displayOfViewSeat(operateSeat)
        ->displayOperateResultWithProvider(displayOfViewSeat(provideSeat)->discardSheet(),
                                           record->cbOperateCode, record->cbOperateCard[0]);
    // After a pung the player discards without drawing, so readiness is tested with no extra tile.
    // This has to follow the display call, since the analysis counts the tiles on the sheets: 13
    // less 2 leaves 11 in the hand, and the pung's 3 make 14.
    if (operateSeat == SPARROW_USER_OWN && record->cbOperateCode == WIK_PENG &&
        analyseTingCardWithCurrentCard(0) == WIK_LISTEN) {
        runSelfOffer(0, WIK_LISTEN, false, kSelfOfferDelay);
    }
}

void SparrowCardLayer::showHuCardActionWithUser(int viewSeat, std::uint8_t code) {
    m_actionSprite->stopAllActions();
    int picture = -1;
    switch (code) {
        case WIK_GANG:
            picture = kGangPicture;
            break;
        case WIK_PENG:
            picture = kPengPicture;
            break;
        case WIK_CHI_HU:
            picture = kHuPicture;
            break;
        default:
            break;
    }
    if (picture >= 0) {
        tw::Texture2D* texture = m_claimTextures[picture];
        const tw::Size size = texture->getContentSize();
        const float w = size.width / kClaimFrames;
        // The texture is set first, because the rectangle is measured in it. Column 7 is the last
        // of the eight frames.
        m_actionSprite->setTexture(texture);
        m_actionSprite->setTextureRect(tw::Rect{{7 * w, 0}, {w, size.height}});
        m_actionSprite->runAction(tw::Animate::create(m_claimAnimations[picture]));
    }
    placeAtSeat(m_actionSprite, viewSeat);
    m_actionSprite->setVisible(true);
}

void SparrowCardLayer::showListenCard(tw::Node*, GameListenCard* record) {
    if (!record) return;
    displayOfViewSeat(convertUserChirdId(record->wChairID))
        ->displayListenCard(record->cbCardData, record->cbCardCount);
}

// ---- ready analysis ---------------------------------------------------------------------

std::uint8_t SparrowCardLayer::analyseTingCardWithCardData(const std::uint8_t* cards) {
    TileKinds::Counts counts{};
    // Reads exactly fourteen tiles and passes no melds, which fits the banker's hand before the
    // first discard.
    for (int i = 0; i < 14; ++i) TileKinds::add(counts, cards[i]);
    tw::RefPtr<LocalGameLogic> logic = tw::RefPtr<LocalGameLogic>::adopt(new LocalGameLogic());
    return logic->analyseTingCard(counts.data(), nullptr, 0);
}

// Rebuilds the own seat's meld records from the tiles on its meld sheet. Three of a kind give a
// pung and four a kong, in order of tile index and not of claiming. weaves must have room for
// four.
int SparrowCardLayer::meldRecords(tagWeaveItem* weaves) const {
    const TileKinds::Counts counts = TileKinds::countSheet(m_ownDisplay->meldSheet());
    int count = 0;
    for (int i = 0; i < TileKinds::kMaxIndex && count < 4; ++i) {
        if (counts[i] < 3) continue;
        tagWeaveItem& weave = weaves[count++];
        weave = tagWeaveItem{};
        weave.cbWeaveKind = counts[i] >= 4 ? WIK_GANG : WIK_PENG;
        weave.cbCenterCard = TileKinds::cardOfIndex(i);
        for (int j = 0; j < counts[i] && j < 4; ++j) weave.cbCardData[j] = weave.cbCenterCard;
    }
    return count;
}

// card is a tile drawn but not yet on the hand sheet; one already there would be counted twice. 0
// means there is none.
std::uint8_t SparrowCardLayer::analyseTingCardWithCurrentCard(std::uint8_t card) {
    TileKinds::Counts counts = TileKinds::countSheet(m_ownDisplay->handSheet());
    if (card != 0) TileKinds::add(counts, card);
    tagWeaveItem weaves[4] = {};
    const int weaveCount = meldRecords(weaves);
    tw::RefPtr<LocalGameLogic> logic = tw::RefPtr<LocalGameLogic>::adopt(new LocalGameLogic());
    return logic->analyseTingCard(counts.data(), weaves, static_cast<std::uint8_t>(weaveCount));
}

// ---- hand end ---------------------------------------------------------------------------

void SparrowCardLayer::showUserCardAfterGameEnd(tw::Node*, GameEndInfo* record) {
    if (!record) return;
    setHandInPlay(false);
    for (int chair = 0; chair < 3; ++chair) openHandAtEnd(chair, record);
}

void SparrowCardLayer::openHandAtEnd(int chair, GameEndInfo* record) {
    const tw::Size win = winSize();
    const int seat = convertUserChirdId(chair);
    SparrowCardControl* display = displayOfViewSeat(seat);
    const bool won = record->dwChiHuRight[chair] != 0;
    // An own hand that was not declared is still in its closed layout, so its melds move right to
    // match an opened one. With tiles 30 wide and two melds the hand then starts at 2 * 100 + 60 =
    // 260.
    if (seat == SPARROW_USER_OWN && !display->isHandOpen()) {
        const std::vector<tw::Node*> melds = display->meldSheet()->getChildren();
        if (melds.empty()) {
            display->setHandOffset(kEndOpenShift);
        } else {
            float w = 0;
            for (tw::Node* tile : melds) {
                tile->setPosition(tile->getPosition().x + kEndOpenShift, tile->getPosition().y);
                if (auto* card = dynamic_cast<CardSprite*>(tile)) w = card->tileSize().width;
            }
            display->setHandOffset((w * 3 + 10) * display->meldCount() + kEndOpenShift);
        }
    }
    if (!display->isHandOpen()) {
        std::uint8_t tiles[14] = {};
        std::copy(std::begin(record->cbCardData[chair]), std::end(record->cbCardData[chair]),
                  tiles);
        int count = std::min<int>(record->cbCardCount[chair], 14);
        // The winning tile is shown apart, so one copy is taken out. For 1, 2, 3, 4, 5 with 3 as
        // the winning tile, the rest closes up to 1, 2, 4, 5. If it is not among the first count -
        // 1 entries, it is taken to be the last, and lowering the count drops it.
        if (won && count > 0) {
            const int n = count - 1;
            const auto end = tiles + n;
            const auto found = std::find(tiles, end, record->cbProvideCard);
            if (found != end) std::copy(found + 1, tiles + 14, found);
            count = n;
        }
        display->displayHandCard(tiles, count, 0, true);
    }
    // A hand opened earlier keeps the tiles it shows. The hand sheet is emptied either way, so
    // that no tile appears twice.
    display->handSheet()->removeAllChildren();
    if (!won) return;
    tw::SpriteBatchNode* opened = display->openHandSheet();
    CardSprite* tile = CardSprite::spriteWithCard(record->cbProvideCard, opened, false);
    if (!tile) return;
    // The number of opened tiles is the next free place, and the winning tile goes there after a
    // gap of 10. On the own seat, ten tiles 30 wide and an offset of 160 give x = 300 + 160 + 10 =
    // 470.
    const int slot = static_cast<int>(opened->getChildrenCount());
    tile->setSlotIndex(slot);
    const tw::Size size = tile->tileSize();
    const float o = display->handOffset();
    switch (seat) {
        case SPARROW_USER_OWN:
            tile->setPosition(size.width * slot + o + 10, 1);
            break;
        case SPARROW_USER_RIGHT:
            tile->setPosition(win.width - size.width, slot * (size.height - 5) + o + 10);
            break;
        default:
            tile->setPosition(1, win.height - (slot * (size.height - 5) + o + 10));
            break;
    }
    opened->addChild(tile);
}

// ---- reconnection ---------------------------------------------------------------------

void SparrowCardLayer::recoverySceneUnderUserOffLine(GameStatusPlay* record) {
    if (!record) return;
    setHandInPlay(true);
    for (int chair = 0; chair < 3; ++chair) {
        const bool current = chair == record->wCurrentUser;
        const int seat = convertUserChirdId(chair);
        SparrowCardControl* display = displayOfViewSeat(seat);
        // Counts from the record are held to the limits of their lists before they are used.
        const int weaves = std::min<int>(record->cbWeaveCount[chair], MAX_WEAVE);
        const int discards = std::min<int>(record->cbDiscardCount[chair], STATUS_DISCARD_COUNT);
        const bool ming = record->cbMingFlag[chair] != 0;
        // A meld takes three places from the hand: two melds leave 14 - 6 = 8.
        display->setHandLimit(14 - 3 * weaves);
        if (seat == SPARROW_USER_OWN) {
            if (current) display->setCanDiscard(true);
            const std::uint8_t* tiles = ming ? record->cbMingCardData[chair] : record->cbCardData;
            const int count = ming ? record->cbMingCardCount[chair] : record->cbCardCount;
            display->updateGameSceneOffLineHandCard(tiles, count, record->cbSendCardData, ming,
                                                    record->WeaveItemArray[chair], weaves,
                                                    record->cbDiscardCard[chair], discards);
        } else {
            // The seat to move holds a full hand and the others one tile less: with two melds, 8
            // or 7.
            const int limit = static_cast<int>(display->handLimit());
            display->updateGameSceneOffLineHandCard(
                record->cbMingCardData[chair], current ? limit : limit - 1, 0, ming,
                record->WeaveItemArray[chair], weaves, record->cbDiscardCard[chair], discards);
        }
    }
    // This follows the loop because the last discard must be on its sheet again before it can be
    // marked. INVALID_CHAIR means there is none, and is tested before the chair is converted to a
    // seat.
    if (record->wOutCardUser == INVALID_CHAIR) {
        m_outCardMarker->setVisible(false);
        m_outCardBubble->setVisible(false);
    } else {
        displayOfViewSeat(convertUserChirdId(record->wOutCardUser))
            ->showUnderOffLineCurrentOutCard(record->cbOutCardData);
    }
    tw::Layer::setTouchEnabled(true);
    m_heapBackIcon->setVisible(false);
    m_nHeapCount = record->cbLeftCardCount;
    initHeapCardSprite();
}

// ---- between hands ----------------------------------------------------------------------

void SparrowCardLayer::clearCardLayer() {
    m_heapBackIcon->setVisible(true);
    m_outCardMarker->setVisible(false);
    m_outCardBubble->setVisible(false);
    m_actionSprite->setVisible(false);
    m_heapPanel->setVisible(false);
    // gameStartByInfo shows the wall count without setting it, so the full number has to be
    // restored here.
    m_nHeapCount = kFullWall;
    m_nKouCandidateCount = 0;
    m_nKouCount = 0;
    m_bListenDiscarding = false;
    setHandInPlay(false);
    hideListenCardNotify();
    clearSelection();
    m_ownDisplay->clearCardControl();
    m_leftDisplay->clearCardControl();
    m_rightDisplay->clearCardControl();
}

void SparrowCardLayer::hideListenCardNotify() { removeChildByTag(kTagListenNotify); }
