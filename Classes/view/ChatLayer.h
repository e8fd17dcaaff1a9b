#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/KeyDelegate.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/ListView.h"

namespace tw {
class Menu;
class MenuItemImage;
class Ref;
class Touch;
}  // namespace tw

// ChatLayer is the chat panel over a game table: a list of preset phrases in the regional
// dialect or in Mandarin, switched by two buttons (the shown list's button looks pressed), from
// which the player picks one to say. It grows open and shrinks closed; while open it claims every
// touch, and a touch outside its panel closes it, so nothing under it reacts. Once closing, its
// rows and buttons no longer answer. A picked phrase goes to the handler the online scene installs,
// or, offline, straight into the own player's panel.
class ChatLayer : public tw::Layer, public tw::ListViewDelegate, public tw::KeyDelegate {
  public:
    static constexpr int kTouchPriority = -1;
    // Keys of the open panel: before menus (-128), with dialogs.
    static constexpr int kKeyPriority = -129;
    static constexpr int kTagPhraseLabel = 102;
    static constexpr float kPanelWidth = 322;
    static constexpr float kPanelHeight = 209;
    static constexpr float kListWidth = 300;
    static constexpr float kListHeight = 150;
    static constexpr float kAnimation = 0.25f;
    using PhraseHandler = std::function<void(const std::string& phrase)>;

    static ChatLayer* node();
    bool init();

    // Shows (grows to full size) or hides (shrinks, then turns invisible) the panel.
    void setIsVisible(bool visible);
    void xyLanguageButtonClick(tw::Ref* item);
    void ptLanguageButtonClick(tw::Ref* item);
    void setPhraseHandler(PhraseHandler handler) { m_phraseHandler = std::move(handler); }

    unsigned numberOfRowsInListView(tw::ListView* listView) override;
    tw::Node* listViewCellForRow(tw::ListView* listView, unsigned row) override;
    void listViewDidClickRow(tw::ListView* listView, unsigned row) override;
    void listViewDidScroll(tw::ListView* /*listView*/, float /*offset*/) override {}

    void registerWithTouchDispatcher() override;
    bool touchBegan(tw::Touch* touch) override;
    void onExit() override;
    // Keys while open; defined in ChatLayerKeys.cpp.
    void onEnter() override;
    bool keyPressed(const tw::KeyEvent& key) override;
    // The phrase Up and Down have chosen, -1 before any.
    int keyRow() const;

    // The panel's rectangle, centred in the window.
    tw::Rect panelRect() const;
    bool isShowingMandarin() const { return m_bMandarin; }
    bool isOpen() const { return m_bOpen; }
    tw::ListView* listView() const { return m_listView; }
    const std::vector<std::string>& shownPhrases() const;

  private:
    void onCallFuncND();
    void chooseRow(int row);
    void markChosenRow();
    void showList(bool mandarin);
    void showSelectedTab();
    void sayPhrase(const std::string& phrase);

    std::vector<std::string> m_dialectPhrases;
    std::vector<std::string> m_mandarinPhrases;
    tw::ListView* m_listView = nullptr;            // a child
    tw::Menu* m_menu = nullptr;                    // a child: the language buttons
    tw::MenuItemImage* m_dialectButton = nullptr;  // in the menu
    tw::MenuItemImage* m_mandarinButton = nullptr;
    bool m_bMandarin = false;
    bool m_bOpen = false;
    int m_nKeyRow = -1;
    PhraseHandler m_phraseHandler;
};
