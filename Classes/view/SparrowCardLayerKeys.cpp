// The table layer's keys: Left and Right choose a tile of the own hand, Up raises it, Return
// or Space discards the raised tile (each as the taps on that tile would); P, G, H and M
// press the claim prompt's pung, kong, win and declare buttons and Escape passes; T hands
// the seat to auto-play or takes it back, C opens the chat and F1 the key help.
#include "Classes/rules/ActionCodes.h"
#include "Classes/view/CardSprite.h"
#include "Classes/view/KeyHelpLayer.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/TableCommandSink.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/scenes/Director.h"

namespace {

// Orders the marker among this layer's own children, while kHelpZOrder ranks the key help among
// the children of the running scene.
constexpr int kMarkerZOrder = 9;
constexpr float kMarkerHeight = 3;
constexpr int kHelpZOrder = 100;
const tw::Color4B kMarkerColor{252, 215, 90, 255};

// Takes the tile's position as its lower left corner. The result is handed to touchBeganAt as if a
// finger had landed there, so it has to fall inside the tile.
tw::Point centreOf(const CardSprite* tile) {
    const tw::Size size = tile->tileSize();
    return tile->getPosition() + tw::Point{size.width / 2, size.height / 2};
}

}  // namespace

// Keys are taken only between onEnter and onExit; the two must stay paired, or the dispatcher
// would keep a delegate that has left the stage.
void SparrowCardLayer::onEnter() {
    tw::Layer::onEnter();
    tw::Director::getInstance()->getKeyDispatcher()->addDelegate(this, kKeyPriority);
}

void SparrowCardLayer::onExit() {
    tw::Director::getInstance()->getKeyDispatcher()->removeDelegate(this);
    tw::Layer::onExit();
}

// The result tells whether the key was used. The tile and prompt keys report false when they find
// nothing to act on, whereas T, C and F1 count as used even if no sink is active or the help is
// already up.
bool SparrowCardLayer::keyPressed(const tw::KeyEvent& key) {
    switch (key.code) {
        case tw::KeyCode::Left:
            return moveKeyFocus(-1);
        case tw::KeyCode::Right:
            return moveKeyFocus(1);
        case tw::KeyCode::Up:
            return raiseFocusedTile();
        case tw::KeyCode::Return:
        case tw::KeyCode::Space:
            return discardRaisedTileByKey();
        case tw::KeyCode::P:
            return pressPromptButton(WIK_PENG);
        case tw::KeyCode::G:
            return pressPromptButton(WIK_GANG);
        case tw::KeyCode::H:
            return pressPromptButton(WIK_CHI_HU);
        case tw::KeyCode::M:
            return pressPromptButton(WIK_LISTEN);
        case tw::KeyCode::Escape:
            return passPrompt();
        case tw::KeyCode::T:
            if (TableCommandSink* target = TableCommandSink::active()) {
                target->setStusteeStatusCallback();
            }
            return true;
        case tw::KeyCode::C:
            if (TableCommandSink* target = TableCommandSink::active()) target->openChat();
            return true;
        case tw::KeyCode::F1:
            showKeyHelp();
            return true;
        default:
            return false;
    }
}

// The chosen tile is marked by a bar over it; the first choice is the rightmost tile.
bool SparrowCardLayer::moveKeyFocus(int step) {
    const std::vector<CardSprite*> tiles =
        SparrowCardControl::tilesBySlot(m_ownDisplay->handSheet());
    if (tiles.empty() || !isTouchEnabled()) return false;
    const int last = static_cast<int>(tiles.size()) - 1;
    // With 14 tiles last is 13: the first press of either key gives 13, then Left gives 12, and
    // Right at 13 stays there. The clamp also pulls back a slot left beyond the end by a hand that
    // has since become shorter.
    m_nKeyFocus = m_nKeyFocus < 0 ? last : std::clamp(m_nKeyFocus + step, 0, last);
    updateKeyFocusMarker();
    return true;
}

