/*
 * Builds and animates the panel of one player from a user record it holds on to. The user's chair
 * is turned into a panel number once, at creation, and that number picks the panel's position and
 * its row of offsets for marks, bubble and popup. The marks, the bubble and the popup are created
 * when first needed and kept as child sprites, so their pointers are null until then. A chat text
 * is shown first and then matched against the preset phrases to find its sound.
 */
#include "Classes/view/UserFaceInfo.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "Classes/platform/GlobalUserData.h"
#include "Classes/view/ChatPhraseText.h"
#include "Classes/view/TableAppFacts.h"
#include "Classes/view/ViewSeat.h"
#include "engine/actions/Actions.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"

// Where the marks, the bubble and the popup of a panel go, relative to the panel; the flip
// (scale -1 on y) or turn (scale -1 on both axes) keeps bubbles and popups inside the screen.
struct UserFaceInfo::SeatPlaces {
    tw::Point ready;
    tw::Point ming;
    tw::Point bubble;
    tw::Point bubbleScale;
    tw::Point textAnchor;
    tw::Point popup;
    tw::Point content;
    tw::Point contentAnchor;
};

namespace {

// Marks the pending hide action, so that a newer chat can cancel that action alone.
constexpr int kChatHideTag = 0x6368;
constexpr float kChatShowTime = 4.0f;
constexpr float kFaceSize = 32;
constexpr int kFacesPerRow = 8;
constexpr float kRoundFrame = 50;
constexpr int kRoundFrames = 5;
constexpr float kFlipTime = 0.25f;
constexpr float kTouchWidth = 41;
constexpr float kTouchHeight = 70;

// The preset phrases, one a line of the phrase list; the build stops unless the list holds
// exactly kPhraseCount non-empty lines.
constexpr std::array<std::string_view, UserFaceInfo::kPhraseCount> splitPhrases(
    std::string_view text) {
    std::array<std::string_view, UserFaceInfo::kPhraseCount> lines{};
    std::size_t line = 0;
    std::size_t start = 0;
    // The bound on `line` keeps the write inside the array when the text has too many lines. Text
    // after the last newline is not taken as a line.
    for (std::size_t i = 0; i < text.size() && line < lines.size(); ++i) {
        if (text[i] != '\n') continue;
        lines[line++] = text.substr(start, i - start);
        start = i + 1;
    }
    return lines;
}

constexpr bool isPhraseList(std::string_view text) {
    std::size_t lines = 0;
    // Starting as true rejects a newline at the very beginning, and two newlines in a row are
    // rejected the same way. At the end it must be true again, which means the text closes with a
    // newline: "ab\ncd" fails.
    bool emptyLine = true;
    for (char c : text) {
        // A carriage return would otherwise stay at the end of each phrase and become part of its
        // text.
        if (c == '\r') return false;
        if (c == '\n') {
            if (emptyLine) return false;
            ++lines;
        }
        emptyLine = c == '\n';
    }
    return emptyLine && lines == UserFaceInfo::kPhraseCount;
}

static_assert(isPhraseList(kChatPhraseText),
              "ChatPhrases.txt must hold exactly 24 non-empty lines, each ended by a newline");
constexpr std::array<std::string_view, UserFaceInfo::kPhraseCount> kPhrases =
    splitPhrases(kChatPhraseText);

struct LevelStep {
    std::int64_t threshold;
    const char* name;
};

// Thresholds must rise, with the lowest first: GetDefaultLevel walks the table from the end and
// takes the first threshold reached. An experience of 40000 passes over 72000 and stops at 36000.
const LevelStep kLevels[] = {
    {0, "农奴"},       {7200, "流浪汉"},  {36000, "草寇"},   {72000, "平民"},   {144000, "兵卒"},
    {360000, "亭长"},  {2160000, "军候"}, {2592000, "校尉"}, {3024000, "侍郎"}, {3456000, "员外"},
    {3888000, "郡长"}, {4320000, "尚书"}, {4752000, "洛神"}, {5284000, "将军"}, {5616000, "司徒"},
    {6048000, "太尉"}, {6480000, "都督"}, {6912000, "诸侯"}, {7344000, "丞相"}, {7776000, "天子"},
};

// The rectangle of face `face` in the face sheet; a number beyond the sheet shows face 0 (and
// is logged) so that no frame is cut outside the picture.
tw::Rect faceRect(int face) {
    tw::Texture2D* sheet = tw::TextureCache::getInstance()->addImage("face_normal.png");
    const tw::Size size = sheet->getContentSize();
    const int faces =
        static_cast<int>(size.width / kFaceSize) * static_cast<int>(size.height / kFaceSize);
    if (face < 0 || face >= faces) {
        if (!sheet->isEmpty())
            tw::log("UserFaceInfo: face %d is not in the face sheet; face 0 shown", face);
        face = 0;
    }
    // Face 10 lies in column 2 of row 1, so its corner is (64, 32). The sheet has to be eight
    // faces wide for this and the count above to agree.
    return tw::Rect{(face % kFacesPerRow) * kFaceSize, (face / kFacesPerRow) * kFaceSize, kFaceSize,
                    kFaceSize};
}

// A name field as text, whether or not it ends with a NUL.
std::string nameOf(const GlobalUserData& user) {
    return std::string(user.szName, strnlen(user.szName, sizeof user.szName));
}

}  // namespace

