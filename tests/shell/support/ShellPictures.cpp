/*
 * Fills a temporary folder with placeholder pictures under the names the shell's screens load, so
 * that layouts can be tested without the game's own art. The sizes are what matters: they are in
 * pixels, two to a point.
 */
#include "tests/shell/support/ShellPictures.h"

void ShellPictures::addAll(ScopedPictureFolder& folder) {
    for (const char* name : {"startimage.png", "HelloWorld.png", "register_back.png"}) {
        // Covers a 480 x 320 point window.
        folder.add(name, 960, 640);
    }
    folder.add("alertview_back.png", 560, kAlertBackHeightPx);
    for (const char* name : {"okMenuItem_select.png", "okMenuItem_icon.png",
                             "cancelMenuItem_icon.png", "cancelMenuItem_select.png"}) {
        folder.add(name, kButtonWidthPx, 60);
    }
    folder.add("mintrack_icon.png", kTrackWidthPx, 20);
    folder.add("thumb_icon.png", kKnobWidthPx, 40);
    folder.add("check_select.png", kCheckBoxPx, kCheckBoxPx);
    folder.add("check_btn.png", kCheckBoxPx, kCheckBoxPx);
    // Gives the settings panel its 322 x 209 points.
    folder.add("settings_back.png", 644, 418);
    for (const char* name :
         {"network_menu_icon.png", "network_menu_select.png", "localgame_menu_icon.png",
          "localgame_menu_select.png", "settings_menu_icon.png", "settings_menu_select.png",
          "back_menu_icon.png", "back_menu_select.png"}) {
        // 80 pixels make the items 40 points high, reaching 20 points above and below their y.
        folder.add(name, kMenuItemWidthPx, 80);
    }
    for (const char* name :
         {"backmeun_icon.png", "backmeun_select.png", "logout_icon.png", "logout_select.png"}) {
        folder.add(name, kTopButtonWidthPx, 60);
    }
}