CardSprite* SparrowCardLayer::keyFocusedTile() const {
    const std::vector<CardSprite*> tiles =
        SparrowCardControl::tilesBySlot(m_ownDisplay->handSheet());
    if (tiles.empty()) return nullptr;
    const int last = static_cast<int>(tiles.size()) - 1;
    // The stored slot is limited only for this lookup and is not changed, so a slot of 13 in a
    // hand of 11 tiles yields the tile in slot 10.
    return tiles[m_nKeyFocus < 0 ? last : std::min(m_nKeyFocus, last)];
}

void SparrowCardLayer::updateKeyFocusMarker() {
    // Before any choice keyFocusedTile would answer with the rightmost tile, so the negative slot
    // is tested first to keep the bar hidden.
    CardSprite* tile = m_nKeyFocus < 0 ? nullptr : keyFocusedTile();
    if (!tile) {
        if (m_keyFocusMarker) m_keyFocusMarker->setVisible(false);
        return;
    }
    if (!m_keyFocusMarker) {
        // The width of 1 is a placeholder; the real one is set below on every update, as tiles may
        // differ in size or scale.
        m_keyFocusMarker = tw::LayerColor::create(kMarkerColor, 1, kMarkerHeight);
        addChild(m_keyFocusMarker, kMarkerZOrder);
    }
    const tw::Size size = tile->tileSize();
    const float scale = tile->getScale();
    m_keyFocusMarker->setContentSize(tw::Size{size.width * scale, kMarkerHeight});
    // The bar sits 1 above the tile's scaled top: a tile at y 20, 100 high at scale 0.5, puts it
    // at 71.
    m_keyFocusMarker->setPosition(tile->getPosition().x,
                                  tile->getPosition().y + size.height * scale + 1);
    m_keyFocusMarker->setVisible(true);
}

bool SparrowCardLayer::raiseFocusedTile() {
    CardSprite* tile = keyFocusedTile();
    if (!tile || !isTouchEnabled()) return false;
    // A tap on a tile that is already raised is how discardRaisedTileByKey discards it, so Up
    // leaves such a tile alone. During the kou selection the tap goes through either way.
    if (!tile->isActive() || m_bKouSelecting) touchBeganAt(centreOf(tile));
    waitHintsMayHaveChanged();
    return true;
}

bool SparrowCardLayer::discardRaisedTileByKey() {
    if (!isTouchEnabled()) return false;
    // While the kou selection shows its menu, the key confirms that selection instead of
    // discarding a tile.
    if (m_bKouSelecting && getChildByTag(kTagKouMenu)) {
        kouCardItem(nullptr);
        return true;
    }
    for (CardSprite* tile : SparrowCardControl::tilesBySlot(m_ownDisplay->handSheet())) {
        if (!tile->isActive()) continue;
        // Tapping the raised tile again takes the same path as a finger would. The loop ends here,
        // so one key press taps at most one tile, the first raised one in slot order.
        touchBeganAt(centreOf(tile));
        waitHintsMayHaveChanged();
        return true;
    }
    return false;
}

bool SparrowCardLayer::pressPromptButton(std::uint8_t action) {
    if (!m_operateControl || m_operateControl->isHidden()) return false;
    tw::MenuItemImage* button = m_operateControl->buttonOfAction(action);
    // A key can do no more than the button on screen: an action not on offer leaves the key
    // unused.
    if (!button || !button->isEnabled() || !button->isVisible()) return false;
    button->activate();
    return true;
}

bool SparrowCardLayer::passPrompt() {
    if (!m_operateControl || m_operateControl->isHidden()) return false;
    m_operateControl->cancleCallback(nullptr);
    return true;
}

void SparrowCardLayer::showKeyHelp() {
    tw::Scene* scene = tw::Director::getInstance()->getRunningScene();
    // The tag lets the help be found again, so repeated presses of F1 don't stack a second one.
    if (!scene || scene->getChildByTag(KeyHelpLayer::kTag)) return;
    scene->addChild(KeyHelpLayer::create(), kHelpZOrder, KeyHelpLayer::kTag);
}
