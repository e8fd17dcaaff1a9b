#pragma once

#include <string>
#include <vector>

#include "Classes/history/HandHistory.h"
#include "engine/nodes/Layer.h"

namespace tw {
class Label;
class Menu;
class Scene;
}  // namespace tw

// The list of recent hands the main menu opens: one row a hand, newest first (when, where,
// how it ended for the player, the score and the fair deal check), eight rows a page with the
// page arrows, and a row tapped replays its hand.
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

  private:
    void addScreen();

    std::vector<HandHistory::Entry> m_entries;
    int m_nPage = 0;
    tw::Menu* m_rows = nullptr;        // a child
    tw::Label* m_pageLabel = nullptr;  // a child
};
