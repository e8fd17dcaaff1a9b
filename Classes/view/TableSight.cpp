/*
 * Counts the table from one chair's point of view by reading tile sprites off the displays and
 * summing them per kind. The own hand is counted first and its face-down triplets are added by
 * name. That total then becomes the base of the seen tiles, to which melds, discards and the side
 * seats' opened hands are added.
 */
#include "Classes/view/TableSight.h"

#include "Classes/view/CardSprite.h"
#include "Classes/view/SparrowCardControl.h"
#include "engine/nodes/SpriteBatchNode.h"

namespace {

void addCounts(TileKinds::Counts& into, const TileKinds::Counts& from) {
    for (int i = 0; i < TileKinds::kMaxIndex; ++i) into[i] += from[i];
}

int faceDownCount(tw::SpriteBatchNode* sheet) {
    int count = 0;
    for (tw::Node* child : sheet->getChildren()) {
        auto* tile = dynamic_cast<CardSprite*>(child);
        if (tile && tile->cardValue() == CardSprite::kFaceDownCard) ++count;
    }
    return count;
}

// Melds are whole pungs and kongs of one kind, so the kinds with three or more are the melds.
int meldsOf(const TileKinds::Counts& melds) {
    int count = 0;
    for (std::uint8_t n : melds) count += n >= 3 ? 1 : 0;
    return count;
}

}  // namespace

TableSight TableSight::ofDisplays(SparrowCardControl* own, SparrowCardControl* left,
                                  SparrowCardControl* right, const std::uint8_t* keptBack,
                                  int keptBackCount) {
    TableSight sight;
    sight.concealed = TileKinds::countSheet(own->handSheet());
    addCounts(sight.concealed, TileKinds::countSheet(own->openHandSheet()));
    int faceDown = faceDownCount(own->openHandSheet());
    // Each kept-back kind stands for three face-down tiles, which countSheet left out. With six
    // tiles face down and three kinds named, the first two add 3 each and the third is ignored, so
    // no more tiles are added than lie there.
    for (int i = 0; i < keptBackCount && faceDown >= 3; ++i, faceDown -= 3) {
        const int index = TileKinds::indexOfCard(keptBack[i]);
        if (index >= 0) sight.concealed[index] += 3;
    }
    sight.ownMelds = TileKinds::countSheet(own->meldSheet());
    sight.meldCount = meldsOf(sight.ownMelds);
    sight.seen = sight.concealed;
    addCounts(sight.seen, sight.ownMelds);
    addCounts(sight.seen, TileKinds::countSheet(own->discardSheet()));
    for (SparrowCardControl* side : {left, right}) {
        addCounts(sight.seen, TileKinds::countSheet(side->discardSheet()));
        addCounts(sight.seen, TileKinds::countSheet(side->meldSheet()));
        addCounts(sight.seen, TileKinds::countSheet(side->openHandSheet()));
    }
    return sight;
}
