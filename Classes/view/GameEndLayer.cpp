/*
 * Builds the result screen once from the hand-end record, then lets a countdown or a button close
 * it. initWithData settles the own chair first, because convertUserChirdId uses it to turn a chair
 * into a row, and faces, tiles and scores are placed by that row. The record's arrays are indexed
 * by chair, while heights on the screen go by row, 100 points each with row 0 at the bottom. A
 * tile row is a copy of the table's melds followed by the hand. The timer and both buttons stop
 * the countdown before the scene is popped.
 */
#include "Classes/view/GameEndLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/platform/GlobalUserData.h"
#include "Classes/rules/ChiHuRightCodes.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/view/CardSprite.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/TableAppFacts.h"
#include "Classes/view/TableCommandSink.h"
#include "Classes/view/ViewSeat.h"
#include "Classes/widgets/GetScaleX.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/Create.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"

namespace {

// Pairs one bit of a right mask with its text; patternLabels walks the tables from top to bottom,
// so their order is the display order.
struct RightLabel {
    DWORD bit;
    const char* text;
};

// At most one of these is shown: the search ends at the first entry whose bit is set, so an
// earlier entry wins over a later one.
const RightLabel kMainLabels[] = {
    {CHR_PI_HU, "屁胡Ｘ1"},
    {CHR_PENG_PENG, "碰碰胡Ｘ2"},
    {CHR_QI_DUI, "7对Ｘ4"},
    {CHR_HAO_HUA_QI_DUI, "豪华7对Ｘ8"},
    {CHR_CHAO_HAO_HUA_QI_DUI, "超豪华7对Ｘ32"},
    {CHR_CHAO_CHAO_HAO_HUA_QI_DUI, "超超豪华7对Ｘ128"},
};

// Unlike the main labels these add up: each bit set in the sub right mask gives a label of its
// own.
const RightLabel kSubLabels[] = {
    {CHR_MING_SI_GUI, "明四归Ｘ2"},    {CHR_AN_SI_GUI, "暗四归Ｘ4"},
    {CHR_SHOU_ZHUA_YI, "手抓一Ｘ2"},   {CHR_GANG_KAI, "杠开Ｘ2"},
    {CHR_DA_SAN_YUAN, "大三元Ｘ8"},    {CHR_XIAO_SAN_YUAN, "小三元Ｘ4"},
    {CHR_QING_YI_SE, "清一色Ｘ4"},     {CHR_KA_WU_XING, "卡五星Ｘ2"},
    {CHR_GANG_SHANG_PAO, "杠上炮Ｘ2"}, {CHR_MING_PAI, "明牌Ｘ2"},
    {CHR_QIANG_GANG, "抢杠Ｘ2"},       {CHR_BAO_HU, "包胡Ｘ2"},
};

constexpr float kRowHeight = 100;
constexpr float kPatternWidth = 260;
// The label box starts 25 above the row's base and reaches 85, overlapping the tiles that stand at
// 70. The text itself is held to the lower 45 points, since 25 + 45 = 70.
constexpr float kPatternHeight = 60;
// The part of the pattern box under the row's tiles, where the text is kept.
constexpr float kPatternTextHeight = 45;
constexpr float kPatternFont = 12;
constexpr float kSmallestPatternFont = 7;
constexpr float kLineHeightFactor = 1.25f;
constexpr float kHandGap = 3;
constexpr float kKongRaise = 5;
constexpr float kTileRowY = 70;
constexpr float kWinPictureY = 35;
// From the win picture's foot to the foot of the row's tiles.
constexpr float kWinPictureRoom = kTileRowY - kWinPictureY;
// Draws the raised fourth tile of a kong over the tiles it rests on.
constexpr int kKongZOrder = 4;
constexpr int kFacesPerRow = 8;
constexpr float kFaceCell = 32;
constexpr float kDigitWidth = 12;
constexpr float kDigitHeight = 14;
const tw::Color3B kPatternColor{252, 251, 175};
const tw::Color3B kLeftNoticeColor{255, 0, 0};

tw::Size winSize() { return tw::Director::getInstance()->getWinSize(); }

// The pattern must hold exactly one conversion for a long, such as %ld. A result longer than 63
// bytes is cut.
std::string format(const char* pattern, long value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Width estimate of one line of text: CJK characters are a full font size wide, the others
// about 0.6 of it.
float textWidth(const std::string& utf8, float fontSize) {
    float width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The first byte tells how many bytes the character takes, so i lands on the next
        // character's first byte. In "屁胡Ｘ1" three characters count 1.0 each and the digit 0.6,
        // together 3.6, or 43.2 points at size 12.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        width += lead < 0xE0 ? 0.6f : 1.0f;
        i += length;
    }
    return width * fontSize;
}

// A missing player gives an empty name, so the result of playerOfChair can be passed in unchecked.
std::string nameOf(const GlobalUserData* user) { return user ? user->szName : ""; }

}  // namespace

