#pragma once

#include <cstdint>
#include <vector>

#include "Classes/rules/tagWeaveItem.h"
#include "Classes/view/ListenCardNotifyType.h"
#include "engine/actions/PerformSelector.h"
#include "engine/core/RefPtr.h"
#include "engine/input/KeyDelegate.h"
#include "engine/nodes/Layer.h"

namespace tw {
class Animation;
class Label;
class Sprite;
class Texture2D;
class Touch;
}  // namespace tw
class BoxedNumber;
class CardSprite;
class GameEndInfo;
class GameListenCard;
class GameOperateNotify;
class GameOperateResult;
class GameOutCard;
class GameSendCard;
class GameStartInfo;
class GameStatusPlay;
class OperateNofifyControl;
class SparrowCardControl;
class WaitHintStrip;

// SparrowCardLayer is the middle of the table on screen. It owns the three seat tile displays,
// the claim prompt, the dice and the deal, the wall count, and the shared sprites with which
// the seats mark the last discard and play the claim animations. The game scenes hand it the
// table's event records at the moments they choose; it turns each into calls on the right
// seat display. The own player's touches and the ready-hand and kong selections build on the
// selection state kept here.
class SparrowCardLayer : public tw::Layer, public tw::KeyDelegate {
  public:
    // Tags of the children others look up.
    static constexpr int kTagDiceBack = 100;
    static constexpr int kTagDieFirst = 101;
    static constexpr int kTagDieSecond = 102;
    static constexpr int kTagHeapLabel = 201;
    static constexpr int kTagHeapIcon = 202;
    static constexpr int kTagListenNotify = 203;
    static constexpr int kTagKouMenu = 204;
    static constexpr int kFullWall = 84;

    template <class Data>
    using Member = void (SparrowCardLayer::*)(tw::Node* sender, Data* data);

    static SparrowCardLayer* cardLayer();
    bool init();
    ~SparrowCardLayer() override;

    // Game events.
    void gameStartByInfo(GameStartInfo* record);
    void showSiceAction();
    void callbackMethod();
    void initHeapCardSprite();
    void changeHeapCount();
    void gameSendCard(tw::Node* sender, GameSendCard* record);
    void gameOutCard(tw::Node* sender, GameOutCard* record);
    void gameOperateNotify(tw::Node* sender, GameOperateNotify* record);
    void gameOperateResult(tw::Node* sender, GameOperateResult* record);
    void showHuCardActionWithUser(int viewSeat, std::uint8_t code);
    void showListenCard(tw::Node* sender, GameListenCard* record);
    void showUserCardAfterGameEnd(tw::Node* sender, GameEndInfo* record);
    void recoverySceneUnderUserOffLine(GameStatusPlay* record);
    void clearCardLayer();

    using tw::Layer::setTouchEnabled;
    void setTouchEnabled(tw::Node* sender, BoxedNumber* flag);
    void setUnderTouch(bool canDiscard);

    std::uint8_t analyseTingCardWithCardData(const std::uint8_t* cards);
    std::uint8_t analyseTingCardWithCurrentCard(std::uint8_t card);
    int convertUserChirdId(int chair) const;

    // Operations of the own player's selections and of auto-play, called from the deal, the
    // draws, the offers and the claim prompt; the touch handling provides them.
    virtual void stusteeStatusSendCard(tw::Node* sender, tw::Ref* data);
    virtual void selectGangCardAtMutable();
    void hideListenCardNotify();

    template <class Data>
    void performSelector(Member<Data> member, Data* data, float delay);

    SparrowCardControl* displayOfViewSeat(int viewSeat) const;
    SparrowCardControl* ownDisplay() const { return m_ownDisplay; }
    SparrowCardControl* leftDisplay() const { return m_leftDisplay; }
    SparrowCardControl* rightDisplay() const { return m_rightDisplay; }
    OperateNofifyControl* operateControl() const { return m_operateControl; }
    tw::Sprite* heapBackIcon() const { return m_heapBackIcon; }
    tw::Sprite* outCardMarker() const { return m_outCardMarker; }
    tw::Sprite* outCardBubble() const { return m_outCardBubble; }
    tw::Sprite* actionSprite() const { return m_actionSprite; }
    tw::Sprite* heapPanel() const { return m_heapPanel; }
    int heapCount() const { return m_nHeapCount; }
    WaitHintStrip* waitHintStrip() const { return m_waitHintStrip; }

    // ---- The wait hints beside the own hand; defined in SparrowCardLayerWaitHints.cpp. ----
    // A seat display's tiles, the raised tile or a setting changed: the strip is worked out
    // again once, before the next frame.
    void waitHintsMayHaveChanged();
    void refreshWaitHints();

    // ---- The own player's keys; defined in SparrowCardLayerKeys.cpp. ----
    // After menus and dialogs: a shown menu or dialog answers first.
    static constexpr int kKeyPriority = 0;
    void onEnter() override;
    void onExit() override;
    bool keyPressed(const tw::KeyEvent& key) override;
    // The tile Left and Right have chosen (the rightmost before any choice), or nullptr.
    CardSprite* keyFocusedTile() const;

