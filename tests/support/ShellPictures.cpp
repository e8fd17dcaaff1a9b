/*
 * Keeps one table of picture names and pixel sizes and writes a picture for each entry into a
 * test's folder. Sizes given as named constants are shared with whoever includes the header, so a
 * changed constant alters the generated picture and any layout figure computed from it together.
 */
#include "tests/support/ShellPictures.h"

using namespace ShellPictures;

const std::vector<Picture>& ShellPictures::all() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The icon and select pictures of one button share a size; a new button needs an entry
    // for both.
    static const std::vector<Picture> pictures = {
        {"startimage.png", 960, 640},
        {"HelloWorld.png", 960, 640},
        {"register_back.png", 960, 640},
        {"alertview_back.png", 560, kAlertBackHeightPx},
        {"okMenuItem_select.png", kButtonWidthPx, 60},
        {"okMenuItem_icon.png", kButtonWidthPx, 60},
        {"cancelMenuItem_icon.png", kButtonWidthPx, 60},
        {"cancelMenuItem_select.png", kButtonWidthPx, 60},
        {"mintrack_icon.png", kTrackWidthPx, 20},
        {"thumb_icon.png", kKnobWidthPx, 40},
        {"check_select.png", kCheckBoxPx, kCheckBoxPx},
        {"check_btn.png", kCheckBoxPx, kCheckBoxPx},
        {"settings_back.png", 644, 418},
        {"network_menu_icon.png", kMenuItemWidthPx, 80},
        {"network_menu_select.png", kMenuItemWidthPx, 80},
        {"localgame_menu_icon.png", kMenuItemWidthPx, 80},
        {"localgame_menu_select.png", kMenuItemWidthPx, 80},
        {"history_menu_icon.png", kMenuItemWidthPx, 80},
        {"history_menu_select.png", kMenuItemWidthPx, 80},
        {"settings_menu_icon.png", kMenuItemWidthPx, 80},
        {"settings_menu_select.png", kMenuItemWidthPx, 80},
        {"back_menu_icon.png", kMenuItemWidthPx, 80},
        {"back_menu_select.png", kMenuItemWidthPx, 80},
        {"backmeun_icon.png", kTopButtonWidthPx, 60},
        {"backmeun_select.png", kTopButtonWidthPx, 60},
        {"logout_icon.png", kTopButtonWidthPx, 60},
        {"logout_select.png", kTopButtonWidthPx, 60},
    };
    return pictures;
}

// Adds the pictures in table order; a test that needs another size or name can call add() on the
// folder itself.
void ShellPictures::addAll(tw::testing::TestPictures& folder) {
    for (const Picture& picture : all()) {
        folder.add(picture.name, picture.pixelWidth, picture.pixelHeight);
    }
}
