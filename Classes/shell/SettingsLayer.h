#pragma once

#include "engine/nodes/Layer.h"

namespace tw {
class Menu;
class MenuItemLabel;
class MenuItemSprite;
class Ref;
class Touch;
}  // namespace tw

class Slider;

// The settings panel: sliders for the music and effect volumes and check boxes for the piano
// notes, the vibration, the voice dialect (Mandarin or the regional dialect), the computer
// players' level and the wait hints beside the own hand, stored in the
// stored settings. It sits inside the settings scene, or over a game table as an overlay that
// grows in, and closes (saving) when the player touches outside it or its close mark. A slider
// moves the live volume at once; the stored values are written when the panel saves.
class SettingsLayer : public tw::Layer {
  public:
    static constexpr int kTouchPriority = -1;
    // Keys of the open overlay: before menus (-128), with dialogs.
    static constexpr int kKeyPriority = -129;
    static constexpr float kPanelWidth = 322;
    static constexpr float kPanelHeight = 209;
    static constexpr float kGrowSeconds = 0.25f;
    // The close mark's centre from the window's centre: inside the picture's corner.
    static constexpr float kCloseOffsetX = 176;
    static constexpr float kCloseOffsetY = 100;

    static SettingsLayer* settingWithOver(bool isOverlay);

    bool initWithOver(bool isOverlay);
    void drawSettingsView();

    void musicSliderChanged(Slider* slider);
    void effectsSliderChanged(Slider* slider);
    void checkPowerClick(tw::Ref* item);
    void checkLookenClick(tw::Ref* item);
    void checkPuTongClick(tw::Ref* item);
    void checkXiangYangClick(tw::Ref* item);
    void checkStrongClick(tw::Ref* item);
    void checkWaitHintsClick(tw::Ref* item);

    // Stores the check states and the kept volumes and updates the application's copies.
    void saveSettings();
    // The panel's rectangle, centred in the window.
    tw::Rect getRect() const;
    // Showing grows the panel to full size; hiding shrinks it, then makes it invisible.
    void setIsVisible(bool visible);

    void registerWithTouchDispatcher() override;
    bool touchBegan(tw::Touch* touch) override;
    void onExit() override;

    bool isOverlay() const { return m_bIsOverlay; }
    bool isPowerOn() const { return m_bIsPower; }
    bool isLookenOn() const { return m_bIsLooken; }
    bool isChineseOn() const { return m_bIsChinese; }
    bool isStrongComputerOn() const { return m_bIsStrongComputer; }
    bool isWaitHintsOn() const { return m_bIsWaitHints; }
    float keptMusicVolume() const { return m_fMusicVolume; }
    float keptEffectsVolume() const { return m_fEffectsVolume; }
    Slider* getMusicSlider() const { return m_pMusicSlider; }
    Slider* getEffectsSlider() const { return m_pEffectsSlider; }

  private:
    Slider* addSlider(float x, float y, bool music);
    tw::MenuItemSprite* addCheckBox(float x, float y, bool ticked,
                                    void (SettingsLayer::*click)(tw::Ref*));
    void addLabel(const char* text, float x, float y);
    bool isOnSlider(tw::Touch* touch) const;
    void addCloseButton();
    void closeOverlay();

    bool m_bIsOverlay = false;
    bool m_bIsPower = false;
    bool m_bIsLooken = false;
    bool m_bIsChinese = false;
    bool m_bIsStrongComputer = false;
    bool m_bIsWaitHints = true;
    bool m_bBuilding = false;  // sliders set up: their first value is not a player's change
    float m_fMusicVolume = 0;
    float m_fEffectsVolume = 0;
    Slider* m_pMusicSlider = nullptr;  // children
    Slider* m_pEffectsSlider = nullptr;
    tw::Menu* m_pCheckMenu = nullptr;
    tw::MenuItemSprite* m_pPowerItem = nullptr;  // children of the check menu
    tw::MenuItemSprite* m_pLookenItem = nullptr;
    tw::MenuItemSprite* m_pPuTongItem = nullptr;
    tw::MenuItemSprite* m_pXiangYangItem = nullptr;
    tw::MenuItemSprite* m_pNormalComputerItem = nullptr;
    tw::MenuItemSprite* m_pStrongComputerItem = nullptr;
    tw::MenuItemSprite* m_pWaitHintsItem = nullptr;
    tw::MenuItemLabel* m_pCloseItem = nullptr;  // overlay only
};
