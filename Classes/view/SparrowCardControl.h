#pragma once

#include <cstdint>
#include <vector>

#include "Classes/table/GameMessages.h"
#include "Classes/view/SparrowUserType.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Node.h"

namespace tw {
class SpriteBatchNode;
class Texture2D;
}  // namespace tw
class CardSprite;
class SparrowCardLayer;

// SparrowCardControl shows everything of one seat that lies on the table: the standing hand,
// the discards, the melds and, after a ready-hand declaration, the opened hand. The table
// layer owns one per view seat and drives it from the game events; the control lays the
// tiles out, animates them and plays their sounds. Its sheets are sprite batches attached to
// the table layer at its origin, so every position here is a table-layer position. A tile is
// found by its slot, never by its place among the sheet's children.
class SparrowCardControl : public tw::Ref {
  public:
    using Member = void (SparrowCardControl::*)(tw::Node* node, tw::Ref* data);

    static SparrowCardControl* controlWithType(SparrowUserType userType);
    bool initWithType(SparrowUserType userType);
    ~SparrowCardControl() override;

    // Hands and draws.
    void displayGameSendCard(tw::Node* node, tw::Ref* card);
    void playSendCardEffect();
    void displayActiveOfWashCard(tw::Node* node, tw::Ref* values);
    void sortCardList();
    void noSelectRecoveryLocation();
    void activeSpriteMove(CardSprite* tile);
    bool isActiveOfHandSheet() const;
    void arrangementCardsOfAndroid();
    void displayHandCard(const std::uint8_t* cards, int count, std::uint8_t drawnCard, bool isOpen);
    void getGangCard(std::uint8_t* out, int& outCount, std::uint8_t drawnCard) const;
    static CardSprite* getCardOfSheet(tw::SpriteBatchNode* sheet, int slot);
    // Tiles of a sheet sorted by slot.
    static std::vector<CardSprite*> tilesBySlot(tw::SpriteBatchNode* sheet);
    // Renumbers the sheet's tiles so that their slots run in tile-byte order (a selection sort
    // over the child order, the earliest tile first on a tie) and returns them by slot.
    static std::vector<CardSprite*> sortSheetBySlot(tw::SpriteBatchNode* sheet);
    // The tiles of `sheet` showing `card`, in slot order.
    static std::vector<CardSprite*> getCardListOfSheet(tw::SpriteBatchNode* sheet,
                                                       std::uint8_t card);
    void clearCardControl();

    // Discards, melds and opened hands.
    void displayCurrentOutCardWithCard(CardSprite* tile);
    void displayOutCardWithCard(std::uint8_t card);
    tw::Point isTranslineOfOutSheet() const;
    void callbackMethod(tw::Node* node, tw::Ref* tile);
    static tw::Rect getRectOfTexture(tw::Texture2D* texture, std::uint8_t card);
    void showUnderOffLineCurrentOutCard(std::uint8_t card);
    void displayDiscardCard(const std::uint8_t* cards, int count);
    void displayOperateResultWithProvider(tw::SpriteBatchNode* providerSheet, std::uint8_t code,
                                          std::uint8_t card);
    CardSprite* takeCardFromProvider(tw::SpriteBatchNode* providerSheet);
    bool removeHandSheetByCard(std::uint8_t card, int count);
    void showOperateResultLocation(CardSprite* taken, int extra);
    void darkGangCard(std::uint8_t card);
    void caPaoCard(std::uint8_t card, int slot);
    int isExistInPengSheet(std::uint8_t card) const;
    void displayListenCard(const std::uint8_t* cards, int count);
    void displayPengCard(const _CMD_WeaveItem* weaves, int count, bool isOpen);
    void updateGameSceneOffLineHandCard(const std::uint8_t* cards, int count,
                                        std::uint8_t drawnCard, bool isOpen,
                                        const _CMD_WeaveItem* weaves, int weaveCount,
                                        const std::uint8_t* discards, int discardCount);