GameEndLayer* GameEndLayer::layerWithData(GameEndInfo* record, SparrowCardLayer* tableLayer,
                                          const PlayerList& players) {
    return tw::create<GameEndLayer>(&GameEndLayer::initWithData, record, tableLayer, players);
}

// The header only forward-declares the types its RefPtr members hold, so the destructor is defined
// here, where their full definitions can be included.
GameEndLayer::~GameEndLayer() = default;

bool GameEndLayer::initWithData(GameEndInfo* record, SparrowCardLayer* tableLayer,
                                const PlayerList& players) {
    // Both are dereferenced without further checks while the rows are built, so a null one ends
    // the setup before anything is added.
    if (!record || !tableLayer) return false;
    m_record = tw::RefPtr<GameEndInfo>(record);
    m_tableLayer = tw::RefPtr<SparrowCardLayer>(tableLayer);
    m_players = players;
    // Must come before the faces, tiles and scores, which all find their row through this chair.
    m_wRowsOwnChair = ownChairForRows();
    // Loaded before addCountdown, which makes its sprite from this texture.
    m_digitTexture =
        tw::RefPtr<tw::Texture2D>(tw::TextureCache::getInstance()->addImage("time_number.png"));
    addBackground();
    addButtons();
    addPlayerFaces();
    showCardData();
    showHuCardFen();
    addCountdown();
    return true;
}

// ---- rows -------------------------------------------------------------------------------

std::uint16_t GameEndLayer::ownChairForRows() const {
    // The own chair may already be INVALID_CHAIR; the player list handed in then still tells where
    // the own user sat. Without a match there either, INVALID_CHAIR is returned.
    const std::uint16_t chair = TableAppFacts::ownUserChair();
    if (chair != INVALID_CHAIR) return chair;
    const DWORD ownId = TableAppFacts::ownUserId();
    for (const tw::RefPtr<GlobalUserData>& user : m_players) {
        if (user && user->dwUserID == ownId) return user->wChairID;
    }
    return chair;
}

// Gives the row on the screen, not a chair: row 1 is the own player, as meldSheetOfRow and the win
// sound rely on.
int GameEndLayer::convertUserChirdId(int chair) const {
    return ViewSeat::panelOfChair(chair, m_wRowsOwnChair);
}

// Returns null when no listed player has this chair; empty entries in the list are skipped.
const GlobalUserData* GameEndLayer::playerOfChair(int chair) const {
    for (const tw::RefPtr<GlobalUserData>& user : m_players) {
        if (user && user->wChairID == chair) return user.get();
    }
    return nullptr;
}

// ---- fixed parts ------------------------------------------------------------------------

void GameEndLayer::addBackground() {
    const tw::Size win = winSize();
    tw::Sprite* background = tw::Sprite::create("gamepartial-background.png");
    background->setScaleX(GetScaleX());
    background->setPosition(win.width / 2, win.height / 2);
    // The win bands share this z order and are added later by showHuCardFen, which puts them over
    // the background.
    addChild(background, -1);
}

