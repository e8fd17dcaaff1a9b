#pragma once

#include "Classes/history/HandHistory.h"

// The game's one hand history. It lives at HandHistory::defaultPath(), or, when the stored
// settings were pointed at another file (--settings FILE, or a test's own file), beside that
// file as FILE.history.sqlite3, so that a separate settings file keeps a separate history.
// The `historyLimit` setting caps it (500 by default). Reopened when the settings file moves.
HandHistory& sharedHandHistory();
