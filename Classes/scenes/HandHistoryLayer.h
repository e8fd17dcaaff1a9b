#pragma once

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

// The list of recent hands the main menu opens: one row a hand, newest first (when, where,
// how it ended for the player, the score and the fair deal check), eight rows a page with the
// page arrows (each shown while there is a page its way), and a row tapped replays its hand.
// Tab and the arrow keys go down the rows and on to the page arrows, Return presses, Escape
// goes back.
class HandHistoryLayer : public tw::Layer {
  public:
    static constexpr int kRowsPerPage = 8;
    static constexpr int kListedHands = 500;

    static tw::Scene* scene();
    static HandHistoryLayer* node();
    bool init();

    // What one row says.
    static std::string rowText(const HandHistory::Entry& entry);

    void showPage(int nPage);
    // Opens the replay of the row's hand on this page (0 = the top row).
    void openRow(int nRow);

    int page() const { return m_nPage; }
    int pageCount() const;
    const std::vector<HandHistory::Entry>& entries() const { return m_entries; }
    tw::MenuItem* previousItem() const { return m_pPreviousItem; }
    tw::MenuItem* nextItem() const { return m_pNextItem; }
    // The focus of the rows and page arrows, if any.
    tw::MenuItem* keyFocusItem() const;

  private:
    void addScreen();
    void addRowMenu(tw::MenuItem* back);

    std::vector<HandHistory::Entry> m_entries;
    int m_nPage = 0;
    tw::Menu* m_rows = nullptr;               // a child: the rows and the page arrows
    std::vector<tw::MenuItem*> m_rowItems;    // children of the row menu
    tw::MenuItem* m_pPreviousItem = nullptr;  // a child of the row menu
    tw::MenuItem* m_pNextItem = nullptr;      // a child of the row menu
    tw::Label* m_pageLabel = nullptr;         // a child
};
