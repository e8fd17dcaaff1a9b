/*
 * Cuts tile pictures out of a sheet texture and derives both the picture and the clip name from
 * one tile byte. The init methods measure a single frame first, because later cuts are computed
 * from m_tileSize; cellOfCard then turns the byte into a sheet cell. Storing a new byte alone
 * changes nothing on screen: setCardSpriteFrame has to follow, either directly or as the last step
 * of showWashAction. Raising a tile moves it up and in front, and rect() reports a larger area
 * while it is raised.
 */
#include "Classes/view/CardSprite.h"

#include <cstdio>
#include <vector>

#include "Classes/view/TableAppFacts.h"
#include "Classes/view/TableCommandSink.h"
#include "Classes/view/ViewSeat.h"
#include "engine/actions/Actions.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/Texture2D.h"

namespace {

constexpr float kRaisedY = 15;
constexpr float kRestingY = 1;
constexpr float kRaisedScale = 1.3f;
constexpr float kWashFrameDelay = 0.05f;
constexpr int kWashFrames = 7;
constexpr int kLastPianoSlot = 12;
// Slot 0 plays sound_14.mp3 and slot 12 plays sound_26.mp3.
constexpr int kFirstPianoNote = 14;

void playEffect(const std::string& file) {
    tw::SimpleAudioEngine::getInstance()->playEffect(file.c_str());
}

}  // namespace

CardSprite* CardSprite::spriteWithCard(std::uint8_t card, tw::SpriteBatchNode* sheet,
                                       bool isHandTile) {
    return tw::create<CardSprite>(&CardSprite::initWithCard, card, sheet, isHandTile);
}

CardSprite* CardSprite::androidWithTexture(tw::Texture2D* texture) {
    return tw::create<CardSprite>(&CardSprite::initWithTexture, texture);
}

// The high half of the byte picks the row and the low half the column: 0x23 gives cell 2, 0x11
// gives cell 9. A numbered-suit byte with value 0 or above 9, such as 0x1A, fails both range
// checks and ends face down.
int CardSprite::cellOfCard(std::uint8_t card) {
    const int suit = card >> 4;
    const int value = card & 0x0F;
    if ((suit == 1 || suit == 2) && value >= 1 && value <= 9) {
        // The second numbered suit is row 0 of the sheets, the first suit row 1.
        return (value - 1) + (suit == 1 ? 9 : 0);
    }
    // 0x35 - 0x23 is 18, the first cell of row 2, and kFaceDownCard lands on 21, which is
    // kFaceDownCell.
    if (card >= 0x35 && card <= kFaceDownCard) return card - 0x23;
    tw::log("CardSprite: tile byte 0x%02x has no picture; shown face down", card);
    return kFaceDownCell;
}

bool CardSprite::initWithCard(std::uint8_t card, tw::SpriteBatchNode* sheet, bool isHandTile) {
    if (!sheet || !sheet->getTexture()) return false;
    tw::Texture2D* texture = sheet->getTexture();
    const tw::Size size = texture->getContentSize();
    // Must be set before frameRectOfCell is called, which multiplies cell positions by it. The
    // wrong row count would cut every frame at the wrong height.
    m_tileSize = tw::Size{size.width / 9, size.height / (isHandTile ? 4 : 3)};
    const int cell = cellOfCard(card);
    setTexture(texture);
    setTextureRect(frameRectOfCell(cell));
    m_bActive = false;
    m_bSelectable = isHandTile;
    m_bKouCandidate = false;
    m_cbCardValue = card;
    m_bSideView = false;
    setAnchorPoint(tw::Point{0, 0});
    // The sheet's tag is read as the view seat of the tile's owner. Everything but gender 2,
    // including the 255 for an unknown player, falls back to voice 1.
    m_nVoiceGender = getGenderWithChildId(sheet->getTag()) == 2 ? 2 : 1;
    buildVoiceName(cell);
    return true;
}

// The sheet is a single row, so a frame takes its full height. Tile byte 0 stands for no known
// face.
bool CardSprite::initWithTexture(tw::Texture2D* texture) {
    if (!texture) return false;
    const tw::Size size = texture->getContentSize();
    m_tileSize = tw::Size{size.width / 7, size.height};
    setTexture(texture);
    setTextureRect(tw::Rect{{0, 0}, {m_tileSize.width, m_tileSize.height}});
    m_bSelectable = false;
    m_bSideView = true;
    m_cbCardValue = 0;
    setAnchorPoint(tw::Point{0, 0});
    return true;
}

// Integer division gives the row and the remainder the column: cell 21 is column 3 of row 2.
tw::Rect CardSprite::frameRectOfCell(int cell) const {
    const float column = static_cast<float>(cell % 9);
    const float row = static_cast<float>(cell / 9);
    return tw::Rect{{column * m_tileSize.width, row * m_tileSize.height},
                    {m_tileSize.width, m_tileSize.height}};
}