    int convertUserChirdId(int chair) const;
    int getGenderWithChildId(int viewSeat) const;
    void performSelector(Member member, tw::Ref* data, float delay);

    SparrowUserType userType() const { return m_userType; }
    void setTableLayer(SparrowCardLayer* layer) { m_tableLayer = layer; }
    SparrowCardLayer* tableLayer() const { return m_tableLayer; }
    tw::SpriteBatchNode* handSheet() const { return m_handSheet; }
    tw::SpriteBatchNode* discardSheet() const { return m_discardSheet; }
    tw::SpriteBatchNode* meldSheet() const { return m_meldSheet; }
    tw::SpriteBatchNode* openHandSheet() const { return m_openHandSheet; }
    tw::Texture2D* frontTexture() const { return m_frontTexture; }
    float handOffset() const { return m_fHandOffset; }
    void setHandOffset(float offset) { m_fHandOffset = offset; }
    float handLimit() const { return m_fHandLimit; }
    void setHandLimit(float limit) { m_fHandLimit = limit; }
    bool canDiscard() const { return m_bCanDiscard; }
    void setCanDiscard(bool can) { m_bCanDiscard = can; }
    int meldCount() const { return m_nMeldCount; }
    bool isHandOpen() const { return m_bHandOpen; }
    void setHandOpen(bool open) { m_bHandOpen = open; }
    // Whether a side seat's open hand shows its fresh draw face up too. At a live table an
    // opened hand's draw stays hidden; a replay that knows every tile shows it.
    void setDrawnTileShown(bool shown) { m_bDrawnTileShown = shown; }

  private:
    bool isOwn() const { return m_userType == SPARROW_USER_OWN; }
    // The step between a side seat's open tiles, closed up when its draw is shown too.
    float fittedOpenStep(float tileHeight, float step) const;
    void tilesChanged();
    float initialHandOffset() const;
    static CardSprite* lastSlotTile(tw::SpriteBatchNode* sheet);
    static int tileCount(tw::SpriteBatchNode* sheet);
    void attachSheet(tw::SpriteBatchNode* sheet, int zOrder);
    void attachAllSheets(int handZOrder);
    int handZOrder(bool byDraw) const;
    int sideZOrder() const { return isOwn() ? 6 : 2; }
    tw::Size winSize() const;

    // Layout helpers of the hand.
    tw::Point ownDrawTarget(const CardSprite* tile, int n) const;
    tw::Point sideDrawTarget(const CardSprite* tile, int n) const;
    void addHandTile(int k, std::uint8_t card, bool isOpen, int count);

    // Layout helpers of discards and melds.
    int discardZOrder(int slot, int countAfter) const;
    tw::Point meldPlace(int meld, int j, float b, tw::Size tile) const;
    float meldLength(tw::Size tile) const;
    int meldZOrder(int j, int pieces) const;
    void growHandOffsetByMeld(tw::Size tile);
    void rearrangeHand();
    void playClaimVoice(std::uint8_t code, std::uint8_t card) const;
    void placeOpenTile(CardSprite* tile, int i, int zOrder);
    void redrawOpenedMelds();

    SparrowUserType m_userType = SPARROW_USER_OWN;
    SparrowCardLayer* m_tableLayer = nullptr;
    tw::Texture2D* m_frontTexture = nullptr;
    tw::Texture2D* m_rightTexture = nullptr;
    tw::Texture2D* m_leftTexture = nullptr;
    tw::SpriteBatchNode* m_handSheet = nullptr;
    tw::SpriteBatchNode* m_discardSheet = nullptr;
    tw::SpriteBatchNode* m_meldSheet = nullptr;
    tw::SpriteBatchNode* m_openHandSheet = nullptr;
    float m_fHandOffset = 1;
    float m_fHandLimit = 14;
    bool m_bCanDiscard = false;
    int m_nMeldCount = 0;
    bool m_bHandOpen = false;
    bool m_bDrawnTileShown = false;
};
