#pragma once

#include <array>
#include <string>
#include <vector>

#include "Classes/history/HandHistory.h"
#include "engine/nodes/Layer.h"

namespace tw {
class Label;
class Menu;
class MenuItem;
class Scene;
}  // namespace tw

// The list of recent hands the main menu opens: one row a hand, newest first, laid out in
// columns that line up from row to row (when, where, how it ended for the player, the score
// and the fair deal check; a text too long for its column is drawn smaller or shortened),
// eight rows a page with the page arrows (each shown while there is a page its way), and a
// row tapped replays its hand.
// Tab and the arrow keys go down the rows and on to the page arrows, Return presses, Escape
// goes back.
class HandHistoryLayer : public tw::Layer {
  public:
    static constexpr int kRowsPerPage = 8;
    static constexpr int kListedHands = 500;

    static tw::Scene* scene();
    static HandHistoryLayer* node();
    bool init();

    // A row's columns, left to right.
    enum Column { kWhenColumn, kPlaceColumn, kResultColumn, kScoreColumn, kVerdictColumn };
    static constexpr int kColumnCount = 5;
    // What each column of the entry's row says, before any shortening.
    static std::array<std::string, kColumnCount> rowColumns(const HandHistory::Entry& entry);
    // The box a column's text stays inside, in the row's own points.
    static tw::Rect columnBox(int column);

    void showPage(int nPage);
    // Opens the replay of the row's hand on this page (0 = the top row).
    void openRow(int nRow);

    int page() const { return m_nPage; }
    int pageCount() const;
    const std::vector<HandHistory::Entry>& entries() const { return m_entries; }
    tw::MenuItem* previousItem() const { return m_pPreviousItem; }
    tw::MenuItem* nextItem() const { return m_pNextItem; }
    // The rows of the page shown, top first.
    const std::vector<tw::MenuItem*>& rowItems() const { return m_rowItems; }
    // The focus of the rows and page arrows, if any.
    tw::MenuItem* keyFocusItem() const;

  private:
    void addScreen();
    void addRowMenu(tw::MenuItem* back);
    tw::MenuItem* makeRow(const HandHistory::Entry& entry, int nRow);

    std::vector<HandHistory::Entry> m_entries;
    int m_nPage = 0;
    tw::Menu* m_rows = nullptr;               // a child: the rows and the page arrows
    std::vector<tw::MenuItem*> m_rowItems;    // children of the row menu
    tw::MenuItem* m_pPreviousItem = nullptr;  // a child of the row menu
    tw::MenuItem* m_pNextItem = nullptr;      // a child of the row menu
    tw::Label* m_pageLabel = nullptr;         // a child
};
