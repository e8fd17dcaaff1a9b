// The table layer's wait hints: the strip beside the own hand that lists what a ready hand
// waits on, or, while a tile is raised on the own turn, what its discard would leave waiting
// on. It is worked out from the own chair's view of the table whenever that view changes.
#include "Classes/view/CardSprite.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/TableSight.h"
#include "Classes/view/WaitHintStrip.h"
#include "Classes/view/WaitingTiles.h"
#include "Classes/widgets/SettingKeys.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/storage/UserDefault.h"

namespace {

const std::string kRefreshKey = "refreshWaitHints";
// Under the claim prompt and the raised tile, over the discards.
constexpr int kStripZOrder = 5;
// Lower left corner of the strip: right of the own and the right seat's discards, left of
// the right seat's hand, above a raised drawn tile.
constexpr float kStripX = 388;
constexpr float kStripY = 78;

CardSprite* raisedTile(tw::SpriteBatchNode* hand) {
    for (tw::Node* child : hand->getChildren()) {
        auto* tile = dynamic_cast<CardSprite*>(child);
        if (tile && tile->isActive()) return tile;
    }
    return nullptr;
}

}  // namespace

void SparrowCardLayer::createWaitHintStrip() {
    m_waitHintStrip = WaitHintStrip::create();
    m_waitHintStrip->setAnchorPoint(tw::Point{0, 0});
    m_waitHintStrip->setPosition(kStripX, kStripY);
    addChild(m_waitHintStrip, kStripZOrder);
    tw::NotificationCenter::shared().addObserver(this, SettingKeys::kSettingsSavedNotification,
                                                 [this](tw::Ref*) { waitHintsMayHaveChanged(); });
}

void SparrowCardLayer::setHandInPlay(bool inPlay) {
    m_bHandInPlay = inPlay;
    waitHintsMayHaveChanged();
}

void SparrowCardLayer::waitHintsMayHaveChanged() {
    if (!m_waitHintStrip || isScheduled(kRefreshKey)) return;
    scheduleOnce(
        [this](float) {
            refreshWaitHints();
            updateKeyFocusMarker();
        },
        0, kRefreshKey);
}

void SparrowCardLayer::refreshWaitHints() {
    unschedule(kRefreshKey);
    if (!m_waitHintStrip) return;
    const bool hidden =
        tw::UserDefault::shared().getBoolForKey(SettingKeys::kIsHideWaitHints, false);
    if (!m_bHandInPlay || hidden) {
        m_waitHintStrip->showWaits({}, false);
        return;
    }
    const TableSight sight = TableSight::ofDisplays(m_ownDisplay, m_leftDisplay, m_rightDisplay,
                                                    m_cbKouCards, m_nKouCount);
    CardSprite* raised = raisedTile(m_ownDisplay->handSheet());
    if (raised && WaitingTiles::isDiscardTurn(sight)) {
        m_waitHintStrip->showWaits(WaitingTiles::afterDiscard(sight, raised->cardValue()), true);
        return;
    }
    m_waitHintStrip->showWaits(WaitingTiles::of(sight), false);
}
