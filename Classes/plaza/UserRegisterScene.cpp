/*
 * Runs the registration form and its face chooser, then passes the result to the waiting screen
 * through the user record. The chooser is a ScrollView laid over the form, with this screen as
 * listener for the view and its pages. While it is open the form's menus and fields are off; a tap
 * on a face stores the choice, closes the chooser and turns them on again. Menus, face picture and
 * chooser are found again by their tags. A commit checks the input, fills the record and replaces
 * this scene.
 */
#include "Classes/plaza/UserRegisterScene.h"

#include <string>

#include "Classes/platform/MD5.h"
#include "Classes/platform/WireText.h"
#include "Classes/plaza/CheckItemLook.h"
#include "Classes/plaza/LoadingSceneLink.h"
#include "Classes/plaza/LoginFormLayout.h"
#include "Classes/plaza/SPTextFieldTTF.h"
#include "Classes/plaza/ScrollLayer.h"
#include "Classes/plaza/ScrollView.h"
#include "Classes/widgets/AlertView.h"
#include "Classes/shell/GameApplication.h"
#include "engine/core/Create.h"
#include "engine/core/Random.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"

namespace {
constexpr const char* kInvalidTitle = "非法输入";

tw::Size winSize() { return tw::Director::getInstance()->getWinSize(); }

void showInvalidInput(const char* text) {
    if (AlertView* alert = AlertView::alertView(kInvalidTitle, text, nullptr, "确定", nullptr)) {
        alert->show();
    }
}
}  // namespace

tw::Scene* UserRegisterScene::scene() {
    UserRegisterScene* layer = node();
    if (!layer) return nullptr;
    tw::Scene* scene = tw::Scene::create();
    scene->addChild(layer);
    return scene;
}

UserRegisterScene* UserRegisterScene::node() {
    return tw::create<UserRegisterScene>(&UserRegisterScene::init);
}

bool UserRegisterScene::init() {
    setTouchEnabled(true);
    m_nCurrentPage = 0;
    initRegisterView();
    return true;
}

// The faces are squares in one texture, counted along a row and then on to the next: the remainder
// gives the column and the quotient the row, so face number kFacesPerRow is the first of the
// second row.
tw::Rect UserRegisterScene::faceRect(int face) {
    return tw::Rect(kFaceSize * static_cast<float>(face % kFacesPerRow),
                    kFaceSize * static_cast<float>(face / kFacesPerRow), kFaceSize, kFaceSize);
}

void UserRegisterScene::initRegisterView() {
    LoginFormLayout::addBackgroundAndTitle(this, "用户注册");
    addButtons();
    // The texture is kept for the life of the screen, since each face shown and each chooser page
    // is cut from it. It has to be loaded before setFaceImageWithID below.
    m_faceTexture =
        tw::RefPtr<tw::Texture2D>(tw::TextureCache::getInstance()->addImage(kFaceTexture));
    addForm();
    const float x0 = LoginFormLayout::x0();
    tw::Sprite* frame = tw::Sprite::create("bigface_back.png");
    frame->setAnchorPoint(tw::Point(0, 0));
    frame->setPosition(x0 + 305, 140);
    addChild(frame, 2);
    // A random face is set at the start, so a commit has a face number even if the chooser is not
    // opened.
    setFaceImageWithID(static_cast<int>(tw::randomBelow(kFaceCount)));
}

void UserRegisterScene::addButtons() {
    const tw::Size win = winSize();
    tw::MenuItem* commit = tw::MenuItemImage::create("commit_icon.png", "commit_select.png",
                                                     [this](tw::Ref* s) { userLoginCallback(s); });
    commit->setPosition(win.width / 2, 40);
    tw::MenuItem* back = tw::MenuItemImage::create("backmeun_icon.png", "backmeun_select.png",
                                                   [this](tw::Ref* s) { backCallback(s); });
    back->setAnchorPoint(tw::Point(0, 1));
    back->setPosition(10, win.height - 7);
    tw::Menu* menu = tw::Menu::create({commit, back});
    menu->setPosition(0, 0);
    menu->setKeyboardEnabled(true, back);
    // The tag lets the chooser switch this menu's items off and on later.
    addChild(menu, 1, kTagButtonMenu);
}