// Row and column are named from the cell, with columns counted from 1: cell 2 with voice 1 gives
// T_3_1.wav. Rows past 2 share the last prefix.
void CardSprite::buildVoiceName(int cell) {
    static const char* const kRowPrefix[] = {"T", "S", "F"};
    const int row = cell / 9;
    char name[64];
    std::snprintf(name, sizeof name, "%s_%d_%d.wav", kRowPrefix[row < 3 ? row : 2], cell % 9 + 1,
                  m_nVoiceGender);
    m_szVoiceName = name;
}

// A side view returns early because its 7-frame sheet has no cells for tile faces.
void CardSprite::setCardSpriteFrame() {
    if (m_bSideView) return;
    const int cell = cellOfCard(m_cbCardValue);
    setTextureRect(frameRectOfCell(cell));
    buildVoiceName(cell);
}

// Has the Member signature, so performSelector can delay it; data that is not a texture is
// ignored.
void CardSprite::showWashAction(tw::Node*, tw::Ref* data) {
    auto* texture = dynamic_cast<tw::Texture2D*>(data);
    if (!texture) return;
    std::vector<tw::SpriteFrame*> forward;
    for (int i = 0; i < kWashFrames; ++i) {
        forward.push_back(
            tw::SpriteFrame::create(texture, tw::Rect{{i * m_tileSize.width, 3 * m_tileSize.height},
                                                      {m_tileSize.width, m_tileSize.height}}));
    }
    // Seven frames forward and seven back at 0.05 s take about 0.7 s. The closing call reads
    // m_cbCardValue only then, so a byte set during the animation is the one shown.
    const std::vector<tw::SpriteFrame*> backward(forward.rbegin(), forward.rend());
    runAction(
        tw::Sequence::create({tw::Animate::create(tw::Animation::create(forward, kWashFrameDelay)),
                              tw::Animate::create(tw::Animation::create(backward, kWashFrameDelay)),
                              tw::CallFunc::create([this] { setCardSpriteFrame(); })}));
}

// Overwrites the tile byte, so a later setCardSpriteFrame still draws the tile face down; the
// former value is not kept here.
void CardSprite::showKouCard() {
    if (!m_bKouCandidate) return;
    m_cbCardValue = kFaceDownCard;
    m_bSelectable = false;
    setTextureRect(frameRectOfCell(kFaceDownCell));
}

// Raises the tile like setActice(true), but leaves its scale alone and plays the same clip
// whatever the piano setting.
void CardSprite::showGangStatus() {
    m_bActive = true;
    setPosition(getPosition().x, kRaisedY);
    setZOrder(1);
    playEffect("OUT_CARD.wav");
}

void CardSprite::setActice(bool active) {
    m_bActive = active;
    setPosition(getPosition().x, active ? kRaisedY : kRestingY);
    setZOrder(active ? 1 : 0);
    setScale(active ? kRaisedScale : 1.0f);
    if (!active) return;
    if (!TableAppFacts::pianoEffects()) {
        playEffect("OUT_CARD.wav");
    } else if (m_nSlotIndex >= 0 && m_nSlotIndex <= kLastPianoSlot) {
        // With piano effects on, a slot outside 0 to 12 is raised silently.
        playEffect("sound_" + std::to_string(m_nSlotIndex + kFirstPianoNote) + ".mp3");
    }
}

// A raised tile at y 15 reports an area starting at y 0, so it still covers the place where the
// tile rested.
tw::Rect CardSprite::rect() const {
    const tw::Point p = getPosition();
    if (m_bActive) {
        return tw::Rect{{p.x, p.y - 15}, {m_tileSize.width + 10, m_tileSize.height + 30}};
    }
    return tw::Rect{{p.x, p.y}, {m_tileSize.width, m_tileSize.height}};
}

void CardSprite::speak() {
    m_szVoiceName = std::to_string(TableAppFacts::dialect()) + "_" + m_szVoiceName;
    playEffect(m_szVoiceName);
}

// Returns 255 when no command sink is active or nobody sits at that view seat.
int CardSprite::getGenderWithChildId(int viewSeat) {
    TableCommandSink* sink = TableCommandSink::active();
    if (!sink) return 255;
    for (const TableSeatedUser& user : sink->seatedUsers()) {
        if (convertUserChirdId(user.wChairID) == viewSeat) return user.cbGender;
    }
    return 255;
}

int CardSprite::convertUserChirdId(int chair) {
    return ViewSeat::ofChair(chair, TableAppFacts::ownUserChair());
}

// The RefPtr in the closure keeps data alive until the delayed call has run; the member receives
// this sprite as its node.
void CardSprite::performSelector(Member member, tw::Ref* data, float delay) {
    tw::performSelector(this, delay, [this, member, held = tw::RefPtr<tw::Ref>(data)] {
        (this->*member)(this, held.get());
    });
}