// The buttons call the virtual callbacks, so an override in a subclass also changes what a press
// does.
void GameEndLayer::addButtons() {
    tw::MenuItemImage* leave =
        tw::MenuItemImage::create("leftover_icon.png", "leftover_select.png",
                                  [this](tw::Ref* sender) { backItemCallBack(sender); });
    leave->setPosition(0, 140);
    tw::MenuItemImage* again =
        tw::MenuItemImage::create("playangin_icon.png", "playangin_select.png",
                                  [this](tw::Ref* sender) { playanginCallBack(sender); });
    again->setPosition(0, 0);
    tw::Menu* menu = tw::Menu::create({leave, again});
    menu->setPosition(winSize().width - 45, 30);
    menu->setDefaultKeyItem(again);
    menu->setKeyboardEnabled(true, leave);
    addChild(menu, 3);
}

void GameEndLayer::addPlayerFaces() {
    for (const tw::RefPtr<GlobalUserData>& user : m_players) {
        // An empty entry has no face to show, and a chair from GAME_PLAYER up has no row.
        if (!user || user->wChairID >= GAME_PLAYER) continue;
        const float r = static_cast<float>(convertUserChirdId(user->wChairID));
        const float faceX = static_cast<float>(user->wFaceID % kFacesPerRow) * kFaceCell;
        const float faceY = static_cast<float>(user->wFaceID / kFacesPerRow) * kFaceCell;
        tw::Sprite* face =
            tw::Sprite::create("face_normal.png", tw::Rect{{faceX, faceY}, {kFaceCell, kFaceCell}});
        face->setAnchorPoint(tw::Point{0.5f, 0});
        face->setPosition(30, kRowHeight * r + 70);
        addChild(face, 0);
        tw::Label* name = tw::Label::create(user->szName, "Helvetica", 10, tw::Size{60, 40},
                                            tw::TextAlignment::Center);
        name->setColor(tw::kColorWhite);
        name->setAnchorPoint(tw::Point{0.5f, 0});
        // The name box is 40 high and starts at 30, so it ends at 70, exactly where the face
        // begins. Centred on 30 and 60 wide, it also ends where the tiles start.
        name->setPosition(30, kRowHeight * r + 30);
        addChild(name, 0);
    }
}

void GameEndLayer::addCountdown() {
    m_countdownSprite = tw::Sprite::createWithTexture(m_digitTexture.get());
    m_countdownSprite->setPosition(winSize().width - 25, 45);
    // One step above the menu's z order of 3, because the digit stands close to the play-again
    // button and must not be hidden by it.
    addChild(m_countdownSprite, 4);
    m_nCountdown = kCountdownStart;
    showDigit(m_nCountdown);
    // Scheduled under kTimerKey, the same key stopCountdown uses to cancel it.
    schedule([this](float dt) { changeTime(dt); }, 1.0f, kTimerKey);
}

void GameEndLayer::showDigit(int digit) {
    // Clamping keeps the rectangle inside the ten digits, which lie side by side, 12 points each;
    // digit 7 starts at x = 84.
    const float d = static_cast<float>(std::clamp(digit, 0, 9));
    m_countdownSprite->setTextureRect(tw::Rect{{kDigitWidth * d, 0}, {kDigitWidth, kDigitHeight}});
}

// ---- tiles ------------------------------------------------------------------------------

tw::SpriteBatchNode* GameEndLayer::meldSheetOfRow(int row) const {
    // Takes a row from convertUserChirdId, not a chair. Row 0, like any value other than 1 and 2,
    // gets the right player's melds.
    switch (row) {
        case 1:
            return m_tableLayer->ownDisplay()->meldSheet();
        case 2:
            return m_tableLayer->leftDisplay()->meldSheet();
        default:
            return m_tableLayer->rightDisplay()->meldSheet();
    }
}