void UserRegisterScene::addForm() {
    const float x0 = LoginFormLayout::x0();
    LoginFormLayout::addLabel(this, "帐号:", tw::Point(x0 + 35, 230));
    LoginFormLayout::addLabel(this, "密码:", tw::Point(x0 + 35, 180));
    LoginFormLayout::addLabel(this, "确认密码:", tw::Point(x0 + 5, 130));
    LoginFormLayout::addLabel(this, "性别:", tw::Point(x0 + 35, 80));
    LoginFormLayout::addLabel(this, "男", tw::Point(x0 + 140, 80));
    LoginFormLayout::addLabel(this, "女", tw::Point(x0 + 230, 80));
    LoginFormLayout::addFieldBackground(this, tw::Point(x0 + 85, 223));
    LoginFormLayout::addFieldBackground(this, tw::Point(x0 + 85, 173));
    LoginFormLayout::addFieldBackground(this, tw::Point(x0 + 85, 123));
    m_pAccountField =
        LoginFormLayout::addField(this, "<请输入帐号>", tw::Point(x0 + 90, 225), false);
    m_pPasswordField =
        LoginFormLayout::addField(this, "<请输入密码>", tw::Point(x0 + 90, 175), true);
    m_pRepeatField =
        LoginFormLayout::addField(this, "<请重复输入密码>", tw::Point(x0 + 90, 125), true);

    // The flag and the two starting ticks have to agree, since later clicks only flip the flag.
    m_bMale = true;
    m_pMaleItem = CheckItemLook::create(true, [this](tw::Ref* s) { checkItemCallback(s); });
    m_pMaleItem->setPosition(x0 + 120, 90);
    m_pFemaleItem = CheckItemLook::create(false, [this](tw::Ref* s) { checkItemCallback(s); });
    m_pFemaleItem->setPosition(x0 + 210, 90);
    tw::MenuItem* face = tw::MenuItemImage::create("changeface_icon.png", "changeface_select.png",
                                                   [this](tw::Ref* s) { changeImageCallback(s); });
    face->setPosition(x0 + 350, 110);
    tw::Menu* menu = tw::Menu::create({m_pMaleItem, m_pFemaleItem, face});
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagFormMenu);
}

void UserRegisterScene::checkItemCallback(tw::Ref*) {
    m_bMale = !m_bMale;
    // Both ticks are drawn from the one flag, so exactly one item is ticked after each click.
    CheckItemLook::setTicked(m_pMaleItem, m_bMale);
    CheckItemLook::setTicked(m_pFemaleItem, !m_bMale);
}

void UserRegisterScene::setFaceImageWithID(int face) {
    // A number outside the faces leaves the present picture and m_nFaceID as they are, so the
    // stored number stays one that has a picture.
    if (face < 0 || face >= kFaceCount) return;
    // The old picture has to go first, or each choice would leave another sprite under the same
    // tag. On the first call there is none to remove.
    removeChildByTag(kTagFace);
    m_nFaceID = face;
    tw::Sprite* sprite = tw::Sprite::createWithTexture(m_faceTexture.get(), faceRect(face));
    sprite->setAnchorPoint(tw::Point(0, 0));
    // This is 5 points inside the frame's corner at 305, 140, and level 3 puts the face above the
    // frame at level 2.
    sprite->setPosition(LoginFormLayout::x0() + 310, 145);
    addChild(sprite, 3, kTagFace);
}

// Reaches only the direct children of the tagged node and skips those that are not menu items; a
// missing node is ignored.
void UserRegisterScene::setMenuItemEnabledByTag(int tag, bool enabled) {
    tw::Node* menu = getChildByTag(tag);
    if (!menu) return;
    for (tw::Node* child : menu->getChildren()) {
        if (auto* item = dynamic_cast<tw::MenuItem*>(child)) item->setEnabled(enabled);
    }
}

