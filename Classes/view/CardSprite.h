#pragma once

#include <cstdint>
#include <string>

#include "engine/nodes/Sprite.h"

namespace tw {
class SpriteBatchNode;
class Texture2D;
}  // namespace tw

// CardSprite is one tile on the table: a frame cut out of a tile sheet, with the tile byte it
// shows, its slot in the seat's row, its raised state, the marks of a ready-hand declaration
// and the name of the clip that announces it when discarded. Every tile a seat shows is one:
// standing hand tiles, the side seats' tile backs, discards, melds and opened hands. Its
// anchor is the lower left corner, so positions are those corners.
class CardSprite : public tw::Sprite {
  public:
    // The byte of a tile shown face down (a kept-back triplet of a declared hand).
    static constexpr std::uint8_t kFaceDownCard = 0x38;
    // Cell of the face-down picture in a 9-column sheet.
    static constexpr int kFaceDownCell = 21;

    using Member = void (CardSprite::*)(tw::Node* node, tw::Ref* data);

    // A face tile of `card` cut from the texture of `sheet` (not added to it). `isHandTile`:
    // the 4-row front sheet and a selectable tile; otherwise a 3-row lying-tile sheet.
    static CardSprite* spriteWithCard(std::uint8_t card, tw::SpriteBatchNode* sheet,
                                      bool isHandTile);
    // A side seat's standing tile back: frame 0 of a 7-frame sheet.
    static CardSprite* androidWithTexture(tw::Texture2D* texture);

    bool initWithCard(std::uint8_t card, tw::SpriteBatchNode* sheet, bool isHandTile);
    bool initWithTexture(tw::Texture2D* texture);

    // Cell of a tile byte in a 9-column sheet; bytes that are neither a game tile nor the
    // face-down byte give the face-down cell (and are logged), so no frame is cut outside
    // the sheet.
    static int cellOfCard(std::uint8_t card);

    void setCardSpriteFrame();
    // Plays the shuffle frames of row 3 of the front sheet `texture`, then shows the face.
    void showWashAction(tw::Node* node, tw::Ref* texture);
    void showKouCard();
    void showGangStatus();
    void setActice(bool active);
    tw::Rect rect() const;
    void speak();

    static int getGenderWithChildId(int viewSeat);
    static int convertUserChirdId(int chair);
    void performSelector(Member member, tw::Ref* data, float delay);

    std::uint8_t cardValue() const { return m_cbCardValue; }
    void setCardValue(std::uint8_t card) { m_cbCardValue = card; }
    bool isActive() const { return m_bActive; }
    bool isSelectable() const { return m_bSelectable; }
    bool isKouCandidate() const { return m_bKouCandidate; }
    void setKouCandidate(bool candidate) { m_bKouCandidate = candidate; }
    int slotIndex() const { return m_nSlotIndex; }
    void setSlotIndex(int slot) { m_nSlotIndex = slot; }
    tw::Size tileSize() const { return m_tileSize; }
    bool isSideView() const { return m_bSideView; }
    int voiceGender() const { return m_nVoiceGender; }
    const std::string& voiceName() const { return m_szVoiceName; }

  private:
    tw::Rect frameRectOfCell(int cell) const;
    void buildVoiceName(int cell);

    std::uint8_t m_cbCardValue = 0;
    bool m_bActive = false;
    bool m_bSelectable = false;
    bool m_bKouCandidate = false;
    int m_nSlotIndex = 0;
    tw::Size m_tileSize{0, 0};
    bool m_bSideView = false;
    int m_nVoiceGender = 1;
    std::string m_szVoiceName;
};
