#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/nodes/Layer.h"

namespace tw {
class Label;
class Sprite;
}  // namespace tw
class GlobalUserData;

// UserFaceInfo is the small panel of one seated player: the avatar in its frame with the name
// under it, the turn animation, the banker, ready-hand, ready and auto-play marks, a chat
// bubble that speaks preset phrases, and in a network game a popup with the player's record.
// It places itself by its user's chair so that the own player is at the bottom left and the
// two others at the top left and top right.
class UserFaceInfo : public tw::Layer {
  public:
    static constexpr int kPhraseCount = 24;
    static constexpr std::size_t kSpokenPrefix = 15;

    static UserFaceInfo* userFaceWithUser(GlobalUserData* user);
    bool initWithUser(GlobalUserData* user);

    void runRoundAction();
    void stopRoundAction();
    void showBankerIcon(bool on);
    void showMingIcon(bool on);
    void showUserReady(bool on);
    void showUserChat(const std::string& text);
    void removeChatLabel();
    void showUserTrustee(bool on);
    void showUserInfo();

    static std::string GetDefaultLevel(std::int64_t experience);
    // The preset phrase a chat text is spoken as: its index 0..23, or -1.
    static int phraseIndexOfText(const std::string& text);
    static const std::string& presetPhrase(int index);
    static std::string fleeRateText(std::int64_t win, std::int64_t lost, std::int64_t draw,
                                    std::int64_t flee);
    static int convertUserChirdId(int chair);

    bool touchBegan(tw::Touch* touch) override;

    GlobalUserData* user() const { return m_user.get(); }
    int panelSeat() const { return m_nPanelSeat; }
    bool isTrustee() const { return m_bTrustee; }
    tw::Sprite* avatar() const { return m_avatar; }
    tw::Sprite* roundSprite() const { return m_roundSprite; }
    tw::Sprite* chatBubble() const { return m_chatBubble; }
    tw::Sprite* infoPopup() const { return m_infoPopup; }
    tw::Sprite* bankerIcon() const { return m_bankerIcon; }
    tw::Sprite* mingIcon() const { return m_mingIcon; }
    tw::Sprite* readyIcon() const { return m_readyIcon; }

  private:
    struct SeatPlaces;
    const SeatPlaces& places() const;
    void showMark(tw::Sprite*& mark, const char* file, tw::Point place, bool on);
    std::vector<std::string> recordLines() const;
    void showFace(bool trustee);
    void speakChat(const std::string& text) const;
    void hideUserInfo();

    tw::RefPtr<GlobalUserData> m_user;
    int m_nPanelSeat = 1;
    bool m_bTrustee = false;
    tw::Sprite* m_roundSprite = nullptr;
    tw::Sprite* m_faceFrame = nullptr;
    tw::Sprite* m_avatar = nullptr;
    tw::Sprite* m_bankerIcon = nullptr;
    tw::Sprite* m_mingIcon = nullptr;
    tw::Sprite* m_readyIcon = nullptr;
    tw::Sprite* m_chatBubble = nullptr;
    tw::Sprite* m_infoPopup = nullptr;
};