UserFaceInfo* UserFaceInfo::userFaceWithUser(GlobalUserData* user) {
    return tw::create<UserFaceInfo>(&UserFaceInfo::initWithUser, user);
}

int UserFaceInfo::convertUserChirdId(int chair) {
    return ViewSeat::panelOfChair(chair, TableAppFacts::ownUserChair());
}

const UserFaceInfo::SeatPlaces& UserFaceInfo::places() const {
    // Rows follow the panel numbers: right, own, left. The right panel turns its bubble on both
    // axes, the left one flips it upside down, and the own one leaves it as drawn. The anchors
    // change along with the scales, so a new scale needs a matching anchor.
    static const SeatPlaces kPlaces[] = {
        {{16, -10}, {-17, 50}, {-110, 20}, {-1, -1}, {1, 1}, {-110, -20}, {180, 135}, {1, 1}},
        {{70, 30}, {47, 50}, {150, 60}, {1, 1}, {0, 0}, {140, 100}, {20, 5}, {0, 0}},
        {{16, -10}, {47, 50}, {150, 10}, {1, -1}, {0, 1}, {140, -20}, {20, 135}, {0, 1}},
    };
    // panelOfChair answers only 0, 1 or 2, which keeps this index inside the table.
    return kPlaces[m_nPanelSeat];
}

bool UserFaceInfo::initWithUser(GlobalUserData* user) {
    if (!user) return false;
    m_user = user;
    // Has to be set before the position switch and before showUserReady, which both depend on it.
    m_nPanelSeat = convertUserChirdId(user->wChairID);
    const tw::Size win = tw::Director::getInstance()->getWinSize();

    m_faceFrame = tw::Sprite::create("smallface_back.png");
    m_faceFrame->setAnchorPoint(tw::Point{0, 0});
    m_faceFrame->setPosition(-5, 25);
    addChild(m_faceFrame, 0);
    m_avatar = tw::Sprite::create("face_normal.png", faceRect(user->wFaceID));
    m_avatar->setPosition(22, 22);
    // The avatar is a child of the frame, so its position counts from the frame's corner and not
    // from the panel's.
    m_faceFrame->addChild(m_avatar);

    tw::Texture2D* round = tw::TextureCache::getInstance()->addImage("round_action.png");
    m_roundSprite = tw::Sprite::createWithTexture(round, tw::Rect{0, 0, kRoundFrame, kRoundFrame});
    m_roundSprite->setAnchorPoint(tw::Point{0, 0});
    m_roundSprite->setPosition(-8, 22);
    m_roundSprite->setVisible(false);
    addChild(m_roundSprite, 1);

    // Centred both ways in its box, the name stands below the frame (the box reaches 7
    // points into it).
    tw::Label* name =
        tw::Label::create(nameOf(*user), "Helvetica", 10, tw::Size{60, 40},
                          tw::TextAlignment::Center, tw::VerticalTextAlignment::Center);
    name->setColor(tw::kColorWhite);
    name->setAnchorPoint(tw::Point{0.5f, 0});
    name->setPosition(16, -8);
    addChild(name);

    switch (m_nPanelSeat) {
        case 1:
            setPosition(35, 55);
            break;
        case 2:
            setPosition(35, 210);
            break;
        default:
            // The right panel is measured from the window's right edge using the frame's width, so
            // the frame must exist by now.
            setPosition(win.width - m_faceFrame->getContentSize().width - 25, 210);
            break;
    }
    setTouchEnabled(true);
    if (user->cbUserStatus == 3) showUserReady(true);
    return true;
}