  protected:
    // Selection state of the own player's touches.
    tw::Point m_touchBeganPoint{0, 0};
    bool m_bKouSelecting = false;
    std::uint8_t m_cbKouCards[7] = {};
    int m_nKouCount = 0;
    int m_nKouCandidateCount = 0;
    bool m_bListenDiscarding = false;
    std::uint8_t m_cbGangCards[4] = {};
    int m_nGangCount = 0;
    bool m_bGangSelecting = false;
    std::vector<tw::Layer*> m_maskLayers;

  private:
    enum ClaimPicture { kPengPicture, kGangPicture, kMingPicture, kHuPicture, kPictureCount };

    void createDisplays();
    void createSharedSprites();
    void dealTiles(int banker, const std::vector<std::uint8_t>& shown);
    void offerBankerActions(GameStartInfo* record);
    void runSelfOffer(std::uint8_t card, std::uint8_t mask, bool multiGang, float delay);
    void placeAtSeat(tw::Node* node, int viewSeat) const;
    void setHeapIconFrame(int frame);
    void createWaitHintStrip();
    bool moveKeyFocus(int step);
    void updateKeyFocusMarker();
    bool raiseFocusedTile();
    bool discardRaisedTileByKey();
    bool pressPromptButton(std::uint8_t action);
    bool passPrompt();
    void showKeyHelp();
    void setHandInPlay(bool inPlay);
    void openHandAtEnd(int chair, GameEndInfo* record);
    int meldRecords(tagWeaveItem* weaves) const;
    std::uint16_t ownChair() const;

    SparrowCardControl* m_ownDisplay = nullptr;
    SparrowCardControl* m_leftDisplay = nullptr;
    SparrowCardControl* m_rightDisplay = nullptr;
    OperateNofifyControl* m_operateControl = nullptr;
    tw::Sprite* m_heapBackIcon = nullptr;
    tw::Sprite* m_outCardMarker = nullptr;
    tw::Sprite* m_outCardBubble = nullptr;
    tw::Texture2D* m_claimTextures[kPictureCount] = {};
    tw::Animation* m_claimAnimations[kPictureCount] = {};
    tw::Sprite* m_actionSprite = nullptr;
    tw::Sprite* m_heapPanel = nullptr;
    tw::Texture2D* m_heapIconTexture = nullptr;
    int m_nHeapCount = kFullWall;
    WaitHintStrip* m_waitHintStrip = nullptr;  // a child
    bool m_bHandInPlay = false;
    int m_nKeyFocus = -1;                   // slot chosen by Left and Right; -1 none
    tw::Layer* m_keyFocusMarker = nullptr;  // a child, made on the first choice

    // ---- The own player's touches, the ready-hand and kong selections and auto-play;
    // defined in SparrowCardLayerTouch.cpp. ----
  public:
    void registerWithTouchDispatcher() override;
    void touchesBegan(const std::vector<tw::Touch*>& touches) override;
    void touchesMoved(const std::vector<tw::Touch*>& touches) override;
    CardSprite* getBatchNodeWithPoint(const tw::Point& point);
    void stratListenCard(GameListenCard* record);
    virtual void kouCardItem(tw::Ref* sender);
    void showListenCardNotify(ListenCardNotifyType type);
    bool verdictOutCard(std::uint8_t card);
    std::uint8_t verdictHuKouCard(std::uint8_t card);
    void processListenCard();
    // Enters the wait for the discard that completes the own declaration.
    void awaitDeclaringDiscard();
    void showDiscardableTiles();
    void delayOutCard(tw::Node* sender, BoxedNumber* card);
    // Ends the selections of a hand: masks, confirm button and flags (between hands).
    void clearSelection();

    bool isKouSelecting() const { return m_bKouSelecting; }
    bool isListenDiscarding() const { return m_bListenDiscarding; }
    bool isGangSelecting() const { return m_bGangSelecting; }
    int kouCount() const { return m_nKouCount; }
    int kouCandidateCount() const { return m_nKouCandidateCount; }
    const std::vector<tw::Layer*>& maskLayers() const { return m_maskLayers; }

  private:
    void touchBeganAt(const tw::Point& point);
    void pickKouCard(CardSprite* tile);
    void discardRaisedTile(CardSprite* tile);
    void sendDiscard(std::uint8_t card, bool delayed);
    void sendKouCards();
    void declareGang(std::uint8_t card);
    void answerPromptForAutoPlay(bool& goOn);
    void discardForAutoPlay();
    void finishGangChoiceForAutoPlay(tw::Node* sender, tw::Ref* data);
    void markKouCandidates(const std::uint8_t* cards, int count);
    void addMaskLayer(CardSprite* tile);
    void removeMaskLayers();
    void followMaskedTiles();
    int meldRecordsWithKou(tagWeaveItem* weaves) const;
};

template <class Data>
void SparrowCardLayer::performSelector(Member<Data> member, Data* data, float delay) {
    tw::RefPtr<tw::Ref> held(data);
    tw::performSelector(this, delay, [this, member, data, held] { (this->*member)(this, data); });
}