// Fills one sheet per chair: copied melds first, then the hand from the record, then the winning
// tile a little apart. It adds children without removing earlier ones, so it is meant to run once
// per layer.
void GameEndLayer::showCardData() {
    for (int chair = 0; chair < GAME_PLAYER; ++chair) {
        const int row = convertUserChirdId(chair);
        const float r = static_cast<float>(row);
        // Limits the count from the record to MAX_COUNT, as it bounds the index into cbCardData
        // below.
        const int n = std::min<int>(m_record->cbCardCount[chair], MAX_COUNT);
        tw::SpriteBatchNode* batch = tw::SpriteBatchNode::create("sparrow_back.png");
        // The meld tiles are created anew from their card values, so the table's own sprites stay
        // where they are. Children that are not CardSprites are passed over.
        for (tw::Node* child : meldSheetOfRow(row)->getChildren()) {
            auto* meld = dynamic_cast<CardSprite*>(child);
            if (!meld) continue;
            if (CardSprite* tile = CardSprite::spriteWithCard(meld->cardValue(), batch, false)) {
                batch->addChild(tile);
            }
        }
        // Places the melds and returns where the hand begins, so it has to run before the first
        // hand tile joins the sheet.
        const tw::Point start = sortCardList(batch, tw::Point{60, kRowHeight * r + kTileRowY});
        // The hand's slots go on from the number of meld tiles, so slots stay distinct within the
        // sheet.
        int slot = static_cast<int>(batch->getChildrenCount());
        const bool won = m_record->dwChiHuRight[chair] != 0;
        const std::uint8_t winning = m_record->cbProvideCard;
        // A winner's hand leaves out one tile equal to the winning card; further copies stay in
        // the row. For a chair that did not win the flag starts true, so nothing is left out.
        bool skipped = !won;
        int place = 0;
        float w = 0;
        for (int i = 0; i < n; ++i) {
            const std::uint8_t card = m_record->cbCardData[chair][i];
            if (!skipped && card == winning) {
                skipped = true;
                continue;
            }
            CardSprite* tile = CardSprite::spriteWithCard(card, batch, false);
            if (!tile) continue;
            w = tile->tileSize().width;
            tile->setPosition(start.x + place * w, start.y);
            tile->setSlotIndex(slot++);
            batch->addChild(tile);
            ++place;
        }
        if (won && n > 0) {
            if (CardSprite* tile = CardSprite::spriteWithCard(winning, batch, false)) {
                w = tile->tileSize().width;
                // Counts on the winning tile being one of the n. With n = 5, four tiles take
                // places 0 to 3 and the winning tile goes to place 4, moved 3 points further
                // right.
                tile->setPosition(start.x + (n - 1) * w + kHandGap, start.y);
                tile->setSlotIndex(slot);
                batch->addChild(tile);
            }
        }
        addChild(batch, 1);
        // Indexed by chair, unlike the heights on the screen. The pointer owns nothing; the batch
        // belongs to this layer as a child.
        m_tileRows[chair] = batch;
    }
}

CardSprite* GameEndLayer::getCardOfSheet(tw::SpriteBatchNode* sheet, int slot) {
    return SparrowCardControl::getCardOfSheet(sheet, slot);
}

// Lays the melds out from left to right, with equal neighbours touching and a gap of 3 where the
// value changes. With tiles 20 wide, three equal ones stand at 0, 20 and 40 and the next group at
// 63.
tw::Point GameEndLayer::sortCardList(tw::SpriteBatchNode* sheet, tw::Point origin) {
    const std::vector<CardSprite*> bySlot = SparrowCardControl::sortSheetBySlot(sheet);
    int offset = 0;
    int run = 0;
    for (std::size_t k = 0; k < bySlot.size(); ++k) {
        CardSprite* tile = bySlot[k];
        const int w = static_cast<int>(tile->tileSize().width);
        // run counts the equal tiles before this one, so 3 means the fourth of a kong. At offset
        // 60 with width 20 it goes to 60 - 40 = 20, over the middle tile.
        if (run == 3) {
            tile->setPosition(origin.x + offset - 2 * w, origin.y + kKongRaise);
            // Gives back the width added after the third tile, so a kong takes no more room than a
            // triplet and the next group again starts at 63.
            offset -= w;
            tile->setZOrder(kKongZOrder);
        } else {
            tile->setPosition(origin.x + offset, origin.y);
        }
        // Stops with offset still at the last tile's place; the return below adds that tile's
        // width and the gap.
        if (k + 1 == bySlot.size()) break;
        if (bySlot[k + 1]->cardValue() == tile->cardValue()) {
            ++run;
            offset += w;
        } else {
            run = 0;
            offset += w + static_cast<int>(kHandGap);
        }
    }
    CardSprite* first = getCardOfSheet(sheet, 0);
    // Without melds the hand starts at the origin itself, with no gap before it.
    if (!first) return origin;
    const int w = static_cast<int>(first->tileSize().width);
    return tw::Point{origin.x + offset + w + kHandGap, origin.y};
}