// ---- turn and marks ---------------------------------------------------------------------

void UserFaceInfo::runRoundAction() {
    // Without this, a second call would start another endless animation on the same sprite.
    m_roundSprite->stopAllActions();
    tw::Texture2D* texture = m_roundSprite->getTexture();
    std::vector<tw::SpriteFrame*> frames;
    for (int i = 0; i < kRoundFrames; ++i) {
        // The frames lie in one row at x = 0, 50, 100, 150 and 200.
        frames.push_back(tw::SpriteFrame::create(
            texture, tw::Rect{kRoundFrame * i, 0, kRoundFrame, kRoundFrame}));
    }
    m_roundSprite->setVisible(true);
    m_roundSprite->runAction(
        tw::RepeatForever::create(tw::Animate::create(tw::Animation::create(frames, 0.15f))));
}

void UserFaceInfo::stopRoundAction() {
    m_roundSprite->stopAllActions();
    m_roundSprite->setVisible(false);
}

void UserFaceInfo::showMark(tw::Sprite*& mark, const char* file, tw::Point place, bool on) {
    // `mark` refers to the member pointer itself, so the sprite made here is kept and later calls
    // only switch it. The file and place count only on the first call, and switching off a mark
    // not yet made creates it hidden.
    if (!mark) {
        mark = tw::Sprite::create(file);
        mark->setPosition(place);
        addChild(mark, 2);
    }
    mark->setVisible(on);
}

void UserFaceInfo::showBankerIcon(bool on) {
    showMark(m_bankerIcon, "banker_icon.png", tw::Point{15, 80}, on);
}

void UserFaceInfo::showMingIcon(bool on) {
    showMark(m_mingIcon, "listen_icon.png", places().ming, on);
}

void UserFaceInfo::showUserReady(bool on) {
    showMark(m_readyIcon, "user_ready.png", places().ready, on);
}

// ---- chat -------------------------------------------------------------------------------

const std::string& UserFaceInfo::presetPhrase(int index) {
    // Built once on first use, so the returned references stay valid after the call. The index is
    // not checked and must be 0 to 23.
    static const std::array<std::string, kPhraseCount> kTexts = [] {
        std::array<std::string, kPhraseCount> texts;
        for (int i = 0; i < kPhraseCount; ++i) texts[i] = kPhrases[i];
        return texts;
    }();
    return kTexts[index];
}

int UserFaceInfo::phraseIndexOfText(const std::string& text) {
    // Only the first 15 bytes are compared, so a longer text that begins like a preset phrase is
    // spoken as that phrase. A text of 15 bytes or fewer gives -1. The prefix counts bytes, not
    // characters: in UTF-8 it covers five Chinese characters of three bytes each. If two phrases
    // share a prefix, the lower index wins.
    if (text.size() <= kSpokenPrefix) return -1;
    for (int i = 0; i < kPhraseCount; ++i) {
        if (presetPhrase(i).compare(0, kSpokenPrefix, text, 0, kSpokenPrefix) == 0) return i;
    }
    return -1;
}

