#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/nodes/Layer.h"

namespace tw {
class Ref;
class Sprite;
class SpriteBatchNode;
class Texture2D;
}  // namespace tw
class CardSprite;
class GameEndInfo;
class GlobalUserData;
class SparrowCardLayer;

// GameEndLayer is the result screen after a hand: one row per player with avatar and name,
// melds and final hand with the winning tile set apart, hand and piao scores, the win picture
// (self-drawn, won, dealt in), the hand's patterns with their multipliers and the notice for
// a player who left. A 9 s countdown then prepares the next hand unless a button is pressed
// first. The game scene pushes it as a scene of its own with the hand-end record, its table
// layer (whose melds it copies while it is built) and its player list.
class GameEndLayer : public tw::Layer {
  public:
    using PlayerList = std::vector<tw::RefPtr<GlobalUserData>>;
    static constexpr int kCountdownStart = 9;
    static constexpr const char* kTimerKey = "changeTime";

    static GameEndLayer* layerWithData(GameEndInfo* record, SparrowCardLayer* tableLayer,
                                       const PlayerList& players);
    bool initWithData(GameEndInfo* record, SparrowCardLayer* tableLayer, const PlayerList& players);
    ~GameEndLayer() override;

    virtual void playanginCallBack(tw::Ref* sender);
    virtual void backItemCallBack(tw::Ref* sender);

    void showCardData();
    tw::Point sortCardList(tw::SpriteBatchNode* sheet, tw::Point origin);
    static CardSprite* getCardOfSheet(tw::SpriteBatchNode* sheet, int slot);
    void showHuCardFen();
    int convertUserChirdId(int chair) const;
    void changeTime(float dt);

    // The pattern labels of chair `chair` of a hand-end record, in the order shown: the main
    // right, the sub rights in bit order, then the other declared hands that pay double.
    static std::vector<std::string> patternLabels(const GameEndInfo& record, int chair,
                                                  const PlayerList& players);
    static std::string joinedPatternText(const std::vector<std::string>& labels);
    // The largest font size, 12 down to 7, whose wrapped lines fit the pattern box under the
    // row's tiles; the text stands at the bottom of its box.
    static float patternFontSize(const std::string& text);

    int countdown() const { return m_nCountdown; }
    tw::SpriteBatchNode* tileRow(int chair) const { return m_tileRows[chair]; }

  private:
    void addBackground();
    void addButtons();
    void addPlayerFaces();
    void addCountdown();
    void showDigit(int digit);
    void showChairResult(int chair);
    std::uint16_t ownChairForRows() const;
    const GlobalUserData* playerOfChair(int chair) const;
    tw::SpriteBatchNode* meldSheetOfRow(int row) const;
    void stopCountdown();

    tw::RefPtr<GameEndInfo> m_record;
    PlayerList m_players;
    tw::RefPtr<SparrowCardLayer> m_tableLayer;
    tw::RefPtr<tw::Texture2D> m_digitTexture;
    tw::Sprite* m_countdownSprite = nullptr;  // a child
    tw::SpriteBatchNode* m_tileRows[3] = {};  // children
    std::uint16_t m_wRowsOwnChair = 0;
    int m_nCountdown = kCountdownStart;
};