// ---- scores, pictures and patterns ------------------------------------------------------

void GameEndLayer::showHuCardFen() {
    for (int chair = 0; chair < GAME_PLAYER; ++chair) showChairResult(chair);
}

// Scores are shown for each chair. A player who left then gets just the notice, a chair that did
// not win at most a picture, and a winner also the patterns and the band.
void GameEndLayer::showChairResult(int chair) {
    const tw::Size win = winSize();
    const int row = convertUserChirdId(chair);
    const float r = static_cast<float>(row);
    const GameEndInfo& record = *m_record;
    auto addScore = [&](const char* pattern, long value, float x) {
        tw::Label* label = tw::Label::create(format(pattern, value), "Helvetica", 14);
        label->setAnchorPoint(tw::Point{0, 0});
        label->setPosition(x, kRowHeight * r + 10);
        addChild(label, 1);
    };
    addScore("胡牌:%ld分", record.lGameScore[chair], 265);
    addScore("漂:%ld分", record.lPiaoScore[chair], 355);
    if (chair == record.wLeftUser) {
        char text[128];
        // The score is negated because the text already says it is deducted: a score of -30 reads
        // as 30.
        std::snprintf(text, sizeof text, "玩家[%s]逃跑,扣除%ld分",
                      nameOf(playerOfChair(chair)).c_str(),
                      -static_cast<long>(record.lGameScore[chair]));
        tw::Label* notice = tw::Label::create(text, "Helvetica", 14);
        notice->setColor(kLeftNoticeColor);
        notice->setAnchorPoint(tw::Point{0, 0});
        notice->setPosition(75, kRowHeight * r + 50);
        addChild(notice, 1);
        return;
    }
    const bool won = record.dwChiHuRight[chair] != 0;
    const bool provider = chair == record.wProvideUser;
    // A winner who is also the provider drew the tile himself, another winner gets the plain win
    // picture, and a provider who did not win dealt in. Any other chair gets no picture.
    const char* picture =
        won ? (provider ? "zimo.png" : "hu_icon.png") : (provider ? "fangpao.png" : nullptr);
    if (picture) {
        tw::Sprite* sprite = tw::Sprite::create(picture);
        sprite->setAnchorPoint(tw::Point{0, 0});
        sprite->setPosition(win.width - 120, kRowHeight * r + kWinPictureY);
        // A long row of tiles reaches past the picture's left edge: a picture taller than
        // the room below the row (the claim button's 胡 serves here too) is scaled down.
        const float height = sprite->getContentSize().height;
        // The room is 70 - 35 = 35 points, so a picture 50 high is scaled by 0.7 and ends at the
        // foot of the tiles.
        if (height > kWinPictureRoom) sprite->setScale(kWinPictureRoom / height);
        addChild(sprite, 1);
    }
    if (!won) return;
    const std::string text = joinedPatternText(patternLabels(record, chair, m_players));
    tw::Label* patterns = tw::Label::create(
        text, "Helvetica", patternFontSize(text), tw::Size{kPatternWidth, kPatternHeight},
        tw::TextAlignment::Left, tw::VerticalTextAlignment::Bottom);
    patterns->setColor(kPatternColor);
    patterns->setAnchorPoint(tw::Point{0, 0});
    patterns->setPosition(65, kRowHeight * r + 25);
    addChild(patterns, 10);
    tw::Sprite* band = tw::Sprite::create("win_back.png");
    band->setScaleX(GetScaleX());
    band->setAnchorPoint(tw::Point{0, 0});
    band->setPosition(23, 103 * r + 5);
    // Over the background but behind the row: its frame passes under the avatar and the name
    // instead of cutting through them.
    addChild(band, -1);
    // Row 1 is the own player, so the sound is heard for the own win and not for another's.
    if (row == 1) tw::SimpleAudioEngine::getInstance()->playEffect("GAME_WIN.wav");
}