void UserFaceInfo::showUserChat(const std::string& text) {
    // The hide action of an earlier chat must go first. If it stayed, a chat sent three seconds
    // after another would vanish after one second instead of four.
    stopActionByTag(kChatHideTag);
    const SeatPlaces& seat = places();
    if (!m_chatBubble) {
        m_chatBubble = tw::Sprite::create("chat_back.png");
        m_chatBubble->setAnchorPoint(tw::Point{0, 0});
        m_chatBubble->setPosition(seat.bubble);
        m_chatBubble->setScale(seat.bubbleScale.x, seat.bubbleScale.y);
        addChild(m_chatBubble, 10);
    }
    m_chatBubble->setVisible(true);
    // Drops the label of the previous chat, which would otherwise show through the new one.
    m_chatBubble->removeAllChildren();
    // The side seats' bubbles share the room between the panels: the latest chat is drawn
    // over an older one still showing.
    if (tw::Node* parent = getParent()) parent->reorderChild(this, getZOrder());
    // Centred in height: one line sits in the middle of the bubble, two fill it.
    tw::Label* label =
        tw::Label::create(text, "Helvetica", 14, tw::Size{180, 40}, tw::TextAlignment::Left,
                          tw::VerticalTextAlignment::Center);
    label->setColor(tw::kColorWhite);
    // The label repeats the bubble's scale, and -1 times -1 makes the text upright again. Scaling
    // by -1 mirrors the label about its anchor, so the anchor moves to the opposite corner. In
    // each case the text box then covers x from 20 to 200 inside the bubble.
    label->setAnchorPoint(seat.textAnchor);
    label->setScale(seat.bubbleScale.x, seat.bubbleScale.y);
    label->setPosition(20, m_chatBubble->getContentSize().height / 2 - 20);
    m_chatBubble->addChild(label);

    tw::Action* hide = tw::Sequence::create({tw::DelayTime::create(kChatShowTime),
                                             tw::CallFunc::create([this] { removeChatLabel(); })});
    hide->setTag(kChatHideTag);
    runAction(hide);
    speakChat(text);
}

void UserFaceInfo::speakChat(const std::string& text) const {
    const int phrase = phraseIndexOfText(text);
    if (phrase < 0) return;
    char file[32];
    // The first digit is the voice and the next three are the phrase: phrase 7 plays 2007.wav for
    // gender 2 and 1007.wav for any other value.
    std::snprintf(file, sizeof file, "%d%03d.wav", m_user->cbGender == 2 ? 2 : 1, phrase);
    tw::SimpleAudioEngine::getInstance()->playEffect(file);
}

void UserFaceInfo::removeChatLabel() {
    // The bubble is only hidden, because showUserChat uses the same sprite again.
    if (m_chatBubble) m_chatBubble->setVisible(false);
}

// ---- auto-play --------------------------------------------------------------------------

void UserFaceInfo::showFace(bool trustee) {
    tw::TextureCache* cache = tw::TextureCache::getInstance();
    if (trustee) {
        m_avatar->setTexture(cache->addImage("trustee.png"));
        // The rectangle must change with the texture: one cut for a face further along the sheet
        // would miss this picture.
        m_avatar->setTextureRect(tw::Rect{0, 0, kFaceSize, kFaceSize});
    } else {
        m_avatar->setTexture(cache->addImage("face_normal.png"));
        m_avatar->setTextureRect(faceRect(m_user->wFaceID));
    }
}

void UserFaceInfo::showUserTrustee(bool on) {
    // A repeated report of the same state would otherwise play the turn and the sound again.
    if (on == m_bTrustee) return;
    m_bTrustee = on;
    showFace(on);
    // Ends a turn still running, so that quick switches do not leave two turns on one avatar.
    m_avatar->stopAllActions();
    // The half turn of -180 degrees played backwards: from mirrored back to face-on.
    m_avatar->runAction(tw::OrbitCamera::create(kFlipTime, 1, 0, -180, 180, 0, 0));
    tw::SimpleAudioEngine::getInstance()->playEffect("android.wav");
}

// ---- record popup -----------------------------------------------------------------------

std::string UserFaceInfo::GetDefaultLevel(std::int64_t experience) {
    for (auto step = std::rbegin(kLevels); step != std::rend(kLevels); ++step) {
        if (step->threshold <= experience) return step->name;
    }
    // Reached only for a negative experience, since the first threshold is 0.
    return kLevels[0].name;
}