void UserRegisterScene::changeImageCallback(tw::Ref*) {
    // Removes a chooser that may still be open, so two do not share the tags. It also makes the
    // fields touchable, so setFieldsTouchable(false) has to come after it, as it does at the end.
    closeChooser();
    // Menus get touches before the view, so buttons covered by the chooser would still react if
    // their items stayed enabled.
    setMenuItemEnabledByTag(kTagButtonMenu, false);
    setMenuItemEnabledByTag(kTagFormMenu, false);
    const tw::Size win = winSize();
    const float x0 = LoginFormLayout::x0();
    // Levels 9 and 10 put the opaque strip and the view above the whole form, whose highest level
    // is 3.
    addChild(tw::LayerColor::create(tw::Color4B{8, 49, 115, 255}, win.width, 270), 9,
             kTagChooserBack);
    ScrollView* view = ScrollView::node();
    view->setDelegate(this);
    for (int first = 0; first < kFaceCount; first += kFacesPerPage) {
        ScrollLayer* page = ScrollLayer::node();
        page->setDelegate(this);
        // The second condition ends the last page early when the faces do not fill it.
        for (int j = 0; j < kFacesPerPage && first + j < kFaceCount; ++j) {
            const int face = first + j;
            tw::Sprite* sprite = tw::Sprite::createWithTexture(m_faceTexture.get(), faceRect(face));
            sprite->setAnchorPoint(tw::Point(0, 0));
            // Four faces to a row, 90 points apart, filled from the top down: j = 5 is column 1 of
            // the second row, at x0 + 120 and 220 points below the window's top.
            sprite->setPosition(x0 + static_cast<float>(j % 4) * 90 + 30,
                                win.height - static_cast<float>(j / 4) * 90 - 130);
            // The face number serves as the child's tag, which is how a tap on the sprite is
            // turned back into a face.
            page->addChild(sprite, 0, face);
        }
        view->addPage(page);
    }
    m_nCurrentPage = 0;
    addChild(view, 10, kTagChooser);
    setFieldsTouchable(false);
}

// Works with no chooser open as well. The menus are left as they are, so the caller that ends the
// choice enables them itself.
void UserRegisterScene::closeChooser() {
    removeChildByTag(kTagChooser);
    removeChildByTag(kTagChooserBack);
    setFieldsTouchable(true);
}

void UserRegisterScene::setFieldsTouchable(bool touchable) {
    for (SPTextFieldTTF* field : {m_pAccountField, m_pPasswordField, m_pRepeatField}) {
        field->setTouchEnabled(touchable);
        // Turning touches off does not end editing already begun, so the keyboard is closed here
        // too and does not stay up over the chooser.
        if (!touchable) field->detachWithIME();
    }
}

void UserRegisterScene::scrollLayerTouchBeganPoint(ScrollLayer* page, const tw::Point& point) {
    for (tw::Node* child : page->getChildren()) {
        // The point and the sprites' boxes are both in the page's coordinates, so no conversion is
        // needed. A tap between faces matches none and leaves the chooser open.
        if (!child->boundingBox().containsPoint(point)) continue;
        // The tag is read before closeChooser takes away the view with this page and its sprites.
        // After that neither the page nor the child is used, and the return ends the walk over the
        // page's children.
        setFaceImageWithID(child->getTag());
        closeChooser();
        setMenuItemEnabledByTag(kTagButtonMenu, true);
        setMenuItemEnabledByTag(kTagFormMenu, true);
        return;
    }
}

void UserRegisterScene::scrolledToPageNumber(int page) { m_nCurrentPage = page; }

void UserRegisterScene::userLoginCallback(tw::Ref*) {
    const std::string account = m_pAccountField->getString();
    const std::string password = m_pPasswordField->getString();
    const std::string repeat = m_pRepeatField->getString();
    // Both input checks come before the record is touched, so a refused form changes nothing in
    // it.
    if (account.empty() || password.empty() || repeat.empty()) {
        showInvalidInput("用户名和密码不能为空!");
        return;
    }
    // The two entries are compared as typed, before the first is hashed.
    if (password != repeat) {
        showInvalidInput("两次输入的密码要一致!");
        return;
    }
    GameApplication* app = GameApplication::shared();
    if (!app) return;
    GlobalUserData* user = app->getUserData();
    copyUtf8Field(user->szName, sizeof user->szName, account);
    // Hashed without the comparison the login screen makes, because these fields start empty and
    // are not filled from a stored digest.
    copyUtf8Field(user->szPassword, sizeof user->szPassword, MD5Encode(password.c_str()));
    user->cbGender = m_bMale ? 1 : 2;
    // The number lies between 0 and kFaceCount - 1, because setFaceImageWithID stores no other.
    user->wFaceID = static_cast<WORD>(m_nFaceID);
    tw::Scene* loading = LoadingSceneLink::make({TargetLoginServer, true, nullptr});
    // The waiting scene takes this screen's place on the stack, so a later pop leads to the screen
    // below, such as the login screen, which then reads the new record. If no scene is made, the
    // form stays up with the record already filled.
    if (loading) tw::Director::getInstance()->replaceScene(loading, false);
}

void UserRegisterScene::backCallback(tw::Ref*) { tw::Director::getInstance()->popScene(); }