std::vector<std::string> GameEndLayer::patternLabels(const GameEndInfo& record, int chair,
                                                     const PlayerList& players) {
    std::vector<std::string> labels;
    for (const RightLabel& main : kMainLabels) {
        if (record.dwChiHuRight[chair] & main.bit) {
            labels.emplace_back(main.text);
            // Ends at the first match, so one main label at most is added even if several bits are
            // set.
            break;
        }
    }
    for (const RightLabel& sub : kSubLabels) {
        if (record.dwChiHuSubRight[chair] & sub.bit) labels.emplace_back(sub.text);
    }
    auto nameOfChair = [&players](int other) {
        for (const tw::RefPtr<GlobalUserData>& user : players) {
            if (user && user->wChairID == other) return nameOf(user.get());
        }
        return std::string();
    };
    const bool selfDrawn = chair == record.wProvideUser;
    for (int other = 0; other < GAME_PLAYER; ++other) {
        if (other == chair || !record.bMingPai[other]) continue;
        // On a self-drawn win each other declared hand adds a label; otherwise just the provider's
        // does. If chair 0 wins and 1 and 2 have declared, a self-drawn win adds two labels, a
        // tile from chair 1 only that of chair 1.
        if (selfDrawn || other == record.wProvideUser) {
            labels.push_back(nameOfChair(other) + "明牌Ｘ2");
        }
    }
    return labels;
}

std::string GameEndLayer::joinedPatternText(const std::vector<std::string>& labels) {
    std::string text;
    // The four spaces also follow the last label, and patternFontSize counts them: 4 * 0.6 * 12 =
    // 28.8 points at size 12.
    for (const std::string& label : labels) text += label + "    ";
    return text;
}

float GameEndLayer::patternFontSize(const std::string& text) {
    // A text of 70 character widths needs 840 / 260, so 4 lines at size 12, and 4 * 15 = 60 is
    // over 45. At 11 it needs 3 lines of 13.75, or 41.25, and fits. Empty text needs no lines and
    // keeps 12.
    for (float size = kPatternFont; size > kSmallestPatternFont; size -= 1) {
        const float lines = std::ceil(textWidth(text, size) / kPatternWidth);
        if (lines * size * kLineHeightFactor <= kPatternTextHeight) return size;
    }
    // The smallest size is returned without a test, so a very long text may still need more than
    // the 45 points.
    return kSmallestPatternFont;
}

// ---- countdown and buttons --------------------------------------------------------------

void GameEndLayer::changeTime(float) {
    // Counts ticks and ignores the elapsed time passed in. From 9 the digit runs down to 0, and
    // the ninth tick closes the screen.
    m_nCountdown -= 1;
    showDigit(m_nCountdown);
    if (m_nCountdown >= 1) return;
    // Stopped before the virtual callback, so the timer ends even if an override does not stop it.
    stopCountdown();
    playanginCallBack(nullptr);
}

void GameEndLayer::stopCountdown() { unschedule(kTimerKey); }

void GameEndLayer::playanginCallBack(tw::Ref*) {
    stopCountdown();
    tw::Director::getInstance()->popScene();
}

// The game scene's leave pops the game itself (and, offline, everything above it), so this
// scene is popped first: a later pop asked for in the same frame would replace the game's.
void GameEndLayer::backItemCallBack(tw::Ref*) {
    stopCountdown();
    tw::Director::getInstance()->popScene();
    // Without an active sink just the result scene is popped. Nothing after the pop uses this
    // layer's members.
    if (TableCommandSink* sink = TableCommandSink::active()) sink->backGameCallback();
}
