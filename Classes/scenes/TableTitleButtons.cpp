/*
 * Builds the button row from a small array: each entry joins two pictures, an offset and a
 * handler, and one loop turns the entries into menu items. The handlers made by addFor hold a bare
 * pointer to the scene, so the scene must outlive the row.
 */
#include "Classes/scenes/TableTitleButtons.h"

#include <utility>

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/scenes/Director.h"

namespace TableTitleButtons {

tw::MenuItem* add(tw::Node& scene, int z, Actions actions) {
    struct Button {
        const char* normal;
        const char* selected;
        float dx;  // from the window's middle
        Action action;
    };
    const Button buttons[] = {
        {"chat_icon.png", "chat_select.png", -130, std::move(actions.chat)},
        {"android_icon.png", "android_select.png", -85, std::move(actions.trustee)},
        {"settings_icon.png", "settings_select.png", 85, std::move(actions.settings)},
        {"back_icon.png", "back_select.png", 130, std::move(actions.back)},
    };
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    tw::Menu* menu = tw::Menu::create();
    tw::MenuItem* trustee = nullptr;
    for (const Button& button : buttons) {
        tw::MenuItemImage* item =
            tw::MenuItemImage::create(button.normal, button.selected, button.action);
        // In a window 480 wide the four items stand at x = 110, 155, 325 and 370.
        item->setPosition(win.width / 2 + button.dx, win.height - 20);
        menu->addChild(item);
        // Compares addresses, so the loop must bind by reference and auto-play must stay the
        // second entry.
        if (&button == &buttons[1]) trustee = item;
    }
    menu->setPosition(0, 0);
    scene.addChild(menu, z);
    return trustee;
}

}  // namespace TableTitleButtons
