#pragma once

#include "Classes/platform/GameStatusPlay.h"
#include "Classes/table/ReplayTable.h"
#include "engine/core/RefPtr.h"

// A replayed moment as the scene record a returning seat gets, so the table screen lays it
// out at once as it does after a reconnection: every pile and meld, the wall, the last
// discard marked, the own hand, and the other hands open wherever they are known and shown
// (opened = every known hand, as a replay with the seed shows them; otherwise only the
// hands declared open).
tw::RefPtr<GameStatusPlay> replayStatus(const ReplayTable& table, bool opened);