std::string UserFaceInfo::fleeRateText(std::int64_t win, std::int64_t lost, std::int64_t draw,
                                       std::int64_t flee) {
    // Fled games are part of the total: 10 won, 5 lost, 0 drawn and 5 fled give 5 / 20, shown as
    // 25.0%. A player without games gets 0.0% and no division by zero.
    const std::int64_t games = win + lost + draw + flee;
    const double rate = games > 0 ? static_cast<double>(flee) / games * 100 : 0.0;
    char text[48];
    std::snprintf(text, sizeof text, "逃跑: %.1f%%", rate);
    return text;
}

void UserFaceInfo::hideUserInfo() {
    if (!m_infoPopup) return;
    m_infoPopup->setVisible(false);
    m_infoPopup->removeAllChildren();
}

std::vector<std::string> UserFaceInfo::recordLines() const {
    const GlobalUserData& user = *m_user;
    const auto& score = user.UserScore;
    const char* gender = user.cbGender == 1 ? "男" : user.cbGender == 2 ? "女" : "保密";
    // Each line is cut at 191 bytes by its snprintf. The buffers may be local because the returned
    // vector holds its own copies.
    char text[5][192];
    std::snprintf(text[0], sizeof text[0], "用户名:%s", nameOf(user).c_str());
    std::snprintf(text[1], sizeof text[1], "性别: %s        等级: %s", gender,
                  GetDefaultLevel(score.lExperience).c_str());
    std::snprintf(text[2], sizeof text[2], "金币: %ld", static_cast<long>(score.lGold));
    std::snprintf(text[3], sizeof text[3], "战绩: %ld胜/%ld负/%ld平",
                  static_cast<long>(score.lWinCount), static_cast<long>(score.lLostCount),
                  static_cast<long>(score.lDrawCount));
    return {text[0], text[1], text[2], text[3],
            fleeRateText(score.lWinCount, score.lLostCount, score.lDrawCount, score.lFleeCount)};
}

void UserFaceInfo::showUserInfo() {
    // Acts as a switch: a second call while the popup shows closes it.
    if (m_infoPopup && m_infoPopup->isVisible()) {
        hideUserInfo();
        return;
    }
    const std::vector<std::string> lines = recordLines();
    // A popup closed earlier is still a hidden child. It is removed before the pointer is
    // replaced, or one would be left behind with each opening.
    if (m_infoPopup) m_infoPopup->removeFromParentAndCleanup(true);
    const SeatPlaces& seat = places();
    m_infoPopup = tw::Sprite::create("userinfo_back.png");
    m_infoPopup->setAnchorPoint(tw::Point{0, 0});
    m_infoPopup->setPosition(seat.popup);
    m_infoPopup->setScale(seat.bubbleScale.x, seat.bubbleScale.y);
    tw::Node* content = tw::Node::create();
    content->setAnchorPoint(seat.contentAnchor);
    content->setPosition(seat.content);
    // As with the chat label, the second scale undoes the popup's flip, so the text reads upright.
    content->setScale(seat.bubbleScale.x, seat.bubbleScale.y);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        tw::Label* label = tw::Label::create(lines[i], "Helvetica", 12);
        label->setColor(tw::kColorWhite);
        label->setAnchorPoint(tw::Point{0, 0});
        // The five record lines stand at y = 100, 80, 60, 40 and 20.
        label->setPosition(0, 100 - 20 * static_cast<float>(i));
        content->addChild(label);
    }
    m_infoPopup->addChild(content);
    addChild(m_infoPopup, 20);
}

bool UserFaceInfo::touchBegan(tw::Touch* touch) {
    if (!TableAppFacts::isNetworkGame() || !touch) return false;
    const tw::Point p = touch->getLocation();
    const tw::Point origin = getPosition();
    // The touch point is compared directly with the panel's position, so the parent must sit
    // unscaled at the screen's origin.
    if (tw::Rect{origin.x, origin.y, kTouchWidth, kTouchHeight}.containsPoint(p)) {
        showUserInfo();
        return true;
    }
    // A touch elsewhere closes this panel's popup but still returns false, so it is not claimed
    // here.
    if (m_infoPopup && m_infoPopup->isVisible()) hideUserInfo();
    return false;
}
